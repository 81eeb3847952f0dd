// XMLNode and XML: a tree of nodes scripts build, parse, walk and print.
#include <algorithm>
#include <optional>

#include "../Args.h"
#include "../Interpreter.h"
#include "../xml/XmlParse.h"
#include "Builtins.h"
#include "ClassBuilder.h"
#include "LoadingSupport.h"

namespace swf::avm1 {
namespace {

// Keeps XML trees as plain script objects, each with node data as its host, linked by pointers to
// parent, children and attributes. Child lists and parent links change only in insert and detach,
// which keep both ends of a link in step. Parsing empties the document, then build turns the
// parsed nodes into script objects; print walks the tree back into text and clone copies it. A
// document is an element node with a null name, and its prototype inherits from XMLNode's, so the
// node methods work on it too.
constexpr int kElement = 1;
// These are the DOM's numbers for elements and text. Scripts read them through nodeType and pass
// them to the XMLNode constructor, so they cannot be renumbered.
constexpr int kText = 3;
// Printing stops this deep, so a tree made into a cycle cannot recurse forever.
constexpr int kMaxPrintDepth = 256;

// A node's place in its tree; the tree's links are the node's own.
struct XmlNodeData : HostData {
    int type = kElement;
    Value name;  // elements: the tag name, or null (a document)
    Value value; // text nodes: the text; null otherwise
    // Never null once initNode has run: it makes an empty object, and setAttributes accepts
    // objects only. The code below relies on this and uses it unchecked.
    Object* attributes = nullptr;
    // Null for the top of a tree. When set, that parent's child list holds this node.
    Object* parent = nullptr;
    // In document order, with no node twice: insert refuses a node already under this parent and
    // takes others out of their old list first.
    std::vector<Object*> children;

    // Must report every object pointer held here, or an object reachable only through this node
    // would be missed. The parent is null at the top of a tree.
    void visitReferences(const std::function<void(Object*)>& visit) const override {
        visit(attributes);
        visit(parent);
        for (Object* c : children)
            visit(c);
    }
};

// Accepts null and gives null for objects with other host data or none, so callers can pass any
// script argument straight in.
XmlNodeData* nodeOf(Object* o) {
    return o ? dynamic_cast<XmlNodeData*>(o->host.get()) : nullptr;
}

// Turns an object into a node of the given type (a constructor's `this`).
XmlNodeData* initNode(Interpreter& in, Object* o, int type, Value nameOrValue) {
    auto data = std::make_unique<XmlNodeData>();
    data->type = type;
    // Set by hand because a default Value is undefined, while scripts expect null for the name of
    // a text node and the value of an element.
    data->name = Value::Null{};
    data->value = Value::Null{};
    if (type == kText)
        data->value = nameOrValue;
    else
        data->name = nameOrValue;
    data->attributes = in.makeObject();
    XmlNodeData* raw = data.get();
    // Replaces whatever host data the object had, so pointers to the old data are dead after this.
    // The raw pointer stays good, as the move only hands over ownership.
    o->host = std::move(data);
    return raw;
}

Object* newNode(Interpreter& in, int type, Value nameOrValue) {
    // Nodes take the prototype XMLNode has now: a movie may replace it to
    // give every parsed node its own methods.
    Object* proto = nullptr;
    // Looked up for every node, so a prototype replaced halfway through a movie applies to nodes
    // made from then on. If the global or its prototype is no object, the built-in prototype
    // serves, then Object's.
    if (Object* ctor = in.get(in.global(), "XMLNode").objectOrNull())
        proto = in.get(ctor, "prototype").objectOrNull();
    if (!proto)
        proto = in.realm().prototype("XMLNode");
    Object* o = in.make(ObjectKind::Plain, proto ? proto : in.realm().objectProto);
    // The data is attached directly; no XMLNode constructor runs, not even one a script has put in
    // its place.
    initNode(in, o, type, std::move(nameOrValue));
    return o;
}

void detach(Object* node) {
    XmlNodeData* data = nodeOf(node);
    if (!data || !data->parent)
        return;
    // Both ends are cleared: the parent's list here and the node's own link below. The node keeps
    // its children, so a whole subtree moves as one.
    if (XmlNodeData* parent = nodeOf(data->parent))
        std::erase(parent->children, node);
    data->parent = nullptr;
}

bool isAncestor(Object* maybe, Object* node) {
    for (int guard = 0; node && guard < 100000; ++guard) {
        // True as well when both are the same node, which is how insert refuses to put a node
        // under itself.
        if (node == maybe)
            return true;
        XmlNodeData* d = nodeOf(node);
        node = d ? d->parent : nullptr;
    }
    return false;
}

// Adds child under parent before `before` (at the end when null).
bool insert(Object* parent, Object* child, Object* before) {
    XmlNodeData* p = nodeOf(parent);
    XmlNodeData* c = nodeOf(child);
    // A node already under this parent stays where it is; one under another
    // parent moves; a node never goes under its own descendants.
    if (!p || !c || c->parent == parent || isAncestor(child, parent))
        return false;
    // Leaves the old parent first, so that a node is never in two child lists at once.
    detach(child);
    // A `before` that is not among the children also gives the end, so callers that need an exact
    // place must check it themselves.
    auto at = before ? std::find(p->children.begin(), p->children.end(), before) : p->children.end();
    p->children.insert(at, child);
    c->parent = parent;
    return true;
}

void build(Interpreter& in, Object* parent, const std::vector<xml::Node>& nodes) {
    for (const xml::Node& n : nodes) {
        // Setting attributes can leave the interpreter unwinding; building then stops, and the
        // nodes inserted so far stay in the tree.
        if (in.unwinding())
            return;
        Object* o =
            n.type == xml::Node::Type::Text ? newNode(in, kText, n.value) : newNode(in, kElement, n.name);
        XmlNodeData* data = nodeOf(o);
        // Scripts list members newest first and expect document order.
        for (auto it = n.attributes.rbegin(); it != n.attributes.rend(); ++it)
            in.set(data->attributes, it->first, it->second);
        // Nodes come in document order and each is appended, so the child list keeps that order.
        insert(parent, o, nullptr);
        build(in, o, n.children);
    }
}

void print(Interpreter& in, Object* node, std::string& out, int depth) {
    XmlNodeData* data = nodeOf(node);
    // Also ends the walk when the interpreter refuses more work; the text written up to then stays
    // in out.
    if (!data || depth > kMaxPrintDepth || !in.charge(1))
        return;
    if (data->type == kText) {
        out += xml::escape(in.toString(data->value));
        return;
    }
    // A node without a name, such as a document, prints its children with no tag around them.
    bool named = !data->name.isNullish();
    if (named) {
        out += '<';
        out += in.toString(data->name);
        const auto& slots = data->attributes->slots();
        // Slots run newest first in document terms, because build sets attributes backwards: for
        // a="1" b="2" it sets b and then a, and this reverse walk prints a and then b.
        for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
            const auto& slot = *it;
            // Members hidden from enumeration are not printed as attributes.
            if (slot.flags & PropFlag::DontEnum)
                continue;
            out += ' ';
            out += slot.name;
            out += "=\"";
            // Attribute values may be anything a script assigned, so they are turned into text
            // here, which can run script code.
            out += xml::escape(in.toString(in.get(data->attributes, slot.name)));
            out += '"';
        }
        if (data->children.empty()) {
            out += " />";
            return;
        }
        out += '>';
    }
    // Walks a copy, since script run while printing a child's attributes may add or remove
    // children and so invalidate iterators into the real list.
    for (Object* c : std::vector<Object*>(data->children))
        print(in, c, out, depth + 1);
    if (named) {
        out += "</";
        out += in.toString(data->name);
        out += '>';
    }
}

// ---- XMLNode ----

Value xmlNodeCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!in.takeConstructing() || !self)
        return Value();
    // A node needs its type and its name or text; without both, `new`
    // gives a plain object with no node behind it.
    if (args.size() < 2)
        return self;
    // Anything but 3 becomes an element: new XMLNode(5, "a") has nodeType 1.
    int type = in.toInt32(arg(args, 0));
    initNode(in, self, type == kText ? kText : kElement,
             args.size() > 1 ? Value(in.toString(args[1])) : Value());
    return self;
}

Value getNodeType(Interpreter&, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    return d ? Value(static_cast<double>(d->type)) : Value();
}

Value getNodeName(Interpreter&, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    return d ? d->name : Value();
}

Value setNodeName(Interpreter& in, Object* self, std::vector<Value>& args) {
    // Ignored on text nodes, whose name stays null. Null or undefined removes an element's name,
    // after which it prints as its children alone.
    if (XmlNodeData* d = nodeOf(self); d && d->type == kElement)
        d->name = arg(args, 0).isNullish() ? Value(Value::Null{}) : Value(in.toString(arg(args, 0)));
    return Value();
}

Value getNodeValue(Interpreter&, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    return d ? d->value : Value();
}

Value setNodeValue(Interpreter& in, Object* self, std::vector<Value>& args) {
    // Ignored on elements, whose value stays null.
    if (XmlNodeData* d = nodeOf(self); d && d->type == kText)
        d->value = arg(args, 0).isNullish() ? Value(Value::Null{}) : Value(in.toString(arg(args, 0)));
    return Value();
}

Value getParentNode(Interpreter&, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    return d ? Value(d->parent) : Value();
}

Value getFirstChild(Interpreter&, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    return d ? Value(d->children.empty() ? nullptr : d->children.front()) : Value();
}

Value getLastChild(Interpreter&, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    return d ? Value(d->children.empty() ? nullptr : d->children.back()) : Value();
}

Object* sibling(Object* self, int step) {
    XmlNodeData* d = nodeOf(self);
    // nodeOf takes the null parent of a top node, so such a node has no siblings.
    XmlNodeData* p = d ? nodeOf(d->parent) : nullptr;
    if (!p)
        return nullptr;
    auto it = std::find(p->children.begin(), p->children.end(), self);
    if (it == p->children.end())
        return nullptr;
    // The index is signed, so stepping back from the first child gives -1 rather than wrapping
    // round. With three children, stepping on from index 2 gives 3, which is out of range, and the
    // result is null.
    auto index = (it - p->children.begin()) + step;
    return index >= 0 && index < static_cast<long>(p->children.size()) ? p->children[index] : nullptr;
}

Value getPreviousSibling(Interpreter&, Object* self, std::vector<Value>&) {
    return nodeOf(self) ? Value(sibling(self, -1)) : Value();
}

Value getNextSibling(Interpreter&, Object* self, std::vector<Value>&) {
    return nodeOf(self) ? Value(sibling(self, 1)) : Value();
}

Value getChildNodes(Interpreter& in, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    if (!d)
        return Value();
    // A new array on each read: a script that changes it does not change the tree.
    std::vector<Value> items(d->children.begin(), d->children.end());
    return in.makeArray(items);
}

Value getAttributes(Interpreter&, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    // The live object, not a copy: a member a script sets on it becomes an attribute of the node.
    return d ? Value(d->attributes) : Value();
}

Value setAttributes(Interpreter&, Object* self, std::vector<Value>& args) {
    XmlNodeData* d = nodeOf(self);
    // The node keeps the script's own object, so later changes to it show in the node. Other
    // values are ignored, which keeps attributes from becoming null.
    if (Object* o = arg(args, 0).objectOrNull(); d && o)
        d->attributes = o;
    return Value();
}

// "prefix:local" split at the first colon.
std::pair<std::string, std::string> splitName(Interpreter& in, const XmlNodeData& d) {
    std::string name = d.name.isNullish() ? std::string() : in.toString(d.name);
    // "a:b:c" gives "a" and "b:c"; "b" gives an empty prefix and "b".
    size_t colon = name.find(':');
    if (colon == std::string::npos)
        return {std::string(), name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

Value getLocalName(Interpreter& in, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    if (!d)
        return Value();
    // Null means a node without a name, undefined above means no node at all; getPrefix and
    // getNamespaceURI draw the same line.
    if (d->name.isNullish())
        return Value::Null{};
    return splitName(in, *d).second;
}

Value getPrefix(Interpreter& in, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    if (!d)
        return Value();
    if (d->name.isNullish())
        return Value::Null{};
    return splitName(in, *d).first;
}

// The prefix an attribute declares: what follows "xmlns:", or the default
// (empty) one for any other name starting "xmlns" (so "xmlns:" and
// "xmlnsfoo" declare the default too); none for other attributes.
std::optional<std::string> declaredPrefix(const std::string& name) {
    // Tested before the shorter "xmlns", which these names start with too: "xmlns:a" must give
    // "a", not the default prefix.
    if (name.starts_with("xmlns:"))
        return name.substr(6);
    if (name.starts_with("xmlns"))
        return std::string();
    return std::nullopt;
}

// The URI a prefix is bound to by xmlns attributes on the node or above it:
// the first declaration in the document on the nearest node declaring it
// (parsed attributes are kept in reverse document order).
Value namespaceFor(Interpreter& in, Object* node, const std::string& prefix) {
    for (int guard = 0; node && guard < 100000; ++guard) {
        XmlNodeData* d = nodeOf(node);
        if (!d)
            break;
        const auto& slots = d->attributes->slots();
        // declaredPrefix gives no value for ordinary attributes, and that never equals a string,
        // so they cannot match even when the prefix sought is empty.
        for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot)
            if (declaredPrefix(slot->name) == prefix)
                return in.get(d->attributes, slot->name);
        // Nothing on this node, so its parent is asked: in <a xmlns="u"><b/></a>, b has the empty
        // prefix, declares nothing, and takes "u" from a.
        node = d->parent;
    }
    // Undefined stands for an unbound prefix; getNamespaceURI turns it into an empty string and
    // getNamespaceForPrefix into null.
    return Value();
}

Value getNamespaceURI(Interpreter& in, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    if (!d)
        return Value();
    if (d->name.isNullish())
        return Value::Null{};
    Value uri = namespaceFor(in, self, splitName(in, *d).first);
    return uri.isUndefined() ? Value(std::string()) : uri;
}

Value getNamespaceForPrefix(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!nodeOf(self))
        return Value();
    Value uri = namespaceFor(in, self, in.toString(arg(args, 0)));
    return uri.isUndefined() ? Value(Value::Null{}) : uri;
}

Value getPrefixForNamespace(Interpreter& in, Object* self, std::vector<Value>& args) {
    std::string uri = in.toString(arg(args, 0));
    for (Object* node = self; nodeOf(node);) {
        XmlNodeData* d = nodeOf(node);
        // Goes through the slots forwards, unlike namespaceFor: if one parsed node binds two
        // prefixes to the same URI, the later one in the document is found first.
        for (const auto& slot : d->attributes->slots()) {
            if (in.toString(slot.value) != uri)
                continue;
            // An ordinary attribute that happens to hold the same text declares no prefix and is
            // passed over.
            if (std::optional<std::string> prefix = declaredPrefix(slot.name))
                return *prefix;
        }
        node = d->parent;
    }
    // The loop has moved only its own variable, so self still tells a node with no match (null)
    // from an object that is no node (undefined).
    return nodeOf(self) ? Value(Value::Null{}) : Value();
}

Value appendChild(Interpreter&, Object* self, std::vector<Value>& args) {
    // A refusal by insert, such as for a non-node argument or a node's own ancestor, is silent:
    // the script gets undefined either way.
    if (nodeOf(self))
        insert(self, arg(args, 0).objectOrNull(), nullptr);
    return Value();
}

Value insertBefore(Interpreter&, Object* self, std::vector<Value>& args) {
    XmlNodeData* d = nodeOf(self);
    Object* before = arg(args, 1).objectOrNull();
    // Checked here because insert would append the child when the reference node is not found;
    // this method does nothing instead.
    if (d && before && std::find(d->children.begin(), d->children.end(), before) != d->children.end())
        insert(self, arg(args, 0).objectOrNull(), before);
    return Value();
}

Value removeNode(Interpreter&, Object* self, std::vector<Value>&) {
    detach(self);
    return Value();
}

Value hasChildNodes(Interpreter&, Object* self, std::vector<Value>&) {
    XmlNodeData* d = nodeOf(self);
    return d ? Value(!d->children.empty()) : Value();
}

Object* clone(Interpreter& in, Object* node, bool deep, int depth) {
    XmlNodeData* d = nodeOf(node);
    // A refused child comes back as null and is left out of its parent's copy, so a tree past the
    // depth limit is cut there.
    if (!d || depth > kMaxPrintDepth || in.unwinding())
        return nullptr;
    Object* copy = newNode(in, d->type, d->type == kText ? d->value : d->name);
    // newNode gives the prototype XMLNode has now; the copy takes the original's instead, so a
    // cloned document keeps the XML methods. Members a script set on the node object itself are
    // not copied.
    if (copy->proto() != node->proto())
        copy->setProto(node->proto());
    XmlNodeData* c = nodeOf(copy);
    // Same order as the original's slots, so the copy prints its attributes in the same order.
    for (const auto& slot : d->attributes->slots())
        in.set(c->attributes, slot.name, in.get(d->attributes, slot.name));
    if (deep)
        for (Object* child : std::vector<Object*>(d->children))
            if (Object* childCopy = clone(in, child, true, depth + 1))
                insert(copy, childCopy, nullptr);
    // The top copy has no parent, even when the original has one.
    return copy;
}

Value cloneNode(Interpreter& in, Object* self, std::vector<Value>& args) {
    // Without an argument the copy is shallow: name or text and attributes, but no children.
    Object* copy = clone(in, self, in.toBoolean(arg(args, 0)), 0);
    return copy ? Value(copy) : Value();
}

Value nodeToString(Interpreter& in, Object* self, std::vector<Value>&) {
    if (!nodeOf(self))
        return Value();
    std::string out;
    print(in, self, out, 0);
    return out;
}

// ---- XML ----

void parseInto(Interpreter& in, Object* doc, const std::string& text) {
    XmlNodeData* d = nodeOf(doc);
    if (!d)
        return;
    // Loops over a copy because detach erases from the very list being emptied. The old children
    // go before parsing starts, whatever the new text turns out to be.
    for (Object* c : std::vector<Object*>(d->children))
        detach(c);
    // ignoreWhite is read at this moment, from the document or its prototype, so a script must set
    // it before parsing; later changes do not touch the tree.
    xml::Document parsed = xml::parse(text, in.toBoolean(in.get(doc, "ignoreWhite")));
    build(in, doc, parsed.children);
    // Set whatever the outcome, and after building: a text that parses with an error still leaves
    // the nodes the parser returned, with status telling of it.
    in.set(doc, "status", static_cast<double>(parsed.status));
    if (!parsed.xmlDecl.empty())
        in.set(doc, "xmlDecl", parsed.xmlDecl);
    if (!parsed.docTypeDecl.empty())
        in.set(doc, "docTypeDecl", parsed.docTypeDecl);
}

Value xmlCtor(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!in.takeConstructing() || !self)
        return Value();
    // The node data must exist before parseInto, which returns at once without it.
    initNode(in, self, kElement, Value::Null{});
    // No argument, null or undefined leaves an empty document. The new object has no ignoreWhite
    // of its own yet, so the inherited one decides here.
    if (!args.empty() && !args[0].isNullish())
        parseInto(in, self, in.toString(args[0]));
    return self;
}

Value parseXml(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (nodeOf(self))
        parseInto(in, self, in.toString(arg(args, 0)));
    return Value();
}

Value createElement(Interpreter& in, Object*, std::vector<Value>& args) {
    // The document it is called on plays no part: the node has no parent until a script inserts
    // it.
    return newNode(in, kElement, in.toString(arg(args, 0)));
}

Value createTextNode(Interpreter& in, Object*, std::vector<Value>& args) {
    return newNode(in, kText, in.toString(arg(args, 0)));
}

Value xmlToString(Interpreter& in, Object* self, std::vector<Value>& args) {
    if (!nodeOf(self))
        return Value();
    std::string out;
    for (const char* decl : {"xmlDecl", "docTypeDecl"}) {
        Value v = in.get(self, decl);
        // Declarations go out unescaped and ahead of the tree; a document without them prints its
        // nodes only.
        if (!v.isNullish())
            out += in.toString(v);
    }
    // The document's name is null, so this prints its children without an enclosing tag.
    out += in.toString(nodeToString(in, self, args));
    return out;
}

// Loading: the file's text arrives through onData, which parses it.
Value xmlOnData(Interpreter& in, Object* self, std::vector<Value>& args) {
    dataArrived(in, self, arg(args, 0), "parseXML");
    return Value();
}

Value addRequestHeader(Interpreter&, Object*, std::vector<Value>&) {
    return Value();
}

constexpr NativeMethod kNodeMethods[] = {
    {"cloneNode", cloneNode},
    {"removeNode", removeNode},
    {"insertBefore", insertBefore},
    {"appendChild", appendChild},
    {"hasChildNodes", hasChildNodes},
    {"toString", nodeToString},
    {"getNamespaceForPrefix", getNamespaceForPrefix},
    {"getPrefixForNamespace", getPrefixForNamespace},
};

// The tree links have no setters: they change through the methods above, which keep parent and
// child lists in agreement.
constexpr NativeProperty kNodeProperties[] = {
    {"nodeType", getNodeType},
    {"nodeName", getNodeName, setNodeName},
    {"nodeValue", getNodeValue, setNodeValue},
    {"parentNode", getParentNode},
    {"firstChild", getFirstChild},
    {"lastChild", getLastChild},
    {"previousSibling", getPreviousSibling},
    {"nextSibling", getNextSibling},
    {"childNodes", getChildNodes},
    {"attributes", getAttributes, setAttributes},
    {"localName", getLocalName},
    {"prefix", getPrefix},
    {"namespaceURI", getNamespaceURI},
};

// The toString here hides the one inherited from XMLNode, so that documents print their
// declarations too.
constexpr NativeMethod kXmlMethods[] = {
    {"createElement", createElement},
    {"createTextNode", createTextNode},
    {"parseXML", parseXml},
    {"toString", xmlToString},
    {"getBytesLoaded", loadedBytes},
    {"getBytesTotal", totalBytes},
    {"load", loadMethod},
    {"sendAndLoad", sendAndLoadMethod},
    {"send", sendMethod},
    {"onData", xmlOnData},
    {"addRequestHeader", addRequestHeader},
};

} // namespace

void installXmlClasses(Interpreter& in) {
    BuiltClass node = defineClass(in, {.name = "XMLNode",
                                       .constructor = xmlNodeCtor,
                                       .methods = kNodeMethods,
                                       .properties = kNodeProperties});
    // Needs XMLNode's prototype, so that class has to be defined first.
    Object* xmlProto = in.make(ObjectKind::Plain, node.prototype);
    BuiltClass xmlClass =
        defineClass(in, {.name = "XML", .constructor = xmlCtor, .methods = kXmlMethods}, xmlProto);
    // These defaults live on the prototype with no flags, so scripts can overwrite them, and one
    // document's own value leaves the others alone.
    xmlProto->define("ignoreWhite", false, 0);
    xmlProto->define("contentType", std::string("application/x-www-form-urlencoded"), 0);
    xmlProto->define("status", 0.0, 0);
    (void)xmlClass;
}

} // namespace swf::avm1
