// GIFT, the plain-text question format of Moodle: one question per paragraph,
//   ::Title:: [html]Question text {=right ~wrong#feedback ~%50%half}
// with "//" comment lines, "$CATEGORY: path" lines, and the answer block deciding the type:
// {} an essay, {T} or {FALSE} true/false, {#3.14:0.01} numerical, {=a =b} short answer,
// {=a -> b =c -> d} matching, text after the block a missing word.
#include "QuestionBank.h"

#include "SourceText.h"
#include "platform/TextTrim.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace znannia::tool {
namespace {

constexpr char kEscape = '\\';

/// A piece of a question without its blanks and line breaks.
std::string_view trim(std::string_view s) {
    return trimmed(s, " \t\r\n");
}

/// The position of the first unescaped occurrence of `what` from `from`; npos when none.
std::size_t findUnescaped(std::string_view s, std::string_view what, std::size_t from = 0) {
    // A backslash takes the next character with it, so in "a\=b=c" a search for "=" gives position
    // 4, not 2. `from` itself must not point at an escaped character, as the scan does not look
    // back.
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == kEscape) {
            ++i;
            continue;
        }
        if (s.substr(i, what.size()) == what) return i;
    }
    return std::string_view::npos;
}

/// GIFT's escapes resolved: "\~" and the other special characters as themselves, "\n" a line end.
std::string unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as text.
        if (s[i] == kEscape && i + 1 < s.size()) {
            const char next = s[++i];
            out += next == 'n' ? '\n' : next;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The whole text must be a number: strtod stops at the first character it cannot use, so "3.14x"
// is refused by the end check. Empty text is refused beforehand, since there the end check alone
// would pass and give 0.
std::optional<double> number(std::string_view s) {
    const std::string text(trim(s));
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

/// Splits "text#feedback" at the first unescaped "#".
std::pair<std::string_view, std::string_view> withFeedback(std::string_view s) {
    const auto hash = findUnescaped(s, "#");
    if (hash == std::string_view::npos) return {s, {}};
    return {s.substr(0, hash), s.substr(hash + 1)};
}

/// "%50%text" → 50 and "text".
std::optional<double> takeWeight(std::string_view& s) {
    // The caller's view is trimmed in every case, but the weight is cut off only once it has been
    // read. "%x%text" therefore stays whole and becomes part of the answer, while "%-50%b" gives
    // -50 and leaves "b".
    s = trim(s);
    if (s.empty() || s.front() != '%') return std::nullopt;
    const auto close = s.find('%', 1);
    if (close == std::string_view::npos) return std::nullopt;
    const auto w = number(s.substr(1, close - 1));
    if (!w) return std::nullopt;
    s.remove_prefix(close + 1);
    return w;
}

// Feedback is not kept; it only leaves a note in the question's losses, and blank feedback leaves
// none.
void addFeedback(BankQuestion& q, std::string_view feedback) {
    if (!trim(feedback).empty()) q.losses.push_back("відгуки на відповіді не переносяться");
}

/// A numerical answer: "3.14", "3.14:0.01" or "1..5", with an optional "#feedback".
bool numericalAnswer(std::string_view raw, double fraction, bool weighted, BankQuestion& q) {
    const auto [value, feedback] = withFeedback(raw);
    addFeedback(q, feedback);
    BankAnswer a;
    a.fraction = fraction;
    a.weighted = weighted;
    const std::string_view v = trim(value);
    // number() only validates the value here; the answer keeps it as written. "1..5" gives text
    // "1" and rangeTo 5, "3.14:0.01" gives text "3.14" and tolerance 0.01.
    if (const auto range = v.find(".."); range != std::string_view::npos) {
        const auto from = number(v.substr(0, range)), to = number(v.substr(range + 2));
        if (!from || !to) return false;
        a.text = std::string(trim(v.substr(0, range)));
        a.rangeTo = *to;
    } else if (const auto colon = v.find(':'); colon != std::string_view::npos) {
        const auto tolerance = number(v.substr(colon + 1));
        if (!number(v.substr(0, colon)) || !tolerance) return false;
        a.text = std::string(trim(v.substr(0, colon)));
        a.tolerance = *tolerance;
    } else {
        if (!number(v)) return false;
        a.text = std::string(v);
    }
    q.answers.push_back(std::move(a));
    return true;
}

// Expects the block without its leading "#". With no "=" the whole block is one answer worth 100;
// otherwise each "=" starts an answer, so "=3.14:0.01 =%50%3:0.5" gives one worth 100 and one
// worth 50. A single unreadable answer fails the whole block.
bool numerical(std::string_view block, BankQuestion& q) {
    q.kind = BankKind::Numerical;
    if (findUnescaped(block, "=") == std::string_view::npos) return numericalAnswer(block, 100, false, q);
    std::size_t start = findUnescaped(block, "=");
    while (start != std::string_view::npos) {
        const std::size_t next = findUnescaped(block, "=", start + 1);
        std::string_view raw =
            block.substr(start + 1, next == std::string_view::npos ? next : next - start - 1);
        const auto weight = takeWeight(raw);
        if (!numericalAnswer(raw, weight.value_or(100), weight.has_value(), q)) return false;
        start = next;
    }
    return true;
}

/// The answers of a choice, short-answer or matching block: each starts with "=" or "~".
bool answers(std::string_view block, BankQuestion& q) {
    // Text before the first marker means this is no answer list, and the caller then reports the
    // block as unreadable.
    std::size_t start = block.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || (block[start] != '=' && block[start] != '~')) return false;
    bool anyWrong = false, anyMatch = false, anyWeight = false;
    while (start != std::string_view::npos) {
        // npos is the largest position, so the minimum is the nearer marker, or npos when neither
        // is left, which ends the loop after this answer.
        std::size_t next =
            std::min(findUnescaped(block, "=", start + 1), findUnescaped(block, "~", start + 1));
        const char marker = block[start];
        std::string_view raw =
            block.substr(start + 1, next == std::string_view::npos ? next : next - start - 1);
        // The weight stands before the text, so it is taken off first; in "%50%half#note" that
        // leaves "half#note" to be split at the "#".
        const auto weight = takeWeight(raw);
        const auto [text, feedback] = withFeedback(raw);
        addFeedback(q, feedback);
        BankAnswer a;
        a.weighted = weight.has_value();
        a.fraction = weight.value_or(marker == '=' ? 100 : 0);
        // Only positive weights count here: a penalty such as "~%-50%b" does not make the question
        // one with several right answers.
        anyWeight = anyWeight || (a.weighted && a.fraction > 0);
        anyWrong = anyWrong || marker == '~';
        const auto arrow = findUnescaped(text, "->");
        // An arrow makes a pair only after "="; in a "~" answer it stays part of the text.
        if (arrow != std::string_view::npos && marker == '=') {
            anyMatch = true;
            a.text = unescape(trim(text.substr(0, arrow)));
            a.match = unescape(trim(text.substr(arrow + 2)));
        } else {
            a.text = unescape(trim(text));
        }
        q.answers.push_back(std::move(a));
        start = next;
    }
    // One pair is enough for matching, whatever the other answers are. Without pairs, a block with
    // no "~" is a short answer, and one with "~" is a choice.
    q.kind = anyMatch ? BankKind::Matching : !anyWrong ? BankKind::ShortAnswer : BankKind::MultipleChoice;
    if (q.kind == BankKind::MultipleChoice) {
        const auto rights = std::count_if(q.answers.begin(), q.answers.end(),
                                          [](const BankAnswer& a) { return a.fraction > 0; });
        // {=a ~b ~c} has a single answer. {~%50%a ~%50%b ~c} has two that earn points, and
        // {~%100%a ~b} has one but states a positive weight, so neither is single.
        q.singleAnswer = rights == 1 && !anyWeight;
    }
    return true;
}

// Returns false before changing the question, because question() then hands the same block and
// question to answers(). Case does not matter: "t" and "True" are accepted too.
bool trueFalse(std::string_view block, BankQuestion& q) {
    const auto [value, feedback] = withFeedback(block);
    std::string v(trim(value));
    std::transform(v.begin(), v.end(), v.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    if (v != "T" && v != "TRUE" && v != "F" && v != "FALSE") return false;
    q.kind = BankKind::TrueFalse;
    q.trueAnswer = v.front() == 'T';
    addFeedback(q, feedback);
    return true;
}

/// One question paragraph (comments and category lines taken out).
std::optional<BankQuestion> question(std::string_view text, int line,
                                     const std::vector<std::string>& category, std::string& why) {
    BankQuestion q;
    q.line = line;
    q.category = category;
    text = trim(text);
    // The search for the closing "::" starts at 2, past the opening pair.
    if (text.substr(0, 2) == "::") {
        const auto close = findUnescaped(text, "::", 2);
        if (close == std::string_view::npos) {
            why = "назву питання не закрито «::»";
            return std::nullopt;
        }
        q.title = unescape(trim(text.substr(2, close - 2)));
        text = trim(text.substr(close + 2));
    }
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        const std::string_view name =
            close == std::string_view::npos ? std::string_view() : text.substr(1, close - 1);
        // Other text in brackets belongs to the question and is left in place. An unclosed "["
        // gives an empty name, which matches nothing.
        if (name == "html" || name == "moodle" || name == "plain" || name == "markdown") {
            q.format = name == "plain"      ? BankTextFormat::Plain
                       : name == "markdown" ? BankTextFormat::Markdown
                       : name == "html"     ? BankTextFormat::Html
                                            : BankTextFormat::Auto;
            text = trim(text.substr(close + 1));
        }
    }
    // Without an answer block the paragraph is a description, not an error.
    const auto open = findUnescaped(text, "{");
    if (open == std::string_view::npos) {
        q.kind = BankKind::Description;
        q.text = unescape(text);
        return q;
    }
    const auto close = findUnescaped(text, "}", open + 1);
    if (close == std::string_view::npos) {
        why = "блок відповідей не закрито «}»";
        return std::nullopt;
    }
    q.text = unescape(trim(text.substr(0, open)));
    // "Two plus {=two} is four" gives text "Two plus" and textAfter "is four", and any text after
    // the block marks a missing word.
    q.textAfter = unescape(trim(text.substr(close + 1)));
    q.missingWord = !q.textAfter.empty();
    std::string_view block = text.substr(open + 1, close - open - 1);
    // Cut before the type is chosen: in "{####note}" the leading "#" would otherwise select a
    // numerical question, whereas the block is now empty and makes an essay.
    if (const auto general = findUnescaped(block, "####"); general != std::string_view::npos) {
        if (!trim(block.substr(general + 4)).empty()) q.losses.push_back("загальний відгук не переноситься");
        block = block.substr(0, general);
    }
    block = trim(block);
    bool ok = true;
    // The order matters: true/false is tried before answers(), which refuses a block that does not
    // start with "=" or "~" and so would reject a plain "T".
    if (block.empty())
        q.kind = BankKind::Essay;
    else if (block.front() == '#')
        ok = numerical(block.substr(1), q);
    else if (!trueFalse(block, q))
        ok = answers(block, q);
    if (!ok) why = "блок відповідей не вдається прочитати";
    if (!ok) return std::nullopt;
    return q;
}

/// "$course$/top/Алгебра//Геометрія/Рівняння" → {"Алгебра/Геометрія", "Рівняння"}: the
/// platform's own prefixes and "top" left out, "//" a slash in a name.
std::vector<std::string> categoryPath(std::string_view path) {
    // Starts with one empty part so that back() is valid from the first character on.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The pair is consumed together, so "a///b" reads as a slash in the name and then a
        // separator: "a/" and "b".
        if (path[i] == '/' && i + 1 < path.size() && path[i + 1] == '/') {
            parts.back() += '/';
            ++i;
        } else if (path[i] == '/') {
            parts.emplace_back();
        } else {
            parts.back() += path[i];
        }
    }
    std::vector<std::string> out;
    for (std::string& p : parts) {
        const std::string t(trim(p));
        const bool platform = t.size() >= 2 && t.front() == '$' && t.back() == '$';
        // "top" is skipped only while no name has been kept; further down it is an ordinary
        // category. Empty parts come from a leading or trailing slash.
        if (t.empty() || platform || (out.empty() && t == "top")) continue;
        out.push_back(t);
    }
    return out;
}

} // namespace

std::vector<std::string> bankCategoryPath(std::string_view path) {
    return categoryPath(path);
}

// Text that is not valid UTF-8 is refused whole, but a question that cannot be read only adds its
// line and reason to the problems, and reading goes on with the next one.
BankRead readGiftBank(std::string_view utf8) {
    BankRead out;
    if (!isValidUtf8(utf8)) {
        out.error = "файл не в кодуванні UTF-8";
        return out;
    }
    // Stays in force for the questions that follow until another category line replaces it;
    // question() copies it into each.
    std::vector<std::string> category;
    std::string block;
    int blockLine = 0;
    // Turns the collected lines into a question and empties the block for the next one. It uses
    // the category as it stands at the time of the call.
    const auto flush = [&] {
        if (trim(block).empty()) {
            block.clear();
            return;
        }
        std::string why;
        if (auto q = question(block, blockLine, category, why))
            out.questions.push_back(std::move(*q));
        else
            out.problems.emplace_back(blockLine, why);
        block.clear();
    };
    int lineNo = 0;
    for (const std::string& line : splitSourceLines(utf8)) {
        ++lineNo;
        const std::string_view t = trim(line);
        if (t.empty()) {
            flush();
            continue;
        }
        // A comment line does not end the question around it, unlike a blank line, but it still
        // counts in the line numbers.
        if (t.substr(0, 2) == "//") continue;
        if (t.substr(0, 10) == "$CATEGORY:") {
            // The question collected so far belongs to the old category, so it must be finished
            // before the category changes.
            flush();
            category = categoryPath(t.substr(10));
            out.hasCategories = true;
            continue;
        }
        // Problems point to the first line of the question itself, not to a comment above it.
        if (block.empty()) blockLine = lineNo;
        block += line + "\n";
    }
    // The last question may end with the file and have no blank line after it.
    flush();
    return out;
}

} // namespace znannia::tool
