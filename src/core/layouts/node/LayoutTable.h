// Expands one layout table into its node classes. No include guard: a layout unit's header defines
// ZOVRAN_LAYOUT_TABLE (the table file's include path) and includes this file inside the unit's own
// namespace, so every unit gets its own copy of the classes its table lists.
//
// A table lists complex types bottom-up (a type after the types its members use):
//
//   ZX_TYPE(Name, Base)            class TXML<Name> : TXML<Base>, with the alias IXML<Name>
//     ZX_TEXT(Member, "tag", occ)      text element:     QString Member(); setMember(QString)
//     ZX_INT(Member, "tag", occ)       integer element:  qint32 Member(); setMember(qint32)
//     ZX_UINT(Member, "tag", occ)      unsigned element: quint32 Member(); setMember(quint32)
//     ZX_ATTR(Member, "name")          text attribute
//     ZX_ATTR_INT(Member, "name")      integer attribute
//     ZX_NODE(Member, "tag", Type, occ) single complex child, read only: TXML<Type> Member()
//     ZX_NODE_REG(Member, "tag", "registered", Type, occ)  the same, registered under another
//                                      spelling of the name (e.g. addressed "gen:CNPJ", registered "CNPJ")
//     ZX_LIST(Member, "item", ListType) repeated complex child, read only: TXML<ListType> Member()
//   ZX_END
//   ZX_LIST_CLASS(ListType, ItemType)  class TXML<ListType> with Add / Insert / Items / Count
//   ZX_VALUE_LIST(Name, "item")        class TXML<Name> over a wrapper element whose children "item"
//                                      are simple values: Items(i) text, Add(value), Insert(i, value),
//                                      Count (layouts::ValueList); the parent reaches the wrapper
//                                      through a ZX_NODE member of type Name
//
// occ is One, Optional, Many or Alt1..Alt4 (members of one alternative of a choice). The member
// entries also become the class's TypeInfo: its registrations (element name, class) in table order.
#ifndef ZOVRAN_LAYOUT_TABLE
#error "define ZOVRAN_LAYOUT_TABLE before including LayoutTable.h"
#endif

// ---- pass 1: the classes ----
#define ZX_TYPE(Name, Base)                                                                                \
    class TXML##Name : public TXML##Base {                                                                 \
    public:                                                                                                \
        TXML##Name() = default;                                                                            \
        TXML##Name(::zovran::layouts::Document* d, pugi::xml_node e, const ::zovran::layouts::TypeInfo* c) \
            : TXML##Base(d, e, c) {}                                                                       \
        static const ::zovran::layouts::TypeInfo& typeInfo();
#define ZX_TEXT(Member, Tag, Occ)                    \
    QString Member() const { return readText(Tag); } \
    void set##Member(const QString& v) const { writeText(Tag, v); }
#define ZX_INT(Member, Tag, Occ)                         \
    std::int32_t Member() const { return readInt(Tag); } \
    void set##Member(std::int32_t v) const { writeInt(Tag, v); }
#define ZX_UINT(Member, Tag, Occ)                          \
    std::uint32_t Member() const { return readUInt(Tag); } \
    void set##Member(std::uint32_t v) const { writeUInt(Tag, v); }
#define ZX_ATTR(Member, Name)                          \
    QString Member() const { return attribute(Name); } \
    void set##Member(const QString& v) const { setAttribute(Name, v); }
#define ZX_ATTR_INT(Member, Name)                              \
    std::int32_t Member() const { return attributeInt(Name); } \
    void set##Member(std::int32_t v) const { setAttributeInt(Name, v); }
#define ZX_NODE(Member, Tag, Type, Occ) \
    TXML##Type Member() const { return childAs<TXML##Type>(Tag); }
#define ZX_NODE_REG(Member, Tag, Reg, Type, Occ) ZX_NODE(Member, Tag, Type, Occ)
#define ZX_LIST(Member, Tag, ListType) \
    TXML##ListType Member() const { return TXML##ListType(*this, Tag); }
#define ZX_END \
    }          \
    ;
#define ZX_LIST_CLASS(ListType, ItemType)                                        \
    class TXML##ListType : public ::zovran::layouts::TypedList<TXML##ItemType> { \
    public:                                                                      \
        using TypedList::TypedList;                                              \
    };                                                                           \
    using IXML##ListType = TXML##ListType;
#define ZX_VALUE_LIST(Name, ItemTag)                                                                       \
    class TXML##Name : public ::zovran::layouts::ValueList {                                               \
    public:                                                                                                \
        TXML##Name() = default;                                                                            \
        TXML##Name(::zovran::layouts::Document* d, pugi::xml_node e, const ::zovran::layouts::TypeInfo* c) \
            : ValueList(d, e, c, ItemTag) {}                                                               \
        static const ::zovran::layouts::TypeInfo& typeInfo();                                              \
    };

#include ZOVRAN_LAYOUT_TABLE

#undef ZX_TYPE
#undef ZX_TEXT
#undef ZX_INT
#undef ZX_UINT
#undef ZX_ATTR
#undef ZX_ATTR_INT
#undef ZX_NODE
#undef ZX_NODE_REG
#undef ZX_LIST
#undef ZX_END
#undef ZX_LIST_CLASS
#undef ZX_VALUE_LIST

// ---- pass 2: the interface aliases and the type infos ----
#define ZX_TYPE(Name, Base)                                                            \
    using IXML##Name = TXML##Name;                                                     \
    inline const ::zovran::layouts::TypeInfo& TXML##Name::typeInfo() {                 \
        using ::zovran::layouts::MemberKind;                                           \
        using ::zovran::layouts::Occurs;                                               \
        static constexpr const char* zxName = "TXML" #Name;                            \
        static const ::zovran::layouts::TypeInfo& (*zxBase)() = &TXML##Base::typeInfo; \
        static const ::zovran::layouts::MemberInfo zxMembers[] = {
#define ZX_TEXT(Member, Tag, Occ) {Tag, Tag, MemberKind::Text, Occurs::Occ, nullptr},
#define ZX_INT(Member, Tag, Occ) {Tag, Tag, MemberKind::Int, Occurs::Occ, nullptr},
#define ZX_UINT(Member, Tag, Occ) {Tag, Tag, MemberKind::UInt, Occurs::Occ, nullptr},
#define ZX_ATTR(Member, Name) {Name, Name, MemberKind::Attr, Occurs::One, nullptr},
#define ZX_ATTR_INT(Member, Name) {Name, Name, MemberKind::AttrInt, Occurs::One, nullptr},
#define ZX_NODE(Member, Tag, Type, Occ) {Tag, Tag, MemberKind::Node, Occurs::Occ, &TXML##Type::typeInfo},
#define ZX_NODE_REG(Member, Tag, Reg, Type, Occ) {Tag, Reg, MemberKind::Node, Occurs::Occ, &TXML##Type::typeInfo},
#define ZX_LIST(Member, Tag, ListType) {Tag, Tag, MemberKind::List, Occurs::Many, &TXML##ListType::ItemType::typeInfo},
#define ZX_END                                                                                                    \
    { nullptr, nullptr, MemberKind::Text, Occurs::One, nullptr }                                                  \
    }                                                                                                             \
    ;                                                                                                             \
    static const ::zovran::layouts::TypeInfo zxInfo{zxName, &zxBase(), zxMembers, int(std::size(zxMembers)) - 1}; \
    return zxInfo;                                                                                                \
    }
#define ZX_LIST_CLASS(ListType, ItemType)
// The items are described as one repeated text member: plain elements, registered with no class.
#define ZX_VALUE_LIST(Name, ItemTag)                                                                            \
    using IXML##Name = TXML##Name;                                                                              \
    inline const ::zovran::layouts::TypeInfo& TXML##Name::typeInfo() {                                          \
        static const ::zovran::layouts::MemberInfo zxMembers[] = {                                              \
            {ItemTag, ItemTag, ::zovran::layouts::MemberKind::Text, ::zovran::layouts::Occurs::Many, nullptr}}; \
        static const ::zovran::layouts::TypeInfo zxInfo{"TXML" #Name, &::zovran::layouts::TXMLNode::typeInfo(), \
                                                        zxMembers, 1};                                          \
        return zxInfo;                                                                                          \
    }

#include ZOVRAN_LAYOUT_TABLE

#undef ZX_TYPE
#undef ZX_TEXT
#undef ZX_INT
#undef ZX_UINT
#undef ZX_ATTR
#undef ZX_ATTR_INT
#undef ZX_NODE
#undef ZX_NODE_REG
#undef ZX_LIST
#undef ZX_END
#undef ZX_LIST_CLASS
#undef ZX_VALUE_LIST
