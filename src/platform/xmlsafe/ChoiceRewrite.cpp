/*
 * Moves the repetition of unbounded choices in a schema onto a new sequence around each one. The
 * schema is parsed into a tree, its descendants are rewritten in place, and the tree is written
 * out again if something changed. On the other paths the caller gets its own bytes back with a
 * count of 0.
 */
#include "platform/xmlsafe/Internal.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>

namespace zovran::xmlsafe::internal {

namespace {

constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";

// Compares the namespace address and not the prefix, so a schema may bind any prefix.
bool isXsd(const xmlNode* n, const char* localName) {
    return n->type == XML_ELEMENT_NODE && n->ns && n->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(n->ns->href), kXsdNamespace) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(n->name), localName) == 0;
}

// The attribute's value without surrounding blanks (XSD collapses them); null when absent.
QByteArray occurs(xmlNode* n, const char* name) {
    xmlChar* v = xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>(name));
    if (!v) return {};
    QByteArray r = QByteArray(reinterpret_cast<const char*>(v)).trimmed();
    xmlFree(v);
    return r;
}

// Children are rewritten before their parent, so nested choices are each wrapped and counted.
int rewrite(xmlNode* parent) {
    int n = 0;
    for (xmlNode* c = parent->children; c;) {
        // Saved first, because wrapping moves c under the new sequence and changes its sibling
        // link.
        xmlNode* next = c->next;
        if (c->type == XML_ELEMENT_NODE) {
            n += rewrite(c);
            // Null means the attribute is absent, where XSD's default is 1. A minimum such as 2
            // leaves the choice as it is.
            const QByteArray min = isXsd(c, "choice") ? occurs(c, "minOccurs") : QByteArray();
            if (isXsd(c, "choice") && occurs(c, "maxOccurs") == "unbounded" &&
                (min.isNull() || min == "0" || min == "1")) {
                xmlNode* seq = xmlNewDocNode(c->doc, c->ns, reinterpret_cast<const xmlChar*>("sequence"), nullptr);
                if (!min.isNull())
                    xmlSetProp(seq, reinterpret_cast<const xmlChar*>("minOccurs"),
                               reinterpret_cast<const xmlChar*>(min.constData()));
                xmlSetProp(seq, reinterpret_cast<const xmlChar*>("maxOccurs"),
                           reinterpret_cast<const xmlChar*>("unbounded"));
                // The repetition now sits on the sequence; left here as well, it would apply
                // twice.
                xmlUnsetProp(c, reinterpret_cast<const xmlChar*>("minOccurs"));
                xmlUnsetProp(c, reinterpret_cast<const xmlChar*>("maxOccurs"));
                // The sequence must take c's place before c becomes its child, or that place in
                // the parent would be lost.
                xmlReplaceNode(c, seq);
                xmlAddChild(seq, c);
                ++n;
            }
        }
        c = next;
    }
    return n;
}

}  // namespace

QByteArray rewriteUnboundedChoices(const QByteArray& xsd, const QByteArray& url, int* rewritten) {
    *rewritten = 0;
    DocHolder doc(xmlReadMemory(xsd.constData(), int(xsd.size()), url.constData(), nullptr, kOptions));
    if (!doc) return xsd;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || !isXsd(root, "schema")) return xsd;
    *rewritten = rewrite(root);
    if (*rewritten == 0) return xsd;
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc.get(), &out, &size);
    // The count is reset too, so that it matches the unchanged bytes returned.
    if (!out) {
        *rewritten = 0;
        return xsd;
    }
    QByteArray r(reinterpret_cast<const char*>(out), size);
    xmlFree(out);
    return r;
}

}  // namespace zovran::xmlsafe::internal
