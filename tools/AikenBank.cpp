// Aiken, the simplest bank format: a question on one line, its options "A. text" or "A) text"
// on the lines below, and "ANSWER: B". Questions follow one another, blank lines between them
// or not.
#include "QuestionBank.h"

#include "SourceText.h"
#include "platform/TextTrim.h"

#include <algorithm>

namespace znannia::tool {
namespace {

/// "B) text" → 'B' and "text".
std::optional<std::pair<char, std::string>> option(std::string_view line) {
    if (line.size() < 3 || line[0] < 'A' || line[0] > 'Z' || (line[1] != '.' && line[1] != ')') ||
        (line[2] != ' ' && line[2] != '\t'))
        return std::nullopt;
    return std::pair{line[0], std::string(trimmed(line.substr(3)))};
}

} // namespace

BankRead readAikenBank(std::string_view utf8) {
    BankRead out;
    if (!isValidUtf8(utf8)) {
        out.error = "файл не в кодуванні UTF-8";
        return out;
    }
    BankQuestion q;
    std::vector<char> letters;
    const auto reset = [&] {
        q = BankQuestion{};
        q.kind = BankKind::MultipleChoice;
        q.format = BankTextFormat::Plain;
        q.singleAnswer = true;
        letters.clear();
    };
    reset();
    int lineNo = 0;
    for (const std::string& raw : splitSourceLines(utf8)) {
        ++lineNo;
        const std::string_view line = trimmed(raw);
        if (line.empty()) continue;
        if (line.substr(0, 7) == "ANSWER:") {
            const std::string_view letter = trimmed(line.substr(7));
            const auto at = std::find(letters.begin(), letters.end(), letter.empty() ? '\0' : letter[0]);
            if (q.text.empty() || letters.empty())
                out.problems.emplace_back(lineNo, "рядок ANSWER без питання й варіантів над ним");
            else if (letter.size() != 1 || at == letters.end())
                out.problems.emplace_back(q.line,
                                          "ANSWER: " + std::string(letter) + " — такого варіанта немає");
            else {
                q.answers[static_cast<std::size_t>(at - letters.begin())].fraction = 100;
                out.questions.push_back(q);
            }
            reset();
            continue;
        }
        if (const auto o = option(line); o && !q.text.empty()) {
            letters.push_back(o->first);
            BankAnswer a;
            a.text = o->second;
            q.answers.push_back(std::move(a));
            continue;
        }
        if (!letters.empty()) {
            // A new question begins where the previous one had no ANSWER line.
            out.problems.emplace_back(q.line, "питання без рядка ANSWER");
            reset();
        }
        if (q.text.empty()) {
            q.line = lineNo;
            q.text = std::string(line);
        } else {
            q.text += "\n" + std::string(line);
        }
    }
    if (!q.text.empty()) out.problems.emplace_back(q.line, "питання без рядка ANSWER");
    return out;
}

} // namespace znannia::tool
