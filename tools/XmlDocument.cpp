/*
 * Reads UTF-8 XML text into a tree of XmlElement values and decodes base64 text. parseXml runs one
 * XmlReader over the text: a single forward pass in which the position and line number move
 * together, and element() calls itself for every nested tag. A syntax error at any depth is thrown
 * as an XmlFailure and caught in parseXml, which turns it into an error string, so a caller gets
 * either a whole tree or a message. The XmlElement lookups then search that tree linearly, and
 * decodeBase64 stands apart from the reader.
 */
#include "XmlDocument.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace znannia::tool {
namespace {

/// The failure that ends the reading, with the line it happened on.
struct XmlFailure {
    int line;
    std::string what;
};

// Holds a view of the text, not a copy, so the text must outlive the reader. The parsing methods
// expect m_i at the start of their construct and leave it just past the end.
class XmlReader {
  public:
    explicit XmlReader(std::string_view text) : m_s(text) {}

    XmlElement document() {
        skipProlog();
        if (!at("<")) fail("очікувався кореневий елемент");
        XmlElement root = element();
        skipMisc();
        if (m_i < m_s.size()) fail("після кореневого елемента є ще щось");
        return root;
    }

    int line() const { return m_line; }

  private:
    [[noreturn]] void fail(std::string what) const { throw XmlFailure{m_line, std::move(what)}; }

    // Near the end substr gives a shorter piece, which simply compares unequal. It would throw if
    // m_i passed the size, which the bound in advance() prevents.
    bool at(std::string_view t) const { return m_s.substr(m_i, t.size()) == t; }
    // The '\0' at the end matches no markup character, so callers may test peek() without a bounds
    // check; loops that consume text still compare m_i with the size.
    char peek() const { return m_i < m_s.size() ? m_s[m_i] : '\0'; }
    // Every move of m_i goes through here, because this is where line ends are counted; changing
    // m_i directly would make later line numbers wrong.
    void advance(std::size_t n = 1) {
        for (std::size_t k = 0; k < n && m_i < m_s.size(); ++k)
            m_line += m_s[m_i++] == '\n';
    }
    void skipBlanks() {
        while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i])))
            advance();
    }
    /// Skips up to and past `end`.
    void skipPast(std::string_view end, const char* what) {
        // The search comes before any move, so an unclosed construct is reported at the line where
        // it opens.
        const auto p = m_s.find(end, m_i);
        if (p == std::string_view::npos) fail(std::string(what) + " не закрито");
        advance(p + end.size() - m_i);
    }
    void skipMisc() {
        for (;;) {
            skipBlanks();
            if (at("<!--"))
                skipPast("-->", "коментар");
            else if (at("<?"))
                skipPast("?>", "інструкцію обробки");
            else
                return;
        }
    }
    void skipProlog() {
        if (at("\xEF\xBB\xBF")) advance(3);
        for (;;) {
            skipMisc();
            if (!at("<!DOCTYPE")) return;
            // A document type declaration, with an internal subset in brackets.
            int depth = 0;
            // A ">" ends the declaration only outside brackets: in <!DOCTYPE a [<!ENTITY b "c">]>
            // the first ">" is met at depth 1 and passed over, the last one at depth 0. Entities
            // declared there are not stored, so a reference to one fails in reference().
            while (m_i < m_s.size() && !(peek() == '>' && depth == 0)) {
                depth += peek() == '[' ? 1 : peek() == ']' ? -1 : 0;
                advance();
            }
            if (m_i == m_s.size()) fail("оголошення типу документа не закрито");
            advance();
        }
    }
    std::string name() {
        const std::size_t start = m_i;
        while (m_i < m_s.size() && !std::isspace(static_cast<unsigned char>(peek())) &&
               std::string_view("/>=<\"'").find(peek()) == std::string_view::npos)
            advance();
        if (m_i == start) fail("очікувалася назва");
        return std::string(m_s.substr(start, m_i - start));
    }
    /// An entity reference after its "&": the character it stands for.
    std::string reference() {
        const auto semicolon = m_s.find(';', m_i);
        // The length limit keeps a stray "&" from pairing with a semicolon far along in the text.
        if (semicolon == std::string_view::npos || semicolon - m_i > 12) fail("знак & без «;»");
        const std::string_view ref = m_s.substr(m_i, semicolon - m_i);
        advance(ref.size() + 1);
        if (ref == "lt") return "<";
        if (ref == "gt") return ">";
        if (ref == "amp") return "&";
        if (ref == "quot") return "\"";
        if (ref == "apos") return "'";
        if (!ref.empty() && ref[0] == '#') {
            const bool hex = ref.size() > 1 && (ref[1] == 'x' || ref[1] == 'X');
            std::uint32_t code = 0;
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // The end check refuses digits with something after them, such as "12z". For "&#x41;"
            // the digits "41" are read in base 16, giving 65, "A".
            if (ec == std::errc() && end == digits.data() + digits.size() && code > 0 && code <= 0x10FFFF) {
                std::string out;
                appendUtf8(out, static_cast<char32_t>(code));
                return out;
            }
        }
        fail("невідоме посилання &" + std::string(ref) + ";");
    }
    std::string attributeValue() {
        const char quote = peek();
        if (quote != '"' && quote != '\'') fail("значення атрибута має стояти в лапках");
        advance();
        std::string out;
        while (m_i < m_s.size() && peek() != quote) {
            if (peek() == '<') fail("«<» у значенні атрибута");
            if (peek() == '&') {
                advance();
                out += reference();
            } else {
                out += peek();
                advance();
            }
        }
        if (m_i == m_s.size()) fail("значення атрибута не закрито");
        advance();
        return out;
    }
    XmlElement element() {
        XmlElement e;
        // Taken before anything is consumed, so it is the line of the opening "<" even when the
        // tag spans several lines.
        e.line = m_line;
        advance(); // "<"
        e.name = name();
        for (;;) {
            skipBlanks();
            if (at("/>")) {
                advance(2);
                return e;
            }
            if (at(">")) {
                advance();
                break;
            }
            std::string attribute = name();
            skipBlanks();
            if (peek() != '=') fail("атрибут «" + attribute + "» без значення");
            advance();
            skipBlanks();
            e.attributes.emplace_back(std::move(attribute), attributeValue());
        }
        // Content up to the end tag.
        for (;;) {
            if (m_i >= m_s.size()) fail("елемент <" + e.name + "> не закрито");
            // The longer openings must be tested before the plain "<" below, which would take any
            // of them for a child element.
            if (at("</")) {
                advance(2);
                const std::string end = name();
                if (end != e.name) fail("</" + end + "> закриває <" + e.name + ">");
                skipBlanks();
                if (peek() != '>') fail("очікувався «>»");
                advance();
                return e;
            }
            if (at("<![CDATA[")) {
                advance(9);
                const auto close = m_s.find("]]>", m_i);
                if (close == std::string_view::npos) fail("розділ CDATA не закрито");
                // Copied as it stands: "&" and "<" have no special meaning inside CDATA.
                e.text += m_s.substr(m_i, close - m_i);
                advance(close + 3 - m_i);
            } else if (at("<!--")) {
                skipPast("-->", "коментар");
            } else if (at("<?")) {
                skipPast("?>", "інструкцію обробки");
            } else if (at("<")) {
                // The child consumes its own end tag, so this loop resumes right after it. For
                // <a>x<b>y</b>z</a> the text of a becomes "xz".
                e.children.push_back(element());
            } else if (peek() == '&') {
                advance();
                e.text += reference();
            } else {
                e.text += peek();
                advance();
            }
        }
    }

    std::string_view m_s;
    std::size_t m_i = 0;
    int m_line = 1;
};

} // namespace

// The pointer refers into children, so it holds only while this element lives and that vector is
// unchanged.
const XmlElement* XmlElement::child(std::string_view n) const {
    for (const XmlElement& c : children)
        if (c.name == n) return &c;
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::all(std::string_view n) const {
    std::vector<const XmlElement*> out;
    for (const XmlElement& c : children)
        if (c.name == n) out.push_back(&c);
    return out;
}

// A missing attribute and an empty one both give ""; has() tells them apart.
std::string XmlElement::attribute(std::string_view n) const {
    for (const auto& [key, value] : attributes)
        if (key == n) return value;
    return {};
}

bool XmlElement::has(std::string_view n) const {
    return std::any_of(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == n; });
}

XmlParse parseXml(std::string_view text) {
    XmlReader reader(text);
    try {
        return {reader.document(), {}};
    } catch (const XmlFailure& f) {
        return {std::nullopt, "рядок " + std::to_string(f.line) + ": " + f.what};
    }
}

// Collects 6 bits per character and emits a byte once 8 are waiting. "TWE=" gives 19, 22 and 4:
// after two characters 12 bits yield 77 ("M") and leave 4, after the third 10 bits yield 97 ("a"),
// and the last 2 bits are dropped.
std::optional<std::string> decodeBase64(std::string_view text) {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=' || std::isspace(static_cast<unsigned char>(c))) continue;
        else return std::nullopt;
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            // Bits already emitted stay in the upper part of the accumulator, so the mask is
            // needed to cut them off.
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

} // namespace znannia::tool
