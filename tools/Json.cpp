/*
 * Builds JSON values and writes them as indented text. set and push grow the object or array held
 * in m_value, and dump starts the recursive write, which passes string values and object keys
 * through jsonQuote. Object members are written in the order they were added.
 */
#include "Json.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace znannia::tool {
Json& Json::set(std::string key, Json value) {
    // The value must already be an object, or std::get throws. The key is not searched for, so
    // setting it twice writes it twice.
    std::get<Object>(m_value).emplace_back(std::move(key), std::move(value));
    return *this;
}

Json& Json::push(Json value) {
    // Throws in the same way when the value is not an array.
    std::get<Array>(m_value).push_back(std::move(value));
    return *this;
}

std::string jsonQuote(std::string_view utf8) {
    std::string out = "\"";
    // Works on code points, so no escape can split a multi-byte character.
    for (char32_t c : utf8ToCodePoints(utf8)) {
        switch (c) {
        case U'"':
            out += "\\\"";
            break;
        case U'\\':
            out += "\\\\";
            break;
        case U'\n':
            out += "\\n";
            break;
        case U'\r':
            out += "\\r";
            break;
        case U'\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
                out += buf;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                out += "\\uFFFD"; // a lone surrogate has no UTF-8 form
            } else {
                appendUtf8(out, c);
            }
        }
    }
    return out + "\"";
}

std::string Json::dump() const {
    std::string out;
    write(out, 0);
    out += '\n';
    return out;
}

void Json::write(std::string& out, int depth) const {
    // Two spaces per level: at depth 1 members are indented by 4 and the closing bracket by 2.
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (std::holds_alternative<std::nullptr_t>(m_value)) {
        out += "null";
    } else if (const bool* b = std::get_if<bool>(&m_value)) {
        out += *b ? "true" : "false";
    } else if (const std::int64_t* i = std::get_if<std::int64_t>(&m_value)) {
        out += std::to_string(*i);
    } else if (const double* d = std::get_if<double>(&m_value)) {
        // JSON has no form for infinity or NaN.
        if (!std::isfinite(*d)) {
            out += "null";
        } else {
            char buf[32];
            // 17 significant digits are enough to read back the same double, at the cost of 0.1
            // appearing as 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.17g", *d);
            out += buf;
        }
    } else if (const std::string* s = std::get_if<std::string>(&m_value)) {
        out += jsonQuote(*s);
    } else if (const Array* a = std::get_if<Array>(&m_value)) {
        if (a->empty()) {
            // An array of scalars stays on one line, as in [1, 2, 3]; a single nested array or
            // object puts each element on its own line.
            out += "[]";
        } else if (std::all_of(a->begin(), a->end(), [](const Json& v) { return v.isScalar(); })) {
            out += '[';
            for (std::size_t k = 0; k < a->size(); ++k) {
                if (k) out += ", ";
                (*a)[k].write(out, depth + 1);
            }
            out += ']';
        } else {
            out += "[\n";
            for (std::size_t k = 0; k < a->size(); ++k) {
                out += indent;
                (*a)[k].write(out, depth + 1);
                out += k + 1 < a->size() ? ",\n" : "\n";
            }
            out += closing + "]";
        }
    } else {
        const Object& o = std::get<Object>(m_value);
        if (o.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (std::size_t k = 0; k < o.size(); ++k) {
            out += indent + jsonQuote(o[k].first) + ": ";
            o[k].second.write(out, depth + 1);
            out += k + 1 < o.size() ? ",\n" : "\n";
        }
        out += closing + "}";
    }
}

} // namespace znannia::tool
