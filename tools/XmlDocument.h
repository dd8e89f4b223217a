#pragma once
// A small XML reader for the banks the import reads: elements with their attributes, their text
// (CDATA sections, character and the five predefined entity references resolved) and their child
// elements, each with its line. Comments, processing instructions and a document type declaration
// are skipped. A document that is not well formed is refused with the line where it breaks.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace znannia::tool {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text; // the element's own character data, its children's left out
    std::vector<XmlElement> children;
    int line = 0;

    /// The first child of that name, or null.
    const XmlElement* child(std::string_view n) const;
    /// Every child of that name, in order.
    std::vector<const XmlElement*> all(std::string_view n) const;
    /// The value of an attribute ("" when it has none).
    std::string attribute(std::string_view n) const;
    /// Whether it has the attribute.
    bool has(std::string_view n) const;
};

struct XmlParse {
    std::optional<XmlElement> root;
    std::string error; // UTF-8, "рядок 12: …", when it is not well formed
};

/// Reads a UTF-8 document.
XmlParse parseXml(std::string_view text);

/// The bytes of base64 text (blanks and line ends inside it ignored); nullopt when it is not base64.
std::optional<std::string> decodeBase64(std::string_view text);

} // namespace znannia::tool
