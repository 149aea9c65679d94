#pragma once
// The layout node model: typed views over the elements of one in-memory XML document.
//
// A generator creates a Document, binds its root element to the layout's root class and fills the
// tree through typed accessors. Every accessor addresses its child by the literal name of the court's
// schema ("gen:Entidade", "aux:Numero", "ContaContabil"); a child that is asked for and missing is
// created on that first touch, read or write, and appended as the parent's last child, so the order
// of a file is the order in which the generator first touches its elements.
// The document remembers a child by the address of the name it was touched by, a hint that finds a
// repeated touch at once; the child's name is checked too, so any name may be passed.
//
// Storage is a pugixml tree. pugixml knows nothing of namespaces, so this layer resolves them itself
// from the xmlns declarations in scope: a prefixed element is in the namespace its prefix is bound
// to; an unprefixed element is in no namespace (the root is bound with none and unprefixed children
// take their parent's, which is none below the root). In the text, unprefixed elements therefore read
// as members of the root's default namespace.
//
// Node objects (TXMLNode and the generated classes) are small value views: a document, an element and
// the element's class. Lists over repeated children keep their item index in the Document, so Add and
// Count stay O(1) however many lists share one owner element.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <pugixml.hpp>

namespace zovran::xml {
class LineSink;
class ArquivoXml;
}  // namespace zovran::xml

namespace zovran::layouts {

// Failures of the node model; what() and message() carry the platform's texts.
class LayoutError : public std::runtime_error {
public:
    enum class Kind {
        Conversion,         // "Could not convert variant of type (%s) into type (%s)"
        NotSingleText,      // "Element \"%s\" does not contain a single text node"
        InterfaceMismatch,  // "Interface not supported"
        ListIndex,          // "List index out of bounds (%d)"
    };
    LayoutError(Kind kind, const QString& message);
    Kind kind() const { return kind_; }
    QString message() const { return QString::fromUtf8(what()); }

    static LayoutError conversion(const char* fromType, const char* toType);
    static LayoutError notSingleText(const QString& elementName);
    static LayoutError interfaceMismatch();
    static LayoutError listIndex(int index);

private:
    Kind kind_;
};

// ---- declarative description of a node class (filled by the layout tables) ----

enum class MemberKind : std::uint8_t { Text, Int, UInt, Attr, AttrInt, Node, List };

// How often a member stands in its parent, as the layout's tables give it. Alt1..Alt4 mark the
// alternatives of a choice: a file holds the members of one alternative only.
enum class Occurs : std::uint8_t { One, Optional, Many, Alt1, Alt2, Alt3, Alt4 };

struct TypeInfo;

struct MemberInfo {
    const char* name;          // element name as the schema spells it, or attribute name
    const char* registeredAs;  // Node and List members: the name of the registration
    MemberKind kind;
    Occurs occurs;
    const TypeInfo& (*childType)();  // Node and List members: the registered class
};

struct TypeInfo {
    const char* className;
    const TypeInfo* base;       // the class it extends (nullptr for the plain element node)
    const MemberInfo* members;  // in element order
    int memberCount;

    // The class registered for an element of this name (qualified or local), searching this class's
    // registrations in order and then its base's; nullptr when none matches (a plain element node).
    const TypeInfo* registeredClass(const char* qualifiedName) const;
    bool isA(const TypeInfo& other) const;  // same class or derived from it
};

class Document;
class TXMLNode;

// ---- the XML document ----

class Document {
public:
    Document();  // a new empty document, XML version "1.0"
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Creates the document element under its bare name, in no namespace, of the given class.
    TXMLNode bindRoot(const char* rootName, const TypeInfo& rootClass);
    template <class Root>
    Root bind(const char* rootName);

    TXMLNode documentElement() const;

    const QString& version() const { return version_; }
    void setVersion(const QString& v) { version_ = v; }
    const QString& encoding() const { return encoding_; }
    void setEncoding(const QString& e) { encoding_ = e; }

    // The storage tree (read-only use: tests, the serializer).
    const pugi::xml_document& dom() const { return dom_; }
    pugi::xml_document& dom() { return dom_; }

    // Item index of the lists (internal to the node model).
    struct ListIndex;
    ListIndex& lists() { return *lists_; }
    // Children by name of the elements being filled (internal to the node model).
    struct ChildIndex;
    ChildIndex& children() { return *children_; }

    // Streaming. From streamTo() on, the document's text goes to the sink while the document
    // grows: an item added to a list marked with NodeList::Stream() hands everything that stands
    // before it in the document (the header, the earlier items) to the sink and releases it, and
    // NodeList::Flush() does the same for every item the list holds. The lines are the ones
    // documentLines() would give for the whole tree, provided the generator fills the document in
    // its order: a released element is gone, and touching it again would create it anew at the
    // end; items are added at the end of their list; the elements that contain a released item
    // keep their attributes as they were when it was released. Count() counts the items held.
    // endStream() hands over what is left and closes the document's elements.
    void streamTo(xml::LineSink& sink);
    void endStream();
    bool streaming() const { return stream_ != nullptr; }

    // Internal to the node model: the list views report their items here.
    void itemAdded(pugi::xml_node owner, const char* tag, pugi::xml_node item);
    void flushList(pugi::xml_node owner);
    void markStreamed(pugi::xml_node owner, const char* tag);

private:
    struct Stream;
    // Writes and releases what stands before `stop` below owner (a null stop: all its children).
    void release(pugi::xml_node owner, pugi::xml_node stop);
    pugi::xml_document dom_;
    QString version_ = QStringLiteral("1.0");
    QString encoding_;
    const TypeInfo* rootClass_ = nullptr;
    std::unique_ptr<ListIndex> lists_;
    std::unique_ptr<ChildIndex> children_;
    std::unique_ptr<Stream> stream_;
    friend class TXMLNode;
};

// Drops the characters XML 1.0 cannot carry: controls below 0x20 other than tab, LF and CR,
// U+FFFE, U+FFFF and unpaired surrogates. Every text and attribute value passes through it when set.
QString xmlCleanText(const QString& text);

// ---- the generic element node ----

class TXMLNode {
public:
    TXMLNode() = default;
    TXMLNode(Document* doc, pugi::xml_node element, const TypeInfo* cls) : doc_(doc), el_(element), cls_(cls) {}

    static const TypeInfo& typeInfo();  // the plain element node: no registrations

    bool isNull() const { return !el_; }
    Document* ownerDocument() const { return doc_; }
    pugi::xml_node element() const { return el_; }
    const TypeInfo& nodeClass() const { return cls_ ? *cls_ : typeInfo(); }

    QString nodeName() const;  // qualified name
    QString localName() const;
    QString prefix() const;
    QString namespaceURI() const;  // the URI bound to the prefix in scope; empty when unprefixed

    // Finds the first child that matches the name by the model's rule, without creating it;
    // a null node when none matches.
    TXMLNode findChild(const char* name) const;
    // Finds the child or, on first touch, creates it as the last child.
    TXMLNode childNode(const char* name) const;
    // Creates a new child element of that name at the position among the child nodes (-1: at the
    // end), even when one of that name exists, typed by the class registered for the name.
    TXMLNode addChild(const char* name, int position = -1) const;
    // Number of element children.
    int childElementCount() const;
    // Removes a child element (and everything below it).
    void removeChild(const TXMLNode& child) const;

    // Text of this element (it must hold no child element and at most one text node).
    QString text() const;
    void setText(const QString& value) const;

    // Simple members by child name (first touch creates the child).
    QString readText(const char* name) const;
    void writeText(const char* name, const QString& value) const;
    std::int32_t readInt(const char* name) const;
    void writeInt(const char* name, std::int32_t value) const;
    std::uint32_t readUInt(const char* name) const;
    void writeUInt(const char* name, std::uint32_t value) const;

    // Attributes without namespace.
    bool hasAttribute(const char* name) const;
    QString attribute(const char* name) const;  // empty when absent
    void setAttribute(const char* name, const QString& value) const;
    void removeAttribute(const char* name) const;
    std::int32_t attributeInt(const char* name) const;
    void setAttributeInt(const char* name, std::int32_t value) const;
    // Attribute with a qualified name in a namespace: declares the prefix first when no declaration
    // in scope binds it to that URI.
    void setAttributeNS(const char* qualifiedName, const QString& namespaceURI, const QString& value) const;

    // Declares a namespace on this element (prefix empty: the default namespace), unless the same
    // URI text is already declared on this element or an ancestor. Returns whether it was declared.
    bool declareNamespace(const QString& prefix, const QString& uri) const;

    // Typed view of a child (first touch creates it); fails when the child's class is not T's.
    template <class T>
    T childAs(const char* name) const;
    // This node as class T; fails with the interface error when its class is not T or derived.
    template <class T>
    T as() const;

    bool operator==(const TXMLNode& o) const { return el_ == o.el_; }

protected:
    const TypeInfo* classOfChild(pugi::xml_node child) const;
    pugi::xml_node lookup(const char* name) const;  // findChild without the class
    // The child found or, on first touch, made as the last child (created: set when made now).
    pugi::xml_node findOrCreate(const char* name, bool* created = nullptr) const;
    pugi::xml_node createChild(const char* name, int position) const;  // no lookup
    // The text node of a simple member (first touch creates the member).
    pugi::xml_node textChild(const char* name) const;

    Document* doc_ = nullptr;
    mutable pugi::xml_node el_;
    const TypeInfo* cls_ = nullptr;

    friend class NodeList;
};

// ---- lists over repeated children ----

// A second view of its owner's element: the items are the owner's children whose local name is the
// item tag and whose class is the item class, in document order.
class NodeList {
public:
    NodeList(const TXMLNode& owner, const char* itemTag, const TypeInfo& itemClass);

    int Count() const;
    TXMLNode addItem() const;                 // new item as the owner's last child
    TXMLNode insertItem(int position) const;  // new item at that position among the owner's child nodes
    TXMLNode item(int index) const;           // fails with the list index error out of 0..Count-1
    void Clear() const;                       // removes every item
    void Delete(int index) const;             // removes the item at index
    int Remove(const TXMLNode& node) const;   // removes that item; its former index, or -1
    // Streaming documents (Document::streamTo): from now on each item added hands the items before
    // it to the document's sink and releases them; Flush hands over and releases everything the
    // list's owner holds (its items, finished) with what stands before it.
    void Stream() const;
    void Flush() const;

    const TXMLNode& owner() const { return owner_; }
    const char* itemTag() const { return tag_; }

private:
    TXMLNode owner_;
    const char* tag_;
    const TypeInfo* itemClass_;
};

template <class Item>
class TypedList : public NodeList {
public:
    using ItemType = Item;
    TypedList(const TXMLNode& owner, const char* itemTag) : NodeList(owner, itemTag, Item::typeInfo()) {}
    Item Add() const { return addItem().template as<Item>(); }
    Item Insert(int position) const { return insertItem(position).template as<Item>(); }
    Item Items(int index) const { return item(index).template as<Item>(); }
    Item operator[](int index) const { return Items(index); }
};

using IXMLNode = TXMLNode;
using TXMLNodeCollection = NodeList;

// A list of simple values inside a wrapper element of its own: the node is the wrapper, its items
// are the wrapper's children named by the item tag, each a plain element holding one value as its
// text. Add appends an item as the wrapper's last child, Insert places it at that position among
// the wrapper's child nodes (as NodeList::insertItem), Items reads an item's text.
class ValueList : public TXMLNode {
public:
    ValueList() = default;
    ValueList(Document* doc, pugi::xml_node element, const TypeInfo* cls, const char* itemTag)
        : TXMLNode(doc, element, cls), tag_(itemTag) {}

    int Count() const { return items().Count(); }
    QString Items(int index) const { return items().item(index).text(); }  // list index error out of range
    QString operator[](int index) const { return Items(index); }
    TXMLNode Add(const QString& value) const;
    TXMLNode Insert(int index, const QString& value) const;
    void Clear() const { items().Clear(); }
    void Delete(int index) const { items().Delete(index); }
    const char* itemTag() const { return tag_; }

private:
    NodeList items() const { return NodeList(*this, tag_, TXMLNode::typeInfo()); }
    const char* tag_ = nullptr;
};

// Marks every list member of the owner's class streamed (NodeList::Stream on each).
void streamLists(const TXMLNode& owner);

// ---- templates ----

template <class T>
T TXMLNode::as() const {
    if (isNull()) throw LayoutError::interfaceMismatch();
    if (!nodeClass().isA(T::typeInfo())) throw LayoutError::interfaceMismatch();
    return T(doc_, el_, cls_);
}

template <class T>
T TXMLNode::childAs(const char* name) const {
    pugi::xml_node c = findOrCreate(name);
    const TypeInfo* cls = classOfChild(c);
    if (!(cls ? *cls : TXMLNode::typeInfo()).isA(T::typeInfo())) throw LayoutError::interfaceMismatch();
    return T(doc_, c, cls);
}

template <class Root>
Root Document::bind(const char* rootName) {
    return bindRoot(rootName, Root::typeInfo()).template as<Root>();
}

// ---- the court's address and document set-up ----

// Scheme and host of the court's namespace URIs (a setting; default "http://tribunal.example").
QString courtAddress();
void setCourtAddress(const QString& address);
// courtAddress() + "/zovran/xml/" + schema name, e.g. courtNamespace("generico").
QString courtNamespace(const QString& schemaName);

inline constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* kLayoutEncoding = "ISO-8859-1";

struct NamespaceDecl {
    QString prefix;  // empty: the default namespace
    QString uri;
};

// What a monthly generator does to a new document before filling it: version "1.0", encoding
// "ISO-8859-1", the root bound in no namespace, the declarations in the layout's order (a URI already
// in scope is skipped) and "xsi:schemaLocation" = default URI + " " + schema folder + layout name + ".XSD".
struct LayoutSetup {
    const char* rootName;
    const TypeInfo* rootClass;
    QList<NamespaceDecl> declarations;  // the default namespace first
    QString schemaLocationURI;          // the URI that opens xsi:schemaLocation
    QString schemaFolder;               // e.g. "../dadoscontabeis/"
    QString layoutName;                 // e.g. "ZOVRAN_CONTASCORRENTES_2015_A"
};
TXMLNode setUpDocument(Document& doc, const LayoutSetup& setup);

// ---- the document's text ----

// The text as lines: the XML declaration alone on the first line, then one element per line indented
// by two spaces per level; an element holding only text keeps it between its tags on one line; an
// element with no content is written "<name/>". In text & < > are escaped (and CR, LF as character
// references so that a text never breaks its line); in attribute values also ".
QStringList documentLines(const Document& doc);
// The same lines handed one by one to a sink, without collecting them (a document that is not
// streaming; see Document::streamTo).
void writeDocumentLines(const Document& doc, xml::LineSink& sink);

// Delivers the document through the XML file writer (GRAVA_XML's rules): the text left in the
// document (all of it when it is not streaming into that file) goes into the file, which is then
// put in place. Throws xml::FileCreateError; an unfinished file leaves an earlier one as it was.
void gravaDocumento(Document& doc, xml::ArquivoXml& arquivo);
void gravaDocumento(Document& doc, const QString& fileName, const QString& suffix);

}  // namespace zovran::layouts
