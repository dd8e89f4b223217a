#pragma once
// A small JSON value and its text, for the tool's machine-readable output. Objects keep their
// keys in insertion order, so the output reads in the order the command builds it. Texts are
// UTF-8; control characters are escaped and a byte that is not UTF-8 is written as the code point
// of its value, so the output is always valid JSON.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace znannia::tool {

class Json {
  public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() = default; // null
    Json(std::nullptr_t) {}
    Json(bool b) : m_value(b) {}
    Json(int i) : m_value(static_cast<std::int64_t>(i)) {}
    Json(std::int64_t i) : m_value(i) {}
    Json(double d) : m_value(d) {}
    Json(const char* s) : m_value(std::string(s)) {}
    Json(std::string s) : m_value(std::move(s)) {}
    Json(std::string_view s) : m_value(std::string(s)) {}
    Json(Array a) : m_value(std::move(a)) {}

    static Json object() { return Json(Object{}); }
    static Json array() { return Json(Array{}); }

    /// Appends a member to an object (the value must be an object).
    Json& set(std::string key, Json value);
    /// Appends an element to an array (the value must be an array).
    Json& push(Json value);

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(m_value); }
    bool isScalar() const {
        return !std::holds_alternative<Array>(m_value) && !std::holds_alternative<Object>(m_value);
    }

    /// The text, indented by two spaces per level; arrays of plain values stay on one line.
    std::string dump() const;

  private:
    explicit Json(Object o) : m_value(std::move(o)) {}
    void write(std::string& out, int depth) const;

    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> m_value;
};

/// A JSON string literal for UTF-8 text, quotes included.
std::string jsonQuote(std::string_view utf8);

} // namespace znannia::tool
