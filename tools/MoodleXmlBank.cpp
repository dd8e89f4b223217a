// Moodle XML: <quiz> holds <question type="…"> elements — the category markers
// (type="category") and questions with their name, text, answers (fraction in percent,
// feedback), and pictures embedded in base64 <file> elements beside the text that refers to them.
#include "QuestionBank.h"

#include "SourceText.h"
#include "XmlDocument.h"

#include <algorithm>
#include <map>
#include <memory>

namespace znannia::tool {
namespace {

/// The text of <n><text>…</text></n>, or of <n>…</n> when it has no <text>.
std::string textOf(const XmlElement& e, std::string_view n) {
    // A missing element gives an empty string, so optional ones such as generalfeedback need no
    // check by the caller. A <text> that exists but is empty still wins over the element's own
    // text.
    const XmlElement* c = e.child(n);
    if (!c) return {};
    const XmlElement* t = c->child("text");
    return t ? t->text : c->text;
}

/// The text of an element's own <text> child, or its own text.
std::string ownText(const XmlElement& e) {
    // The same choice as in textOf, for an element the caller already holds, such as an <answer>.
    const XmlElement* t = e.child("text");
    return t ? t->text : e.text;
}

// Text that does not start with a number, or a number out of range, makes stod throw and counts as
// 0, a wrong answer; "33.33333" gives 33.33333.
double fractionOf(const XmlElement& answer) {
    try {
        return std::stod(answer.attribute("fraction"));
    } catch (...) {
        return 0;
    }
}

BankTextFormat formatOf(const XmlElement* n) {
    // A null element and a format not named below both end as Html.
    const std::string f = n ? n->attribute("format") : std::string();
    if (f == "plain_text") return BankTextFormat::Plain;
    if (f == "markdown") return BankTextFormat::Markdown;
    if (f == "moodle_auto_format") return BankTextFormat::Auto;
    return BankTextFormat::Html;
}

std::vector<BankFile> filesOf(const XmlElement* n) {
    std::vector<BankFile> out;
    if (!n) return out;
    for (const XmlElement* f : n->all("file")) {
        BankFile file;
        file.name = f->attribute("name");
        // Base64 that cannot be decoded leaves the file in the list with its name and no bytes, so
        // the entry is not lost silently.
        file.bytes = decodeBase64(f->text).value_or(std::string());
        out.push_back(std::move(file));
    }
    return out;
}

// Feedback of nothing but white space is no loss. The text itself is not stored, and each call
// with real feedback adds its own entry, so the message can stand in losses more than once.
void noteFeedback(BankQuestion& q, const std::string& feedback) {
    if (feedback.find_first_not_of(" \t\r\n") != std::string::npos)
        q.losses.push_back("відгуки не переносяться");
}

// Looked up by exact spelling; a type not listed becomes Other. The "category" type is absent
// because readMoodleXmlBank handles it before question() is called.
const std::map<std::string, BankKind> kKinds = {
    {"multichoice", BankKind::MultipleChoice}, {"truefalse", BankKind::TrueFalse},
    {"shortanswer", BankKind::ShortAnswer},    {"matching", BankKind::Matching},
    {"numerical", BankKind::Numerical},        {"essay", BankKind::Essay},
    {"description", BankKind::Description},
};

BankQuestion question(const XmlElement& n, const std::vector<std::string>& category) {
    BankQuestion q;
    q.line = n.line;
    q.category = category;
    const std::string type = n.attribute("type");
    const auto kind = kKinds.find(type);
    q.kind = kind == kKinds.end() ? BankKind::Other : kind->second;
    q.typeName = type;
    q.title = textOf(n, "name");
    const XmlElement* text = n.child("questiontext");
    q.format = formatOf(text);
    q.text = textOf(n, "questiontext");
    q.files = filesOf(text);
    noteFeedback(q, textOf(n, "generalfeedback"));
    for (const char* fb : {"correctfeedback", "partiallycorrectfeedback", "incorrectfeedback"})
        noteFeedback(q, textOf(n, fb));
    if (const XmlElement* grade = n.child("defaultgrade")) {
        // When stod throws, nothing has been assigned yet, so points keeps its default of 1.
        try {
            q.points = std::stod(grade->text);
        } catch (...) {
        }
    }
    // Without <single> the optional stays empty, which differs from false: the bank then said
    // nothing about the number of right answers.
    if (const XmlElement* single = n.child("single"))
        q.singleAnswer = single->text == "true" || single->text == "1";
    if (const XmlElement* usecase = n.child("usecase")) q.caseSensitive = usecase->text == "1";
    if (!n.all("hint").empty()) q.losses.push_back("підказки не переносяться");
    // Units may stand directly in the question or inside <units>; an empty <units> loses nothing
    // and is not reported.
    if (!n.all("unit").empty() || (n.child("units") && !n.child("units")->children.empty()))
        q.losses.push_back("одиниці вимірювання не переносяться");
    for (const XmlElement* a : n.all("answer")) {
        BankAnswer answer;
        answer.text = ownText(*a);
        answer.fraction = fractionOf(*a);
        // 0 and 100 are plain wrong and right; a fraction such as 50 or -25 is a weight of its
        // own.
        answer.weighted = answer.fraction != 0 && answer.fraction != 100;
        answer.files = filesOf(a);
        // Left empty without the attribute, which means that the question's markup applies;
        // formatOf alone would turn that case into Html.
        if (a->has("format")) answer.format = formatOf(a);
        noteFeedback(q, textOf(*a, "feedback"));
        if (const XmlElement* t = a->child("tolerance")) {
            try {
                answer.tolerance = std::stod(t->text);
            } catch (...) {
            }
        }
        // A true/false question keeps no answer list. The answer with a positive fraction decides:
        // "true" at 100 sets trueAnswer, and "false" at 0 is passed over. Feedback was noted
        // above, so it is still reported before the answer is dropped.
        if (q.kind == BankKind::TrueFalse) {
            if (answer.fraction > 0) q.trueAnswer = answer.text == "true";
            continue;
        }
        q.answers.push_back(std::move(answer));
    }
    // Each subquestion becomes one answer, with its left-hand item in text and the nested <answer>
    // in match. One with an empty text is still added, so its right-hand item is kept.
    for (const XmlElement* s : n.all("subquestion")) {
        BankAnswer pair;
        pair.text = s->child("text") ? s->child("text")->text : std::string();
        pair.files = filesOf(s);
        pair.format = formatOf(s);
        if (const XmlElement* a = s->child("answer")) pair.match = ownText(*a);
        q.answers.push_back(std::move(pair));
    }
    if (q.kind == BankKind::Matching) q.format = formatOf(n.child("subquestion"));
    return q;
}

} // namespace

BankRead readMoodleXmlBank(std::string_view bytes) {
    BankRead out;
    if (!isValidUtf8(bytes)) {
        out.error = "файл не в кодуванні UTF-8";
        return out;
    }
    const XmlParse xml = parseXml(bytes);
    if (!xml.root) {
        out.error = xml.error;
        return out;
    }
    if (xml.root->name != "quiz") {
        out.error = "у файлі немає елемента <quiz>";
        return out;
    }
    // Markers and questions are read in document order, and a marker holds for the questions after
    // it until the next one. It replaces the path instead of extending it: "$course$/top/A/B"
    // gives "A", "B" whatever came before.
    std::vector<std::string> category;
    for (const XmlElement* n : xml.root->all("question")) {
        if (n->attribute("type") == "category") {
            category = bankCategoryPath(textOf(*n, "category"));
            out.hasCategories = true;
            continue;
        }
        out.questions.push_back(question(*n, category));
    }
    return out;
}

BankFormat guessBankFormat(std::string_view name, std::string_view content) {
    std::string ext;
    // Lowers ASCII letters by hand, independent of the locale, so "Bank.XML" gives ".xml". A name
    // without a dot, or with another extension, leaves the choice to the content.
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos)
        for (char c : name.substr(dot))
            ext += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (ext == ".xml") return BankFormat::MoodleXml;
    if (ext == ".gift") return BankFormat::Gift;
    if (ext == ".aiken") return BankFormat::Aiken;
    if (content.find("<quiz") != std::string_view::npos) return BankFormat::MoodleXml;
    // ANSWER: has to begin a line: either it follows a line feed or, by the rfind at position 0,
    // it opens the content. In the middle of a line it does not make the file Aiken.
    if (content.find("\nANSWER:") != std::string_view::npos || content.rfind("ANSWER:", 0) == 0)
        return BankFormat::Aiken;
    return BankFormat::Gift;
}

} // namespace znannia::tool
