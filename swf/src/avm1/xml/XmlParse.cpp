// A forgiving parser for the XML scripts load and build: elements,
// attributes, text, CDATA; comments and processing instructions dropped.
#include "XmlParse.h"

#include <cstdlib>

#include "../Text.h"

namespace swf::avm1::xml {
namespace {

// Deeper documents stop with an error rather than exhausting the stack.
constexpr size_t kMaxDepth = 256;

// Just these four characters count, whatever the locale; a no-break space is ordinary text.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool onlySpace(std::string_view s) {
    for (char c : s)
        if (!isSpace(c))
            return false;
    return true;
}

// Holds the state of one parse. Every construct that is read moves m_pos past itself or sets an
// error status, which is what ends the loop in run. The text is only viewed, so it must outlive
// the parser.
class Parser {
  public:
    Parser(std::string_view text, bool ignoreWhite) : m_text(text), m_ignoreWhite(ignoreWhite) {}

    Document run() {
        Document doc;
        // These pointers lead into the children vectors of the tree. They stay valid because nodes
        // are added only to the innermost open element, whose children include no open one; the
        // vectors that hold open elements do not grow until those are closed.
        std::vector<Node*> open; // elements not yet closed, innermost last
        auto children = [&]() -> std::vector<Node>& {
            return open.empty() ? doc.children : open.back()->children;
        };
        while (m_pos < m_text.size() && doc.status == Status::Ok) {
            size_t lt = m_text.find('<', m_pos);
            // This also holds when no '<' is left: the rest of the input then becomes one last
            // text.
            if (lt != m_pos) {
                size_t end = lt == std::string_view::npos ? m_text.size() : lt;
                // Entities are decoded before the white space test, so with ignoreWhite a text of
                // only "&#32;" is dropped as well.
                addText(children(), unescape(m_text.substr(m_pos, end - m_pos)));
                m_pos = end;
                continue;
            }
            std::string_view rest = m_text.substr(m_pos);
            // The longer prefixes must be tested first, since comments and CDATA sections also
            // start with "<!".
            if (rest.starts_with("<!--")) {
                // The search starts after the 4 opening characters, so the dashes of "<!-->" do
                // not close the comment they open.
                if (!skipPast("-->", 4))
                    doc.status = Status::CommentNotTerminated;
            } else if (rest.starts_with("<![CDATA[")) {
                size_t end = m_text.find("]]>", m_pos + 9);
                if (end == std::string_view::npos) {
                    doc.status = Status::CdataNotTerminated;
                    break;
                }
                // CDATA goes around addText: its entities stay as written, and an empty or blank
                // section is kept even with ignoreWhite.
                Node text;
                text.type = Node::Type::Text;
                text.value = std::string(m_text.substr(m_pos + 9, end - m_pos - 9));
                children().push_back(std::move(text));
                m_pos = end + 3;
            } else if (rest.starts_with("<?")) {
                // skipPast moves m_pos, so the start is saved to cut out the declaration
                // afterwards.
                size_t start = m_pos;
                if (!skipPast("?>", 2)) {
                    doc.status = Status::DeclarationNotTerminated;
                    break;
                }
                if (rest.starts_with("<?xml") && doc.xmlDecl.empty())
                    doc.xmlDecl = std::string(m_text.substr(start, m_pos - start));
            } else if (rest.starts_with("<!")) {
                size_t start = m_pos;
                if (!skipPast(">", 2)) {
                    doc.status = Status::DoctypeNotTerminated;
                    break;
                }
                doc.docTypeDecl = std::string(m_text.substr(start, m_pos - start));
            } else if (rest.starts_with("</")) {
                size_t end = m_text.find('>', m_pos);
                if (end == std::string_view::npos) {
                    doc.status = Status::MalformedElement;
                    break;
                }
                std::string_view name = m_text.substr(m_pos + 2, end - m_pos - 2);
                // Space before the '>' is allowed, so "</a >" closes "<a>". Space after the slash
                // stays in the name and prevents a match.
                while (!name.empty() && isSpace(name.back()))
                    name.remove_suffix(1);
                if (open.empty()) {
                    doc.status = Status::StartTagMissing;
                    break;
                }
                // Only the innermost element can be closed, and case counts. In "<a><b></a>" the
                // end tag meets b, so b's end tag is reported as missing.
                if (open.back()->name != name) {
                    doc.status = Status::EndTagMissing;
                    break;
                }
                open.pop_back();
                m_pos = end + 1;
            } else {
                // The element is built outside the tree and added once its tag is complete, so a
                // broken start tag leaves no node behind.
                Node element;
                bool selfClosing = false;
                int status = readStartTag(element, selfClosing);
                if (status != Status::Ok) {
                    doc.status = status;
                    break;
                }
                std::vector<Node>& into = children();
                into.push_back(std::move(element));
                if (!selfClosing) {
                    // The element is already in the tree here: the 257th nested one is kept, but
                    // nothing inside it is read. A self-closing one at that depth passes, as it
                    // opens no level.
                    if (open.size() >= kMaxDepth) {
                        doc.status = Status::MalformedElement;
                        break;
                    }
                    // The address is taken after the push, because the element now lives in the
                    // vector and pushing may have moved its neighbours.
                    open.push_back(&into.back());
                }
            }
        }
        if (doc.status == Status::Ok && !open.empty())
            doc.status = Status::EndTagMissing;
        return doc;
    }

  private:
    // Each call makes its own node, so text split by a comment is not joined: "a<!--x-->b" gives
    // two text nodes.
    void addText(std::vector<Node>& into, std::string value) {
        if (value.empty() || (m_ignoreWhite && onlySpace(value)))
            return;
        Node text;
        text.type = Node::Type::Text;
        text.value = std::move(value);
        into.push_back(std::move(text));
    }

    // Moves m_pos behind the next end mark, looking from the given offset on. When there is none,
    // m_pos stays where it was and the caller picks the error status.
    bool skipPast(std::string_view end, size_t from) {
        size_t at = m_text.find(end, m_pos + from);
        if (at == std::string_view::npos)
            return false;
        m_pos = at + end.size();
        return true;
    }

    // Stops in front of the delimiter and leaves it to the caller. The result may be empty, which
    // callers must check; other characters are accepted without any test of XML's naming rules.
    std::string_view readName() {
        size_t start = m_pos;
        while (m_pos < m_text.size() && !isSpace(m_text[m_pos]) && m_text[m_pos] != '/' &&
               m_text[m_pos] != '>' && m_text[m_pos] != '=')
            ++m_pos;
        return m_text.substr(start, m_pos - start);
    }

    void skipSpace() {
        while (m_pos < m_text.size() && isSpace(m_text[m_pos]))
            ++m_pos;
    }

    // Expects m_pos on the '<' and on Ok leaves it just past the '>'. Each round of the loop reads
    // one attribute or the end of the tag.
    int readStartTag(Node& element, bool& selfClosing) {
        ++m_pos; // '<'
        element.name = std::string(readName());
        if (element.name.empty())
            return Status::MalformedElement;
        for (;;) {
            skipSpace();
            if (m_pos >= m_text.size())
                return Status::MalformedElement;
            char c = m_text[m_pos];
            if (c == '>') {
                ++m_pos;
                return Status::Ok;
            }
            if (c == '/') {
                if (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '>')
                    return Status::MalformedElement;
                m_pos += 2;
                selfClosing = true;
                return Status::Ok;
            }
            std::string name(readName());
            skipSpace();
            // An attribute needs a value: "<a b>" is malformed, while "<a b = '1'>" is fine
            // because space is skipped on both sides of the '='.
            if (name.empty() || m_pos >= m_text.size() || m_text[m_pos] != '=')
                return Status::MalformedElement;
            ++m_pos;
            skipSpace();
            if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
                return Status::MalformedElement;
            // The value runs to the same kind of quote, so it may contain the other kind and also
            // '>'.
            char quote = m_text[m_pos++];
            size_t end = m_text.find(quote, m_pos);
            if (end == std::string_view::npos)
                return Status::AttributeNotTerminated;
            std::string value = unescape(m_text.substr(m_pos, end - m_pos));
            m_pos = end + 1;
            // A repeated attribute keeps its first value.
            bool seen = false;
            for (const auto& a : element.attributes)
                seen = seen || a.first == name;
            if (!seen)
                element.attributes.emplace_back(std::move(name), std::move(value));
        }
    }

    std::string_view m_text;
    bool m_ignoreWhite;
    size_t m_pos = 0;
};

} // namespace

Document parse(std::string_view text, bool ignoreWhite) {
    return Parser(text, ignoreWhite).run();
}

std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input keeps the '&' of a fresh entity from being escaped again. Escaping
    // text twice does change it: "&lt;" becomes "&amp;lt;".
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Decoded characters are not scanned again, so "&amp;lt;" gives "&lt;" and not "<". This makes it
// the inverse of escape.
std::string unescape(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        size_t semi = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
        // Entity names are short; a far-away ';' belongs to other text.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += text[i];
            continue;
        }
        std::string_view name = text.substr(i + 1, semi - i - 1);
        bool done = false;
        for (const auto& [entity, c] : kNamed)
            if (name == entity) {
                out += c;
                done = true;
            }
        if (!done && name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            // strtoul needs a terminated string, which a view into the text is not.
            std::string digits(name.substr(hex ? 2 : 1));
            char* endp = nullptr;
            unsigned long code = digits.empty() ? 0 : std::strtoul(digits.c_str(), &endp, hex ? 16 : 10);
            // With no digits endp stays null, and leftover characters keep it off the terminator,
            // so "&#;" and "&#12a;" are refused, as are 0 and codes past Unicode's end. "&#65;"
            // and "&#x41;" both give "A".
            if (endp && *endp == '\0' && code > 0 && code <= 0x10FFFF) {
                appendUtf8(out, static_cast<uint32_t>(code));
                done = true;
            }
        }
        // Only the '&' is copied, and scanning resumes right behind it, so a real entity further
        // on is still found: "&x&lt;" gives "&x<".
        if (!done) {
            out += text[i];
            continue;
        }
        // The loop's own increment then steps over the ';'.
        i = semi;
    }
    return out;
}

} // namespace swf::avm1::xml
