#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace swf::avm1::xml {

// A parsed node: an element (with attributes in document order and
// children) or a text node (text and CDATA sections alike).
struct Node {
    enum class Type { Element = 1, Text = 3 };
    Type type = Type::Element;
    std::string name;  // elements
    std::string value; // text, entities already decoded
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Node> children;
};

// The status codes scripts read from XML.status.
namespace Status {
inline constexpr int Ok = 0;
inline constexpr int CdataNotTerminated = -2;
inline constexpr int DeclarationNotTerminated = -3;
inline constexpr int DoctypeNotTerminated = -4;
inline constexpr int CommentNotTerminated = -5;
inline constexpr int MalformedElement = -6;
inline constexpr int AttributeNotTerminated = -8;
inline constexpr int EndTagMissing = -9;
inline constexpr int StartTagMissing = -10;
} // namespace Status

struct Document {
    std::vector<Node> children; // the top-level nodes
    std::string xmlDecl;        // "<?xml ...?>" as written, empty when absent
    std::string docTypeDecl;    // "<!DOCTYPE ...>" as written, empty when absent
    int status = Status::Ok;
};

// Parses as far as the text is well formed; what came before an error is
// kept, as scripts expect. ignoreWhite drops text nodes of only white space.
Document parse(std::string_view text, bool ignoreWhite);

// Text as it must appear in markup (& < > " ' escaped).
std::string escape(std::string_view text);
// Entities (named and numeric) replaced by their characters; unknown ones kept.
std::string unescape(std::string_view text);

} // namespace swf::avm1::xml
