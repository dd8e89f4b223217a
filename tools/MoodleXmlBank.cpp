// Moodle XML: <quiz> holds <question type="…"> elements — the category markers
// (type="category") and questions with their name, text, answers (fraction in percent,
// feedback), and pictures embedded in base64 <file> elements beside the text that refers to them.
#include "QuestionBank.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <memory>

namespace znannia::tool {
namespace {

/// An element as read: its attributes, its direct text, its child elements and its line.
struct Node {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<Node> children;
    int line = 0;

    const Node* child(std::string_view n) const {
        for (const Node& c : children)
            if (c.name == n) return &c;
        return nullptr;
    }
    std::vector<const Node*> all(std::string_view n) const {
        std::vector<const Node*> out;
        for (const Node& c : children)
            if (c.name == n) out.push_back(&c);
        return out;
    }
    /// The text of <n><text>…</text></n>, or of <n>…</n> when it has no <text>.
    std::string textOf(std::string_view n) const {
        const Node* c = child(n);
        if (!c) return {};
        const Node* t = c->child("text");
        return t ? t->text : c->text;
    }
    std::string attribute(const std::string& n) const {
        const auto it = attributes.find(n);
        return it == attributes.end() ? std::string() : it->second;
    }
};

Node readNode(QXmlStreamReader& xml) {
    Node n;
    n.name = xml.name().toString().toStdString();
    n.line = static_cast<int>(xml.lineNumber());
    for (const QXmlStreamAttribute& a : xml.attributes())
        n.attributes[a.name().toString().toStdString()] = a.value().toString().toStdString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            n.children.push_back(readNode(xml));
        else if (xml.isCharacters())
            n.text += xml.text().toString().toStdString();
        else if (xml.isEndElement())
            break;
    }
    return n;
}

double fractionOf(const Node& answer) {
    try {
        return std::stod(answer.attribute("fraction"));
    } catch (...) {
        return 0;
    }
}

BankTextFormat formatOf(const Node* n) {
    const std::string f = n ? n->attribute("format") : std::string();
    if (f == "plain_text") return BankTextFormat::Plain;
    if (f == "markdown") return BankTextFormat::Markdown;
    if (f == "moodle_auto_format") return BankTextFormat::Auto;
    return BankTextFormat::Html;
}

std::vector<BankFile> filesOf(const Node* n) {
    std::vector<BankFile> out;
    if (!n) return out;
    for (const Node* f : n->all("file")) {
        BankFile file;
        file.name = f->attribute("name");
        file.bytes = QByteArray::fromBase64(QByteArray::fromStdString(f->text)).toStdString();
        out.push_back(std::move(file));
    }
    return out;
}

void noteFeedback(BankQuestion& q, const std::string& feedback) {
    if (feedback.find_first_not_of(" \t\r\n") != std::string::npos) q.losses.push_back("відгуки не переносяться");
}

const std::map<std::string, BankKind> kKinds = {
    {"multichoice", BankKind::MultipleChoice}, {"truefalse", BankKind::TrueFalse},
    {"shortanswer", BankKind::ShortAnswer},    {"matching", BankKind::Matching},
    {"numerical", BankKind::Numerical},        {"essay", BankKind::Essay},
    {"description", BankKind::Description},
};

BankQuestion question(const Node& n, const std::vector<std::string>& category) {
    BankQuestion q;
    q.line = n.line;
    q.category = category;
    const std::string type = n.attribute("type");
    const auto kind = kKinds.find(type);
    q.kind = kind == kKinds.end() ? BankKind::Other : kind->second;
    q.typeName = type;
    q.title = n.textOf("name");
    const Node* text = n.child("questiontext");
    q.format = formatOf(text);
    q.text = n.textOf("questiontext");
    q.files = filesOf(text);
    noteFeedback(q, n.textOf("generalfeedback"));
    for (const char* fb : {"correctfeedback", "partiallycorrectfeedback", "incorrectfeedback"})
        noteFeedback(q, n.textOf(fb));
    if (const Node* grade = n.child("defaultgrade")) {
        try {
            q.points = std::stod(grade->text);
        } catch (...) {
        }
    }
    if (const Node* single = n.child("single")) q.singleAnswer = single->text == "true" || single->text == "1";
    if (const Node* usecase = n.child("usecase")) q.caseSensitive = usecase->text == "1";
    if (!n.all("hint").empty()) q.losses.push_back("підказки не переносяться");
    if (!n.all("unit").empty() || (n.child("units") && !n.child("units")->children.empty()))
        q.losses.push_back("одиниці вимірювання не переносяться");
    for (const Node* a : n.all("answer")) {
        BankAnswer answer;
        answer.text = a->child("text") ? a->child("text")->text : a->text;
        answer.fraction = fractionOf(*a);
        answer.weighted = answer.fraction != 0 && answer.fraction != 100;
        answer.files = filesOf(a);
        if (a->attributes.count("format")) answer.format = formatOf(a);
        noteFeedback(q, a->textOf("feedback"));
        if (const Node* t = a->child("tolerance")) {
            try {
                answer.tolerance = std::stod(t->text);
            } catch (...) {
            }
        }
        if (q.kind == BankKind::TrueFalse) {
            if (answer.fraction > 0) q.trueAnswer = answer.text == "true";
            continue;
        }
        q.answers.push_back(std::move(answer));
    }
    for (const Node* s : n.all("subquestion")) {
        BankAnswer pair;
        pair.text = s->child("text") ? s->child("text")->text : std::string();
        pair.files = filesOf(s);
        pair.format = formatOf(s);
        if (const Node* a = s->child("answer")) pair.match = a->child("text") ? a->child("text")->text : a->text;
        q.answers.push_back(std::move(pair));
    }
    if (q.kind == BankKind::Matching) q.format = formatOf(n.child("subquestion"));
    return q;
}

} // namespace

BankRead readMoodleXmlBank(std::string_view bytes) {
    BankRead out;
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    if (xml.name() != QLatin1String("quiz")) {
        out.error = xml.hasError() ? "не XML: " + xml.errorString().toStdString() : "у файлі немає елемента <quiz>";
        return out;
    }
    const Node quiz = readNode(xml);
    if (xml.hasError()) {
        out.error = "рядок " + std::to_string(xml.lineNumber()) + ": " + xml.errorString().toStdString();
        return out;
    }
    std::vector<std::string> category;
    for (const Node* n : quiz.all("question")) {
        if (n->attribute("type") == "category") {
            category = bankCategoryPath(n->textOf("category"));
            out.hasCategories = true;
            continue;
        }
        out.questions.push_back(question(*n, category));
    }
    return out;
}

BankFormat guessBankFormat(std::string_view name, std::string_view content) {
    std::string ext;
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos)
        for (char c : name.substr(dot))
            ext += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (ext == ".xml") return BankFormat::MoodleXml;
    if (ext == ".gift") return BankFormat::Gift;
    if (ext == ".aiken") return BankFormat::Aiken;
    if (content.find("<quiz") != std::string_view::npos) return BankFormat::MoodleXml;
    if (content.find("\nANSWER:") != std::string_view::npos || content.rfind("ANSWER:", 0) == 0)
        return BankFormat::Aiken;
    return BankFormat::Gift;
}

} // namespace znannia::tool
