#include "core/layouts/node/LayoutNode.h"

#include "core/xml/GravaXml.h"

#include <QStringDecoder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zovran::layouts {

// ---------------------------------------------------------------- errors

LayoutError::LayoutError(Kind kind, const QString& message) : std::runtime_error(message.toStdString()), kind_(kind) {}

LayoutError LayoutError::conversion(const char* fromType, const char* toType) {
    return LayoutError(Kind::Conversion, QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                             .arg(QLatin1String(fromType), QLatin1String(toType)));
}
LayoutError LayoutError::notSingleText(const QString& elementName) {
    return LayoutError(Kind::NotSingleText,
                       QStringLiteral("Element \"%1\" does not contain a single text node").arg(elementName));
}
LayoutError LayoutError::interfaceMismatch() {
    return LayoutError(Kind::InterfaceMismatch, QStringLiteral("Interface not supported"));
}
LayoutError LayoutError::listIndex(int index) {
    return LayoutError(Kind::ListIndex, QStringLiteral("List index out of bounds (%1)").arg(index));
}

// ---------------------------------------------------------------- names

namespace {

// The prefix's colon in a qualified name, nullptr when unprefixed. Names are short: a plain loop
// costs less than the library call.
const char* colonOf(const char* qname) {
    for (; *qname; ++qname)
        if (*qname == ':') return qname;
    return nullptr;
}

const char* localPart(const char* qname) {
    const char* colon = colonOf(qname);
    return colon ? colon + 1 : qname;
}

std::string prefixPart(const char* qname) {
    const char* colon = colonOf(qname);
    return colon ? std::string(qname, colon) : std::string();
}

// Whether an element's qualified name, or its local name, equals the name asked.
bool nameMatches(const char* elementName, const char* asked) {
    const char* e = elementName;
    const char* a = asked;
    while (*e && *e == *a) {
        ++e;
        ++a;
    }
    if (*e == *a) return true;               // equal qualified names
    if (*a == 0 && *e == ':') return false;  // asked is the prefix of the element name
    while (*e && *e != ':') ++e;             // the local part, when the element has a prefix
    return *e == ':' && std::strcmp(e + 1, asked) == 0;
}

// The URI bound to prefix by the nearest declaration on e or its ancestors; empty when none.
std::string lookupURI(pugi::xml_node e, const std::string& prefix) {
    if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
    const std::string attr = prefix.empty() ? std::string("xmlns") : "xmlns:" + prefix;
    for (pugi::xml_node n = e; n && n.type() == pugi::node_element; n = n.parent()) {
        if (pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
    }
    return {};
}

// Namespace of an element as the model sees it: the prefix's URI, none when unprefixed.
std::string namespaceOf(pugi::xml_node e) {
    const char* name = e.name();
    if (!colonOf(name)) return {};
    return lookupURI(e, prefixPart(name));
}

bool isTextNode(pugi::xml_node n) {
    const pugi::xml_node_type t = n.type();
    return t == pugi::node_pcdata || t == pugi::node_cdata;
}

// The element's single text node, creating it when the element is empty; throws when the element
// holds an element or more than one node.
pugi::xml_node textNodeOf(pugi::xml_node e, bool create) {
    pugi::xml_node first = e.first_child();
    if (!first) return create ? e.append_child(pugi::node_pcdata) : pugi::xml_node();
    if (first == e.last_child() && isTextNode(first)) return first;
    throw LayoutError::notSingleText(QString::fromUtf8(e.name()));
}

std::string toUtf8(const QString& s) {
    const QByteArray b = xmlCleanText(s).toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

// Whether an attribute name is a namespace declaration ("xmlns" or "xmlns:prefix").
bool isDeclaration(const char* name) { return std::strncmp(name, "xmlns", 5) == 0 && (name[5] == 0 || name[5] == ':'); }

// Sets a node's or attribute's value from text, cleaned of what XML cannot carry. A short text of
// printable ASCII, tab, LF and CR (most values) is copied as it stands, without a buffer of its own.
template <class Target>
void setValue(Target n, const QString& s) {
    constexpr qsizetype kShort = 128;
    if (s.size() <= kShort) {
        char bytes[kShort];
        const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
        qsizetype i = 0;
        for (; i < s.size(); ++i) {
            const char16_t c = u[i];
            if (c >= 0x80 || (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D)) break;
            bytes[i] = char(c);
        }
        if (i == s.size()) {
            n.set_value(bytes, size_t(i));
            return;
        }
    }
    const QByteArray b = xmlCleanText(s).toUtf8();
    n.set_value(b.constData(), size_t(b.size()));
}

template <class T>
void setNumber(pugi::xml_node n, T v) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    n.set_value(buf, size_t(end - buf));
}

template <class T>
bool parseWhole(const char* text, T& out) {
    while (*text == ' ' || *text == '\t') ++text;
    const char* begin = text;
    if (*begin == '+') ++begin;
    const char* end = begin + std::strlen(begin);
    if (begin == end) return false;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

QString xmlCleanText(const QString& text) {
    const QChar* d = text.constData();
    const qsizetype n = text.size();
    auto bad = [&](qsizetype i, qsizetype* width) {
        const char16_t c = d[i].unicode();
        *width = 1;
        if (c < 0x20) return c != 0x09 && c != 0x0A && c != 0x0D;
        if (c == 0xFFFE || c == 0xFFFF) return true;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(d[i + 1].unicode())) {
                *width = 2;
                return false;
            }
            return true;
        }
        return QChar::isLowSurrogate(c);
    };
    qsizetype i = 0, w = 1;
    for (; i < n; i += w)
        if (bad(i, &w)) break;
    if (i >= n) return text;
    QString out;
    out.reserve(n);
    out.append(d, i);
    for (; i < n; i += w)
        if (!bad(i, &w)) out.append(d + i, w);
    return out;
}

// ---------------------------------------------------------------- type infos

const TypeInfo* TypeInfo::registeredClass(const char* qualifiedName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (int i = 0; i < t->memberCount; ++i) {
            const MemberInfo& m = t->members[i];
            if ((m.kind == MemberKind::Node || m.kind == MemberKind::List) &&
                nameMatches(qualifiedName, m.registeredAs))
                return &m.childType();
        }
    }
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const TypeInfo& TXMLNode::typeInfo() {
    static const TypeInfo info{"TXMLNode", nullptr, nullptr, 0};
    return info;
}

// ---------------------------------------------------------------- list index

struct Document::ListIndex {
    // One index per (owner element, item tag, item class), kept up to date by every append under
    // the owner; found by the appended child's local name, so an append costs the same however many
    // lists share the owner.
    struct Entry {
        const TypeInfo* itemClass;
        const TypeInfo* ownerClass;
        std::vector<pugi::xml_node> items;
        bool valid = false;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using ByTag = std::unordered_map<std::string, std::vector<Entry>, NameHash, std::equal_to<>>;
    std::unordered_map<pugi::xml_node_struct*, ByTag> owners;

    static bool isItem(const Entry& e, std::string_view tag, pugi::xml_node child) {
        if (child.type() != pugi::node_element) return false;
        if (localPart(child.name()) != tag) return false;
        const TypeInfo* cls = e.ownerClass ? e.ownerClass->registeredClass(child.name()) : nullptr;
        return (cls ? *cls : TXMLNode::typeInfo()).isA(*e.itemClass);
    }

    Entry& entry(pugi::xml_node owner, const char* tag, const TypeInfo* itemClass, const TypeInfo* ownerClass) {
        // Items are matched by local name, so a list over qualified items ("bal:...") finds them.
        const std::string_view local = localPart(tag);
        ByTag& byTag = owners[owner.internal_object()];
        auto it = byTag.find(local);
        if (it == byTag.end()) it = byTag.emplace(std::string(local), std::vector<Entry>{}).first;
        for (Entry& e : it->second)
            if (e.itemClass == itemClass) {
                if (!e.valid) {
                    e.ownerClass = ownerClass;  // the element may be a new one where a removed one stood
                    rebuild(e, it->first, owner);
                }
                return e;
            }
        it->second.push_back(Entry{itemClass, ownerClass, {}, false});
        rebuild(it->second.back(), it->first, owner);
        return it->second.back();
    }

    static void rebuild(Entry& e, std::string_view tag, pugi::xml_node owner) {
        e.items.clear();
        for (pugi::xml_node c = owner.first_child(); c; c = c.next_sibling())
            if (isItem(e, tag, c)) e.items.push_back(c);
        e.valid = true;
    }

    // A child was appended as the owner's last child.
    void appended(pugi::xml_node owner, pugi::xml_node child) {
        if (owners.empty()) return;
        auto o = owners.find(owner.internal_object());
        if (o == owners.end()) return;
        const std::string_view local = localPart(child.name());
        auto t = o->second.find(local);
        if (t == o->second.end()) return;
        for (Entry& e : t->second)
            if (e.valid && isItem(e, local, child)) e.items.push_back(child);
    }
    // The owner's children changed other than by an append.
    void changed(pugi::xml_node owner) {
        auto o = owners.find(owner.internal_object());
        if (o == owners.end()) return;
        for (auto& [tag, list] : o->second)
            for (Entry& e : list) e.valid = false;
    }
    // A child of the owner was released with everything below it: the owner's indexes change and
    // the indexes of the released elements go.
    void released(pugi::xml_node owner, pugi::xml_node child) {
        if (owners.empty()) return;
        changed(owner);
        forgetBelow(child);
    }
    void forgetBelow(pugi::xml_node e) {
        // A streaming document indexes the few owners it is filling: looking up from each of
        // them costs less than visiting every element released (a record holds hundreds).
        constexpr size_t kFewOwners = 16;
        if (owners.size() > kFewOwners) return forgetEach(e);
        for (auto it = owners.begin(); it != owners.end();) {
            bool below = false;
            for (pugi::xml_node n(it->first); n && !below; n = n.parent()) below = n == e;
            it = below ? owners.erase(it) : std::next(it);
        }
    }
    void forgetEach(pugi::xml_node e) {
        owners.erase(e.internal_object());
        for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) forgetEach(c);
    }
    // Elements were removed somewhere: any index may be stale (a freed element's storage may even
    // be reused by a new one), so every index is rebuilt on its next use.
    void removed() {
        for (auto& [owner, byTag] : owners)
            for (auto& [tag, list] : byTag)
                for (Entry& e : list) e.valid = false;
    }
};

// ---------------------------------------------------------------- child index

struct Document::ChildIndex {
    // The element children of the few elements touched last, in document order, each with the hash
    // of its local name and the address of the name it was last found by. An accessor passes the
    // same literal every time, so a repeated touch is found by that address (its name confirmed) and a first touch
    // compares hashes instead of reading every sibling's name. Valid while those elements change
    // by appends only: any other change of the tree's elements drops every entry.
    struct Child {
        pugi::xml_node_struct* node;
        const char* foundBy;  // the name this child was last found or created by; nullptr: none yet
        std::uint32_t localHash;
    };
    struct Slot {
        pugi::xml_node_struct* parent = nullptr;
        std::vector<Child> children;
        // The parent's prefix with its colon ("gen:"), which an unprefixed child made under it
        // takes; empty when the parent is unprefixed.
        std::string prefix;
        // The URI the parent's prefix is bound to, once a lookup needed it.
        std::string ns;
        bool nsKnown = false;

        // The child last found or created by this very name.
        pugi::xml_node byAddress(const char* name) const {
            // The address is a hint only: a name built at run time may share the address of an
            // earlier one, so the child's name is checked as well.
            for (const Child& c : children)
                if (c.foundBy == name) {
                    const pugi::xml_node n(c.node);
                    if (nameMatches(n.name(), name)) return n;
                }
            return {};
        }
        // The first child the name matches by the model's rule: below a prefixed parent, only a
        // child in the parent's namespace (when its prefix is bound).
        pugi::xml_node byName(const char* name, std::uint32_t hash) {
            for (Child& c : children) {
                if (c.localHash != hash) continue;
                const pugi::xml_node n(c.node);
                if (!nameMatches(n.name(), name)) continue;
                if (!prefix.empty()) {
                    if (!nsKnown) {
                        ns = namespaceOf(pugi::xml_node(parent));
                        nsKnown = true;
                    }
                    if (!ns.empty() && namespaceOf(n) != ns) continue;
                }
                if (!c.foundBy) c.foundBy = name;
                return n;
            }
            return {};
        }
    };
    std::array<Slot, 4> recent;
    unsigned next = 0;

    // A hash of the local part of a qualified name. Two names with one hash only cost a comparison
    // of the names, so a short dependency chain per character counts more than the spread.
    static std::uint32_t localHash(const char* qname) { return asked(qname).hash; }
    // What a lookup and a creation need of a name asked for, read in one pass.
    struct Asked {
        std::uint32_t hash;  // localHash()
        bool prefixed;
    };
    static Asked asked(const char* qname) {
        std::uint32_t h = 0;
        bool prefixed = false;
        for (const char* c = qname; *c; ++c) {
            if (*c == ':') {
                h = 0;
                prefixed = true;
                continue;
            }
            h = h * 31 + std::uint8_t(*c);
        }
        return {h, prefixed};
    }

    Slot& slotOf(pugi::xml_node parent) {
        pugi::xml_node_struct* p = parent.internal_object();
        for (Slot& s : recent)
            if (s.parent == p) return s;
        Slot& s = recent[next++ % recent.size()];
        s.parent = p;
        s.children.clear();
        const char* name = parent.name();
        if (const char* colon = colonOf(name))
            s.prefix.assign(name, colon + 1);
        else
            s.prefix.clear();
        s.ns.clear();
        s.nsKnown = false;
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element)
                s.children.push_back(Child{c.internal_object(), nullptr, localHash(c.name())});
        return s;
    }
    // An element was appended as the parent's last child (found by that name from now on).
    void appended(pugi::xml_node parent, pugi::xml_node child, const char* foundBy) {
        for (Slot& s : recent)
            if (s.parent == parent.internal_object()) {
                s.children.push_back(Child{child.internal_object(), foundBy, localHash(child.name())});
                return;
            }
    }
    // Elements were inserted, removed or released, or a namespace declaration changed.
    void changed() {
        for (Slot& s : recent) {
            s.parent = nullptr;
            s.children.clear();
        }
    }
};

// ---------------------------------------------------------------- document

Document::Document() : lists_(std::make_unique<ListIndex>()), children_(std::make_unique<ChildIndex>()) {}
Document::~Document() = default;

TXMLNode Document::bindRoot(const char* rootName, const TypeInfo& rootClass) {
    dom_.reset();
    lists_->owners.clear();
    children_->changed();
    rootClass_ = &rootClass;
    pugi::xml_node root = dom_.append_child(rootName);
    return TXMLNode(this, root, &rootClass);
}

TXMLNode Document::documentElement() const {
    auto* self = const_cast<Document*>(this);
    return TXMLNode(self, dom_.document_element(), rootClass_);
}

// ---------------------------------------------------------------- node

QString TXMLNode::nodeName() const { return QString::fromUtf8(el_.name()); }
QString TXMLNode::localName() const { return QString::fromUtf8(localPart(el_.name())); }
QString TXMLNode::prefix() const { return QString::fromStdString(prefixPart(el_.name())); }
QString TXMLNode::namespaceURI() const { return QString::fromStdString(namespaceOf(el_)); }

const TypeInfo* TXMLNode::classOfChild(pugi::xml_node child) const {
    return cls_ ? cls_->registeredClass(child.name()) : nullptr;
}

TXMLNode TXMLNode::findChild(const char* name) const {
    const pugi::xml_node c = lookup(name);
    return c ? TXMLNode(doc_, c, classOfChild(c)) : TXMLNode();
}

pugi::xml_node TXMLNode::lookup(const char* name) const {
    Document::ChildIndex::Slot& slot = doc_->children().slotOf(el_);
    if (const pugi::xml_node n = slot.byAddress(name)) return n;
    return slot.byName(name, Document::ChildIndex::localHash(name));
}

namespace {

// An unprefixed name made under a prefixed parent takes the parent's prefix; any other name is used
// unchanged. The name is built in the caller's buffer when it fits.
class NameUnder {
public:
    NameUnder(const std::string& parentPrefix, const char* name, bool prefixed) : name_(name) {
        if (prefixed || parentPrefix.empty()) return;
        const size_t p = parentPrefix.size(), n = std::strlen(name);
        char* out = buffer_;
        if (p + n + 1 > sizeof buffer_) {
            long_.resize(p + n);
            out = long_.data();
        }
        std::memcpy(out, parentPrefix.data(), p);
        std::memcpy(out + p, name, n + 1);
        name_ = out;
    }
    NameUnder(const NameUnder&) = delete;
    NameUnder& operator=(const NameUnder&) = delete;
    const char* get() const { return name_; }

private:
    const char* name_;
    char buffer_[96];
    std::string long_;
};

// A new last child of the slot's parent, entered in the slot (found by `foundBy` from now on).
pugi::xml_node appendChild(Document& doc, pugi::xml_node parent, Document::ChildIndex::Slot& slot, const char* name,
                           const Document::ChildIndex::Asked& asked, const char* foundBy) {
    const NameUnder qname(slot.prefix, name, asked.prefixed);
    pugi::xml_node c = parent.append_child(qname.get());
    doc.lists().appended(parent, c);
    slot.children.push_back(Document::ChildIndex::Child{c.internal_object(), foundBy, asked.hash});
    return c;
}

}  // namespace

pugi::xml_node TXMLNode::createChild(const char* name, int position) const {
    Document::ChildIndex::Slot& slot = doc_->children().slotOf(el_);
    const Document::ChildIndex::Asked asked = Document::ChildIndex::asked(name);
    if (position < 0) return appendChild(*doc_, el_, slot, name, asked, name);
    const NameUnder qname(slot.prefix, name, asked.prefixed);
    int i = 0;
    pugi::xml_node at = el_.first_child();
    while (at && i < position) {
        at = at.next_sibling();
        ++i;
    }
    if (i < position) throw LayoutError::listIndex(position);
    if (!at) return appendChild(*doc_, el_, slot, name, asked, nullptr);
    pugi::xml_node c = el_.insert_child_before(qname.get(), at);
    doc_->lists().changed(el_);
    doc_->children().changed();
    return c;
}

pugi::xml_node TXMLNode::findOrCreate(const char* name, bool* created) const {
    Document::ChildIndex::Slot& slot = doc_->children().slotOf(el_);
    if (const pugi::xml_node n = slot.byAddress(name)) return n;
    const Document::ChildIndex::Asked asked = Document::ChildIndex::asked(name);
    if (const pugi::xml_node n = slot.byName(name, asked.hash)) return n;
    if (created) *created = true;
    return appendChild(*doc_, el_, slot, name, asked, name);
}

pugi::xml_node TXMLNode::textChild(const char* name) const {
    bool created = false;
    pugi::xml_node c = findOrCreate(name, &created);
    // A child made just now holds nothing yet.
    return created ? c.append_child(pugi::node_pcdata) : textNodeOf(c, true);
}

TXMLNode TXMLNode::childNode(const char* name) const {
    pugi::xml_node c = findOrCreate(name);
    return TXMLNode(doc_, c, classOfChild(c));
}

TXMLNode TXMLNode::addChild(const char* name, int position) const {
    pugi::xml_node c = createChild(name, position);
    return TXMLNode(doc_, c, classOfChild(c));
}

int TXMLNode::childElementCount() const {
    int n = 0;
    for (pugi::xml_node c = el_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) ++n;
    return n;
}

void TXMLNode::removeChild(const TXMLNode& child) const {
    if (child.el_.parent() != el_) return;
    el_.remove_child(child.el_);
    doc_->lists().removed();
    doc_->children().changed();
}

QString TXMLNode::text() const {
    pugi::xml_node t = textNodeOf(el_, false);
    return t ? QString::fromUtf8(t.value()) : QString();
}

void TXMLNode::setText(const QString& value) const { setValue(textNodeOf(el_, true), value); }

QString TXMLNode::readText(const char* name) const {
    pugi::xml_node t = textNodeOf(findOrCreate(name), false);
    return t ? QString::fromUtf8(t.value()) : QString();
}

void TXMLNode::writeText(const char* name, const QString& value) const { setValue(textChild(name), value); }

std::int32_t TXMLNode::readInt(const char* name) const {
    pugi::xml_node t = textNodeOf(findOrCreate(name), false);
    if (!t || !*t.value()) throw LayoutError::conversion("Null", "Integer");
    std::int32_t v = 0;
    if (!parseWhole(t.value(), v)) throw LayoutError::conversion("UnicodeString", "Integer");
    return v;
}

void TXMLNode::writeInt(const char* name, std::int32_t value) const { setNumber(textChild(name), value); }

std::uint32_t TXMLNode::readUInt(const char* name) const {
    // Read through a 64-bit conversion, keeping the low 32 bits.
    pugi::xml_node t = textNodeOf(findOrCreate(name), false);
    if (!t || !*t.value()) throw LayoutError::conversion("Null", "Int64");
    std::int64_t v = 0;
    if (!parseWhole(t.value(), v)) throw LayoutError::conversion("UnicodeString", "Int64");
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) & 0xFFFFFFFFu);
}

void TXMLNode::writeUInt(const char* name, std::uint32_t value) const { setNumber(textChild(name), value); }

bool TXMLNode::hasAttribute(const char* name) const { return bool(el_.attribute(name)); }

QString TXMLNode::attribute(const char* name) const { return QString::fromUtf8(el_.attribute(name).value()); }

void TXMLNode::setAttribute(const char* name, const QString& value) const {
    if (isDeclaration(name)) doc_->children().changed();
    pugi::xml_attribute a = el_.attribute(name);
    if (!a) a = el_.append_attribute(name);
    setValue(a, value);
}

void TXMLNode::removeAttribute(const char* name) const {
    if (isDeclaration(name)) doc_->children().changed();
    el_.remove_attribute(name);
}

std::int32_t TXMLNode::attributeInt(const char* name) const {
    pugi::xml_attribute a = el_.attribute(name);
    if (!a || !*a.value()) throw LayoutError::conversion("Null", "Integer");
    std::int32_t v = 0;
    if (!parseWhole(a.value(), v)) throw LayoutError::conversion("UnicodeString", "Integer");
    return v;
}

void TXMLNode::setAttributeInt(const char* name, std::int32_t value) const {
    setAttribute(name, QString::number(value));
}

void TXMLNode::setAttributeNS(const char* qualifiedName, const QString& namespaceURI, const QString& value) const {
    const std::string p = prefixPart(qualifiedName);
    if (!p.empty() && lookupURI(el_, p) != namespaceURI.toStdString()) {
        const std::string decl = "xmlns:" + p;
        doc_->children().changed();
        pugi::xml_attribute d = el_.attribute(decl.c_str());
        if (!d) d = el_.append_attribute(decl.c_str());
        d.set_value(namespaceURI.toUtf8().constData());
    }
    setAttribute(qualifiedName, value);
}

bool TXMLNode::declareNamespace(const QString& prefix, const QString& uri) const {
    const std::string u = toUtf8(uri);
    for (pugi::xml_node n = el_; n && n.type() == pugi::node_element; n = n.parent()) {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const char* an = a.name();
            const bool isDecl = std::strcmp(an, "xmlns") == 0 || std::strncmp(an, "xmlns:", 6) == 0;
            if (isDecl && u == a.value()) return false;
        }
    }
    const std::string decl = prefix.isEmpty() ? std::string("xmlns") : "xmlns:" + prefix.toStdString();
    doc_->children().changed();
    pugi::xml_attribute a = el_.attribute(decl.c_str());
    if (!a) a = el_.append_attribute(decl.c_str());
    a.set_value(u.c_str());
    return true;
}

// ---------------------------------------------------------------- lists

NodeList::NodeList(const TXMLNode& owner, const char* itemTag, const TypeInfo& itemClass)
    : owner_(owner), tag_(itemTag), itemClass_(&itemClass) {}

int NodeList::Count() const {
    auto& e = owner_.doc_->lists().entry(owner_.el_, tag_, itemClass_, owner_.cls_);
    return int(e.items.size());
}

TXMLNode NodeList::addItem() const {
    // Item elements are named exactly the item tag, with no prefix added.
    pugi::xml_node c = owner_.el_.append_child(tag_);
    owner_.doc_->lists().appended(owner_.el_, c);
    owner_.doc_->children().appended(owner_.el_, c, nullptr);
    if (owner_.doc_->streaming()) owner_.doc_->itemAdded(owner_.el_, tag_, c);
    return TXMLNode(owner_.doc_, c, owner_.classOfChild(c));
}

TXMLNode NodeList::insertItem(int position) const {
    if (position < 0) return addItem();
    int i = 0;
    pugi::xml_node at = owner_.el_.first_child();
    while (at && i < position) {
        at = at.next_sibling();
        ++i;
    }
    if (i < position) throw LayoutError::listIndex(position);
    if (!at) return addItem();
    pugi::xml_node c = owner_.el_.insert_child_before(tag_, at);
    owner_.doc_->lists().changed(owner_.el_);
    owner_.doc_->children().changed();
    return TXMLNode(owner_.doc_, c, owner_.classOfChild(c));
}

TXMLNode NodeList::item(int index) const {
    auto& e = owner_.doc_->lists().entry(owner_.el_, tag_, itemClass_, owner_.cls_);
    if (index < 0 || index >= int(e.items.size())) throw LayoutError::listIndex(index);
    pugi::xml_node c = e.items[size_t(index)];
    return TXMLNode(owner_.doc_, c, owner_.classOfChild(c));
}

void NodeList::Clear() const {
    auto& e = owner_.doc_->lists().entry(owner_.el_, tag_, itemClass_, owner_.cls_);
    const std::vector<pugi::xml_node> items = e.items;
    for (pugi::xml_node c : items) owner_.el_.remove_child(c);
    owner_.doc_->lists().removed();
    owner_.doc_->children().changed();
}

void NodeList::Delete(int index) const {
    TXMLNode n = item(index);
    owner_.el_.remove_child(n.el_);
    owner_.doc_->lists().removed();
    owner_.doc_->children().changed();
}

int NodeList::Remove(const TXMLNode& node) const {
    auto& e = owner_.doc_->lists().entry(owner_.el_, tag_, itemClass_, owner_.cls_);
    for (size_t i = 0; i < e.items.size(); ++i) {
        if (e.items[i] == node.el_) {
            owner_.el_.remove_child(node.el_);
            owner_.doc_->lists().removed();
            owner_.doc_->children().changed();
            return int(i);
        }
    }
    return -1;
}

TXMLNode ValueList::Add(const QString& value) const {
    TXMLNode item = items().addItem();
    item.setText(value);
    return item;
}

TXMLNode ValueList::Insert(int index, const QString& value) const {
    TXMLNode item = items().insertItem(index);
    item.setText(value);
    return item;
}

void NodeList::Stream() const { owner_.doc_->markStreamed(owner_.el_, tag_); }

void NodeList::Flush() const { owner_.doc_->flushList(owner_.el_); }

void streamLists(const TXMLNode& owner) {
    for (const TypeInfo* t = &owner.nodeClass(); t; t = t->base)
        for (int i = 0; i < t->memberCount; ++i)
            if (t->members[i].kind == MemberKind::List)
                owner.ownerDocument()->markStreamed(owner.element(), t->members[i].name);
}

// ---------------------------------------------------------------- court address and set-up

namespace {
QString& courtAddressStorage() {
    static QString address = QStringLiteral("http://tribunal.example");
    return address;
}
}  // namespace

QString courtAddress() { return courtAddressStorage(); }
void setCourtAddress(const QString& address) { courtAddressStorage() = address; }
QString courtNamespace(const QString& schemaName) {
    return courtAddress() + QStringLiteral("/zovran/xml/") + schemaName;
}

TXMLNode setUpDocument(Document& doc, const LayoutSetup& setup) {
    doc.setVersion(QStringLiteral("1.0"));
    TXMLNode root = doc.bindRoot(setup.rootName, *setup.rootClass);
    doc.setVersion(QStringLiteral("1.0"));
    doc.setEncoding(QString::fromLatin1(kLayoutEncoding));
    for (const NamespaceDecl& d : setup.declarations) root.declareNamespace(d.prefix, d.uri);
    root.setAttributeNS(
        "xsi:schemaLocation", QString::fromLatin1(kXsiNamespace),
        setup.schemaLocationURI + QLatin1Char(' ') + setup.schemaFolder + setup.layoutName + QStringLiteral(".XSD"));
    return root;
}

// ---------------------------------------------------------------- serializer

namespace {

// Appends s with the characters that need it escaped; the runs between them are copied whole.
void appendEscaped(std::string& out, const char* s, bool attribute) {
    for (;;) {
        const char* run = s;
        while (*s && *s != '&' && *s != '<' && *s != '>' && *s != '\r' && *s != '\n' &&
               !(attribute && (*s == '"' || *s == '\t')))
            ++s;
        out.append(run, size_t(s - run));
        switch (*s) {
            case 0:
                return;
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                out += "&#9;";
                break;
        }
        ++s;
    }
}

// Writes elements as lines into a sink. The line is built in UTF-8 (the storage's encoding); a
// line of ASCII characters (most lines) is handed over as its bytes, any other as UTF-16 through
// one reused buffer.
class Serializer {
public:
    explicit Serializer(xml::LineSink& sink) : sink_(sink) { line_.reserve(256); }

    void declaration(const Document& doc) {
        QString decl = QStringLiteral("<?xml version=\"") + doc.version() + QLatin1Char('"');
        if (!doc.encoding().isEmpty()) decl += QStringLiteral(" encoding=\"") + doc.encoding() + QLatin1Char('"');
        decl += QStringLiteral("?>");
        sink_.line(decl);
    }

    // The whole element with everything below it.
    void element(pugi::xml_node e, int level) {
        const char* name = e.name();
        const size_t nameSize = std::strlen(name);
        startTag(e, name, nameSize, level);
        const pugi::xml_node first = e.first_child();
        if (!first) {
            line_ += "/>";
            flushLine();
            return;
        }
        // Most elements hold a single text: on one line, or "<name/>" when it is empty.
        if (!first.next_sibling() && isTextNode(first)) {
            const char* text = first.value();
            if (*text) {
                line_ += '>';
                appendEscaped(line_, text, false);
                closingTag(name, nameSize);
            } else {
                line_ += "/>";
            }
            flushLine();
            return;
        }
        bool hasElement = false, hasText = false;
        for (pugi::xml_node c = first; c; c = c.next_sibling()) {
            const pugi::xml_node_type t = c.type();
            if (t == pugi::node_element)
                hasElement = true;
            else if ((t == pugi::node_pcdata || t == pugi::node_cdata) && *c.value())
                hasText = true;
        }
        if (!hasElement && !hasText) {
            line_ += "/>";
            flushLine();
            return;
        }
        if (!hasElement) {
            line_ += '>';
            for (pugi::xml_node c = first; c; c = c.next_sibling())
                if (isTextNode(c)) appendEscaped(line_, c.value(), false);
            closingTag(name, nameSize);
            flushLine();
            return;
        }
        line_ += '>';
        flushLine();
        for (pugi::xml_node c = first; c; c = c.next_sibling()) child(c, level + 1);
        endTag(name, nameSize, level);
    }

    // A child node of an element with element content: an element, or a text on a line of its own.
    void child(pugi::xml_node c, int level) {
        const pugi::xml_node_type t = c.type();
        if (t == pugi::node_element) {
            element(c, level);
        } else if ((t == pugi::node_pcdata || t == pugi::node_cdata) && *c.value()) {
            line_.assign(size_t(level) * 2, ' ');
            appendEscaped(line_, c.value(), false);
            flushLine();
        }
    }

    // The start tag of an element with element content, alone on its line.
    void openTag(pugi::xml_node e, int level) {
        const char* name = e.name();
        startTag(e, name, std::strlen(name), level);
        line_ += '>';
        flushLine();
    }

    void endTag(pugi::xml_node e, int level) {
        const char* name = e.name();
        endTag(name, std::strlen(name), level);
    }

private:
    void startTag(pugi::xml_node e, const char* name, size_t nameSize, int level) {
        line_.assign(size_t(level) * 2, ' ');
        line_ += '<';
        line_.append(name, nameSize);
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
            line_ += ' ';
            line_ += a.name();
            line_ += "=\"";
            appendEscaped(line_, a.value(), true);
            line_ += '"';
        }
    }

    void closingTag(const char* name, size_t nameSize) {
        line_ += "</";
        line_.append(name, nameSize);
        line_ += '>';
    }

    void endTag(const char* name, size_t nameSize, int level) {
        line_.assign(size_t(level) * 2, ' ');
        closingTag(name, nameSize);
        flushLine();
    }

    void flushLine() {
        const qsizetype n = qsizetype(line_.size());
        const auto* in = reinterpret_cast<const unsigned char*>(line_.data());
        qsizetype i = 0;
#if defined(__SSE2__)
        for (; i + 16 <= n; i += 16)
            if (_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)))) break;
#endif
        while (i < n && in[i] < 0x80) ++i;
        if (i == n) {
            sink_.lineAscii(QByteArrayView(line_.data(), n));
            return;
        }
        // UTF-8 never takes fewer bytes than UTF-16 code units.
        if (text_.size() < n + 16) text_.resize(n + 16);
        QChar* end = decoder_.appendToBuffer(text_.data(), QByteArrayView(line_.data(), n));
        sink_.line(QStringView(text_.constData(), end - text_.constData()));
    }

    xml::LineSink& sink_;
    std::string line_;
    QString text_;
    QStringDecoder decoder_{QStringDecoder::Utf8};
};

class ListCollector : public xml::LineSink {
public:
    explicit ListCollector(QStringList& lines) : lines_(lines) {}
    void line(QStringView text) override { lines_.append(text.toString()); }

private:
    QStringList& lines_;
};

}  // namespace

// What a streaming document has handed over so far: the declaration, and the start tags of the
// elements still open, the root first. Each open element is the first child its parent still
// holds: everything before it was written and released.
struct Document::Stream {
    explicit Stream(xml::LineSink& s) : sink(&s), out(s) {}
    xml::LineSink* sink;
    Serializer out;
    bool declared = false;
    std::vector<pugi::xml_node> open;
    std::vector<std::pair<pugi::xml_node, std::string>> lists;  // streamed lists: owner and item tag
};

void Document::streamTo(xml::LineSink& sink) {
    if (stream_ && (stream_->declared || stream_->sink != &sink))
        throw std::logic_error("the document is already streaming into another sink");
    if (!stream_) stream_ = std::make_unique<Stream>(sink);
}

void Document::markStreamed(pugi::xml_node owner, const char* tag) {
    if (!stream_) throw std::logic_error("a list can stream only in a streaming document");
    for (const auto& [o, t] : stream_->lists)
        if (o == owner && t == tag) return;
    stream_->lists.emplace_back(owner, tag);
}

namespace {

// Writing and releasing a streaming document's elements.
struct Release {
    Document& doc;
    Serializer& out;
    std::vector<pugi::xml_node>& open;
    std::vector<std::pair<pugi::xml_node, std::string>>& lists;

    // Writes and releases the children of the open element at that depth before `stop` (a null
    // node: all of them); an open child is finished first.
    void children(pugi::xml_node parent, size_t depth, pugi::xml_node stop) {
        for (pugi::xml_node c = parent.first_child(); c && c != stop;) {
            const pugi::xml_node next = c.next_sibling();
            if (depth + 1 < open.size() && open[depth + 1] == c)
                close(depth + 1);
            else
                out.child(c, int(depth + 1));
            forget(c);
            doc.lists().released(parent, c);
            doc.children().changed();
            parent.remove_child(c);
            c = next;
        }
    }

    // Finishes the open element at that depth: its remaining content and its end tag.
    void close(size_t depth) {
        const pugi::xml_node e = open[depth];
        children(e, depth, pugi::xml_node());
        out.endTag(e, int(depth));
        open.resize(depth);
    }

    // Opens the path from the root down to `owner` and writes and releases what stands before
    // `stop` (a child of owner; null: all of owner's children).
    void before(pugi::xml_node owner, pugi::xml_node stop) {
        std::vector<pugi::xml_node> path;
        for (pugi::xml_node n = owner; n && n.type() == pugi::node_element; n = n.parent()) path.push_back(n);
        std::reverse(path.begin(), path.end());
        for (size_t d = 0; d < path.size(); ++d) {
            if (open.size() <= d || open[d] != path[d]) {
                // The parent was opened and its children before this one written, so this one is
                // the next to open.
                open.resize(d);
                out.openTag(path[d], int(d));
                open.push_back(path[d]);
            }
            children(path[d], d, d + 1 < path.size() ? path[d + 1] : stop);
        }
    }

    // A released list owner streams no more.
    void forget(pugi::xml_node released) {
        if (lists.empty()) return;
        std::erase_if(lists, [&](const auto& l) {
            for (pugi::xml_node n = l.first; n; n = n.parent())
                if (n == released) return true;
            return false;
        });
    }
};

bool hasElementChild(pugi::xml_node e) {
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return true;
    return false;
}

}  // namespace

void Document::itemAdded(pugi::xml_node owner, const char* tag, pugi::xml_node item) {
    bool streamed = false;
    for (const auto& [o, t] : stream_->lists) streamed = streamed || (o == owner && t == tag);
    if (streamed) release(owner, item);
}

void Document::flushList(pugi::xml_node owner) {
    if (!stream_) return;
    // An owner without element children would be written "<name/>": it is not opened yet, only
    // what stands before it goes.
    if (hasElementChild(owner))
        release(owner, pugi::xml_node());
    else if (owner.parent().type() == pugi::node_element)
        release(owner.parent(), owner);
}

void Document::release(pugi::xml_node owner, pugi::xml_node stop) {
    if (!stream_->declared) {
        stream_->out.declaration(*this);
        stream_->declared = true;
    }
    Release{*this, stream_->out, stream_->open, stream_->lists}.before(owner, stop);
}

void Document::endStream() {
    if (!stream_) return;
    pugi::xml_node root = dom_.document_element();
    if (!stream_->declared) {
        stream_->out.declaration(*this);
        if (root) stream_->out.element(root, 0);
    } else if (!stream_->open.empty()) {
        Release{*this, stream_->out, stream_->open, stream_->lists}.close(0);
    }
    stream_.reset();
}

void writeDocumentLines(const Document& doc, xml::LineSink& sink) {
    if (doc.streaming()) throw std::logic_error("a streaming document is written by endStream()");
    Serializer out(sink);
    out.declaration(doc);
    pugi::xml_node root = doc.dom().document_element();
    if (root) out.element(root, 0);
}

QStringList documentLines(const Document& doc) {
    QStringList lines;
    ListCollector collect(lines);
    writeDocumentLines(doc, collect);
    return lines;
}

void gravaDocumento(Document& doc, xml::ArquivoXml& arquivo) {
    if (doc.streaming())
        doc.endStream();
    else
        writeDocumentLines(doc, arquivo);
    arquivo.finish();
}

void gravaDocumento(Document& doc, const QString& fileName, const QString& suffix) {
    xml::ArquivoXml arquivo(fileName, suffix);
    gravaDocumento(doc, arquivo);
}

}  // namespace zovran::layouts
