#pragma once
// Question banks of the learning platforms teachers use (GIFT, Aiken, Moodle XML), read into one
// model. A reader keeps what a bank says as it says it (texts in UTF-8, with their own markup);
// ImportedBank (BankImport.h) decides what becomes a task.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znannia::tool {

/// How a bank's text is marked up.
enum class BankTextFormat {
    Plain,    // as it stands, line ends kept
    Auto,     // Moodle's auto-format: HTML tags taken, line ends kept as line breaks
    Html,     // HTML
    Markdown, // Markdown, not interpreted here
};

/// A file embedded in a bank (Moodle XML keeps pictures in the question, base64-encoded).
struct BankFile {
    std::string name; // as the text refers to it
    std::string bytes;
};

struct BankAnswer {
    std::string text;
    double fraction = 0;                  // percent of the question's points the answer gives (100 right)
    bool weighted = false;                // the bank gave the fraction itself ("%50%"), not just right/wrong
    std::string feedback;                 // shown by the platform after answering
    std::optional<double> tolerance;      // numerical answers: the accepted error
    std::optional<double> rangeTo;        // numerical answers given as a range "from..to"
    std::string match;                    // matching: the right-hand item of this left-hand one
    std::optional<BankTextFormat> format; // the answer's own markup, when it differs from the question's
    std::vector<BankFile> files;
};

enum class BankKind {
    MultipleChoice,
    TrueFalse,
    ShortAnswer,
    Matching,
    Numerical,
    Essay,
    Description,
    Other, // a type the platform has and this import does not
};

struct BankQuestion {
    int line = 0;                      // where the question starts in the bank file
    std::string title;                 // the question's name in the bank ("" when it has none)
    std::vector<std::string> category; // the category path, top first ("" components left out)
    BankKind kind = BankKind::Description;
    std::string typeName; // the bank's own name of an Other type
    BankTextFormat format = BankTextFormat::Auto;
    std::string text;         // the question text (before the gap of a missing word)
    std::string textAfter;    // the text after the answers of a missing-word question
    bool missingWord = false; // the answers stand inside the text
    std::vector<BankAnswer> answers;
    bool trueAnswer = true;           // TrueFalse: which statement is right
    std::optional<bool> singleAnswer; // MultipleChoice: the bank says one answer (true) or many
    bool caseSensitive = false;       // ShortAnswer: letter case counts
    double points = 1;                // the question's default grade
    std::vector<std::string> losses;  // UTF-8: what the reader found and cannot carry over
    std::vector<BankFile> files;      // pictures of the question text
};

struct BankRead {
    std::vector<BankQuestion> questions;
    bool hasCategories = false;
    std::vector<std::pair<int, std::string>> problems; // (line, UTF-8 message) the reader skipped
    std::string error;                                 // UTF-8: why the file is no bank of this format at all
};

/// GIFT: questions separated by blank lines, "//" comments, $CATEGORY lines.
BankRead readGiftBank(std::string_view utf8);

/// Aiken: a question line, options "A. …" or "A) …", and "ANSWER: A".
BankRead readAikenBank(std::string_view utf8);

/// Moodle XML: <quiz> of <question type="…"> elements.
BankRead readMoodleXmlBank(std::string_view bytes);

/// A category path of the platform, "$course$/top/Алгебра//Геометрія/Рівняння", as its names
/// top first ("Алгебра/Геометрія", "Рівняння"): the platform's "$…$" parts and "top" left out,
/// "//" a slash inside a name.
std::vector<std::string> bankCategoryPath(std::string_view path);

enum class BankFormat { Gift, Aiken, MoodleXml };

/// The format a bank file's content shows (Moodle XML by "<quiz", Aiken by its ANSWER lines,
/// GIFT otherwise); `name` decides when its extension says it (.gift, .xml, .aiken).
BankFormat guessBankFormat(std::string_view name, std::string_view content);

} // namespace znannia::tool
