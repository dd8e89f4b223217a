/*
 * Converts the questions of a bank into the source text of one or more tests, with a list of what
 * was lost on the way. planImport groups the questions by category and gives each to its own
 * QuestionWriter, which returns one section or nothing. Texts pass through parseText, which
 * decodes them into styled characters, and then through markupOf or plainOf, which write them in
 * the form the source takes. A Losses object shared by these steps collects the messages for one
 * question. Sections that parse are then divided into tests, with folder names, weights and line
 * numbers added.
 */
#include "BankImport.h"

#include "SourceLimits.h"
#include "SourceText.h"
#include "TestSource.h"
#include "TextTable.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace znannia::tool {
namespace {

// Fractions are read as percentages. shortAnswer and numerical carry over only the answers that
// reach this value.
constexpr double kFullFraction = 100;
constexpr std::size_t kTestNameChars = 25; // the test name field of the general result file
constexpr const char* kAnswerCaption = "Відповідь";
constexpr const char* kTrue = "Правильно";
constexpr const char* kFalse = "Неправильно";
constexpr const char* kGapInstruction = "Оберіть пропущене слово.";
constexpr const char* kGapInText = "…";
constexpr char32_t kBreak = U'\n';

// ---------------------------------------------------------------------------------------------
// Bank text → characters with their style.

struct Glyph {
    char32_t c = 0; // kBreak for a line break
    bool bold = false, italic = false, underline = false;
    int script = 0; // 0 normal, 1 lowered, 2 raised
};

// The result of parseText: tags and known entities are gone from the glyphs. The images keep their
// order in the text, which decides the one that becomes the attachment.
struct ParsedText {
    std::vector<Glyph> glyphs;
    std::vector<std::string> images;   // the pictures the text shows (their names)
    std::set<std::string> removedTags; // HTML elements that have no markup in the program
};

// A code of 0 marks an entity that is recognised but shows nothing, as for "shy".
struct Entity {
    std::string_view name;
    char32_t c;
};

// Names are matched with their letter case. An entity absent from this table is left in the text
// as written, with its ampersand and semicolon.
constexpr Entity kEntities[] = {
    {"amp", U'&'},    {"lt", U'<'},     {"gt", U'>'},    {"quot", U'"'},  {"apos", U'\''},  {"nbsp", U' '},
    {"laquo", U'«'},  {"raquo", U'»'},  {"mdash", U'—'}, {"ndash", U'–'}, {"hellip", U'…'}, {"lsquo", U'‘'},
    {"rsquo", U'’'},  {"ldquo", U'“'},  {"rdquo", U'”'}, {"bdquo", U'„'}, {"deg", U'°'},    {"times", U'×'},
    {"divide", U'÷'}, {"plusmn", U'±'}, {"minus", U'−'}, {"le", U'≤'},    {"ge", U'≥'},     {"ne", U'≠'},
    {"middot", U'·'}, {"copy", U'©'},   {"reg", U'®'},   {"trade", U'™'}, {"euro", U'€'},   {"shy", 0},
    {"alpha", U'α'},  {"beta", U'β'},   {"gamma", U'γ'}, {"delta", U'δ'}, {"pi", U'π'},     {"infin", U'∞'},
    {"rarr", U'→'},   {"larr", U'←'},   {"sup2", U'²'},  {"sup3", U'³'},
};

// Elements that end a line of text.
const std::set<std::string> kBlockTags = {"div", "li", "ul", "ol", "h1",    "h2",         "h3",
                                          "h4",  "h5", "h6", "tr", "table", "blockquote", "pre"};
// Elements whose content is not text at all.
const std::set<std::string> kHiddenTags = {"script", "style", "head"};

// Changes ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters survive
// and the length stays the same. attributeOf relies on that length.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return s;
}

/// The value of an attribute in a tag's text ("img src="x.png" alt=…").
std::string attributeOf(std::string_view tag, std::string_view name) {
    // The search runs on a lowered copy, but the value is cut from the original, so a file name
    // keeps its letter case. The offsets fit both strings.
    const std::string low = lower(std::string(tag));
    std::size_t at = 0;
    while ((at = low.find(name, at)) != std::string::npos) {
        std::size_t i = at + name.size();
        while (i < tag.size() && tag[i] == ' ')
            ++i;
        // The name must open the tag text or follow a blank. In "img data-src="a" src="b"" the
        // first "src" follows a hyphen and is passed over, so the value is "b".
        if (i < tag.size() && tag[i] == '=' && (at == 0 || tag[at - 1] == ' ')) {
            ++i;
            while (i < tag.size() && tag[i] == ' ')
                ++i;
            // A blank here stands for a value without quotes. When the closing mark is not found,
            // the value runs to the end of the tag.
            const char quote = i < tag.size() && (tag[i] == '"' || tag[i] == '\'') ? tag[i] : ' ';
            const std::size_t start = quote == ' ' ? i : i + 1;
            const std::size_t end =
                tag.find_first_of(quote == ' ' ? std::string(" >/") : std::string(1, quote), start);
            return std::string(tag.substr(start, end == std::string_view::npos ? end : end - start));
        }
        at = i;
    }
    return {};
}

/// "@@PLUGINFILE@@/my%20map.png" → "my map.png".
std::string pictureName(const std::string& src) {
    std::string name = src.substr(src.rfind('/') == std::string::npos ? 0 : src.rfind('/') + 1);
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Decoding goes byte by byte, so a character written as several escapes comes out as its
        // UTF-8 bytes. "%20" is hexadecimal 20, or 32, a blank. A "%" with fewer than two
        // characters after it is copied as it stands.
        if (name[i] == '%' && i + 2 < name.size()) {
            out += static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

// One pass decodes the tags and entities, a second tidies the blanks. Auto is read as HTML but
// keeps line ends as breaks, while Html turns them into blanks. In the other formats tags and
// entities stay as plain characters.
ParsedText parseText(const std::string& text, BankTextFormat format) {
    ParsedText out;
    const bool html = format == BankTextFormat::Html || format == BankTextFormat::Auto;
    const bool keepLines = format != BankTextFormat::Html;
    // Styles are counted by depth, so text inside two nested bold elements stays bold until both
    // close. The counts stop at 0, which keeps a stray closing tag from cancelling the next
    // opening one. The script is a value, not a depth, so closing a script element returns to
    // normal.
    int bold = 0, italic = 0, underline = 0, script = 0, hidden = 0;
    // The break at a paragraph or block edge waits for the next character shown. Thus
    // "<p>a</p><p>b</p>" gives a, one break and b, although two tags ask for a break between them,
    // and the last closing tag adds nothing. An explicit break takes the place of a waiting one.
    bool pendingBreak = false;
    const auto add = [&](char32_t c) {
        if (hidden > 0) return;
        if (c == kBreak) {
            pendingBreak = false;
            out.glyphs.push_back({kBreak});
            return;
        }
        if (pendingBreak && !out.glyphs.empty()) out.glyphs.push_back({kBreak});
        pendingBreak = false;
        out.glyphs.push_back({c, bold > 0, italic > 0, underline > 0, script});
    };
    const std::u32string cps = utf8ToCodePoints(text);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        // A "<" opens a tag only before a letter, "/" or "!", so "x < 5" and "x<5" remain text.
        // Code points above ASCII are replaced by 0 because isalpha is defined only for the values
        // of unsigned char and EOF.
        if (html && c == U'<' && i + 1 < cps.size() &&
            (std::isalpha(static_cast<int>(cps[i + 1] < 128 ? cps[i + 1] : 0)) || cps[i + 1] == U'/' ||
             cps[i + 1] == U'!')) {
            std::size_t end = i + 1;
            while (end < cps.size() && cps[end] != U'>')
                ++end;
            // With no ">" to come, the "<" is text, and reading goes on with the character right
            // after it.
            if (end == cps.size()) {
                add(c);
                continue;
            }
            std::string tag;
            for (std::size_t k = i + 1; k < end; ++k)
                appendUtf8(tag, cps[k]);
            // Leaves the index on ">", which the loop's own increment then steps over.
            i = end;
            if (tag.rfind("!--", 0) == 0) continue; // a comment (closed at its first ">")
            const bool closing = !tag.empty() && tag[0] == '/';
            // The name ends at a blank, a slash or a line end, so "br/" gives "br" and "/p" gives
            // "p". Without such a character the length runs to the end of the tag.
            std::string name = lower(tag.substr(
                closing ? 1 : 0, tag.find_first_of(" /\t\n", closing ? 1 : 0) - (closing ? 1 : 0)));
            const int step = closing ? -1 : 1;
            if (name == "b" || name == "strong") {
                bold = std::max(0, bold + step);
            } else if (name == "i" || name == "em") {
                italic = std::max(0, italic + step);
            } else if (name == "u" || name == "ins") {
                underline = std::max(0, underline + step);
            } else if (name == "sub" || name == "sup") {
                script = closing ? 0 : (name == "sub" ? 1 : 2);
            } else if (name == "br") {
                add(kBreak);
            } else if (name == "p") {
                if (!out.glyphs.empty()) pendingBreak = true;
            } else if (name == "img") {
                const std::string src = attributeOf(tag, "src");
                if (!src.empty()) out.images.push_back(pictureName(src));
            } else if (kHiddenTags.count(name)) {
                // While this count is above 0, add drops the characters it is given, so a script
                // or style sheet does not end up in the question.
                hidden = std::max(0, hidden + step);
                out.removedTags.insert(name);
            } else if (!name.empty()) {
                // Only the tag is dropped here; the text inside the element stays, and the name is
                // kept so that the loss can be reported.
                out.removedTags.insert(name);
                if (kBlockTags.count(name) && !out.glyphs.empty()) pendingBreak = true;
            }
            continue;
        }
        if (html && c == U'&') {
            // The search stops at a blank or after ten characters, so the ampersand in "Q & A"
            // stays an ordinary character. A name can therefore have up to nine characters.
            std::size_t end = i + 1;
            while (end < cps.size() && end - i < 10 && cps[end] != U';' && cps[end] != U' ')
                ++end;
            if (end < cps.size() && cps[end] == U';') {
                std::string name;
                for (std::size_t k = i + 1; k < end; ++k)
                    appendUtf8(name, cps[k]);
                char32_t decoded = 0;
                bool known = false;
                if (!name.empty() && name[0] == '#') {
                    // "&#8212;" is read as decimal and "&#x2014;" as hexadecimal, and both give
                    // the long dash. Digits that cannot be read make stoul throw; known then stays
                    // false and the ampersand is kept as text.
                    try {
                        decoded = static_cast<char32_t>(name.size() > 1 && (name[1] == 'x' || name[1] == 'X')
                                                            ? std::stoul(name.substr(2), nullptr, 16)
                                                            : std::stoul(name.substr(1)));
                        known = true;
                    } catch (...) {
                    }
                } else {
                    for (const Entity& e : kEntities)
                        if (e.name == name) {
                            decoded = e.c;
                            known = true;
                        }
                }
                if (known) {
                    // A code of 0 adds nothing, yet the entity is still skipped as a whole.
                    if (decoded != 0) add(decoded == U'\u00A0' ? U' ' : decoded);
                    i = end;
                    continue;
                }
            }
        }
        // Dropping the carriage return makes a Windows line end count as one line end.
        if (c == U'\r') continue;
        if (c == U'\n') {
            if (keepLines)
                add(kBreak);
            else
                add(U' ');
            continue;
        }
        add(c == U'\t' || c == U'\u00A0' ? U' ' : c);
    }
    // Blanks: HTML folds runs of them; no text starts or ends with a blank or a break.
    std::vector<Glyph> folded;
    // This runs for plain formats too. A blank is refused at the start and after a blank or break,
    // and a break removes the blank before it: a, two blanks, break, blank, b becomes a, break, b.
    for (const Glyph& g : out.glyphs) {
        const bool blank = g.c == U' ';
        if (blank && (folded.empty() || folded.back().c == U' ' || folded.back().c == kBreak)) continue;
        if (g.c == kBreak && !folded.empty() && folded.back().c == U' ') folded.pop_back();
        folded.push_back(g);
    }
    while (!folded.empty() && (folded.back().c == U' ' || folded.back().c == kBreak))
        folded.pop_back();
    // Only breaks can stand at the front, because the loop above refuses a leading blank. It also
    // refuses a blank after a break, so removing these breaks uncovers none.
    std::size_t first = 0;
    while (first < folded.size() && folded[first].c == kBreak)
        ++first;
    out.glyphs.assign(folded.begin() + static_cast<std::ptrdiff_t>(first), folded.end());
    return out;
}

// ---------------------------------------------------------------------------------------------
// Characters → the test source.

/// What one question gives up on the way, said once each.
class Losses {
  public:
    // The whole message is the key, so messages that name different pictures are both kept. The
    // order of first mention is preserved and carries over into the plan's list.
    void add(std::string what) {
        if (std::find(m_list.begin(), m_list.end(), what) == m_list.end()) m_list.push_back(std::move(what));
    }
    const std::vector<std::string>& list() const { return m_list; }

  private:
    std::vector<std::string> m_list;
};

// Tries the conversion on this character alone, so the result depends on whether the text is
// markup or plain.
bool encodable(char32_t c, TextKind kind) {
    std::string utf8;
    appendUtf8(utf8, c);
    return convertSourceText(utf8, kind).ok;
}

/// The typesetter's own markup characters met as text: what shows them.
std::string markupCharacter(char32_t c, Losses& losses) {
    switch (c) {
    case U'[':
        return "[[";
    case U']':
        return "]]";
    case U'{': // escaped, they are drawn from the symbol font, which has them
    case U'}':
    case U'#':
    case U'~':
    case U'_':
        return std::string("`") + static_cast<char>(c);
    case U'&':
        return "&amp;";
    case U'`':
        losses.add("знак ` (гравіс) записано як апостроф ’");
        return "’";
    case U'¶':
    case U'¤':
    case U'™':
    case U'‹':
        losses.add("знак «" +
                   std::string(c == U'¶'   ? "¶"
                               : c == U'¤' ? "¤"
                               : c == U'™' ? "™"
                                           : "‹") +
                   "» — позначка розмітки програми, його пропущено");
        return {};
    case U'ў':
    case U'џ':
    case U'Ў':
    case U'ќ': {
        losses.add("літери ў, џ, Ў, ќ програма бере за позначки розмітки: записано у, ц, У, к");
        return c == U'ў' ? "у" : c == U'џ' ? "ц" : c == U'Ў' ? "У" : "к";
    }
    // Reached only if isMarkupCharacter accepts a character that has no case above. Such a
    // character would disappear without a message, so the two lists must be changed together.
    default:
        return {};
    }
}

// Decides in markupOf which characters go through markupCharacter. The dollar sign is absent
// because its treatment depends on the character after it.
bool isMarkupCharacter(char32_t c) {
    return std::u32string_view(U"[]{}#~_&`¶¤™‹ўџЎќ").find(c) != std::u32string_view::npos;
}

/// A text drawn by the typesetter: styles as its markers, sub- and superscripts, line breaks.
std::string markupOf(const ParsedText& p, Losses& losses) {
    std::string out;
    // The brackets work as a pair in either direction: lowered text is opened by "[" and closed by
    // "]", raised text the other way round. H with a lowered 2 and O gives "H[2]O", and x with a
    // raised 2 gives "x]2[".
    int script = 0;
    bool wordStart = true;
    for (std::size_t i = 0; i < p.glyphs.size(); ++i) {
        const Glyph& g = p.glyphs[i];
        if (g.c == kBreak || g.c == U' ') {
            // A script is closed before a blank or break and opened again by the next character
            // that has it, so lowered "a b" is written "[a] [b]".
            if (script != 0) out += script == 1 ? "]" : "[";
            script = 0;
            out += g.c == kBreak ? "&br;" : " ";
            wordStart = true;
            continue;
        }
        if (g.script != script) {
            if (script != 0) out += script == 1 ? "]" : "[";
            if (g.script != 0) out += g.script == 1 ? "[" : "]";
            script = g.script;
        }
        // Bold "ab cd" becomes "&b;ab &b;cd". A change of style inside a word also writes the
        // markers of the new style.
        if (wordStart || (i > 0 && (p.glyphs[i - 1].bold != g.bold || p.glyphs[i - 1].italic != g.italic ||
                                    p.glyphs[i - 1].underline != g.underline))) {
            // A style marker holds for one word: each word gets its own.
            if (g.bold) out += "&b;";
            if (g.italic) out += "&i;";
            if (g.underline) out += "&u;";
        }
        wordStart = false;
        if (isMarkupCharacter(g.c)) {
            out += markupCharacter(g.c, losses);
        } else if (g.c == U'$') {
            // "$_" shows a dollar and a space; any other "$" makes the whole text twice as high.
            const bool spaceNext = i + 1 < p.glyphs.size() && p.glyphs[i + 1].c == U' ';
            if (spaceNext) {
                out += "$_";
                // The pair "$_" already shows the blank, so the blank itself is skipped and what
                // follows counts as a new word, with its own style markers.
                ++i;
                wordStart = true;
            } else {
                losses.add("знак $ подвоює висоту рядка тексту");
                out += "$";
            }
        } else if (g.c == U'\u0301' || encodable(g.c, TextKind::Markup)) {
            appendUtf8(out, g.c);
        } else {
            losses.add("символ " + describeCharacter(g.c) +
                       " не можна записати в тест (cp1251): записано «?»");
            out += "?";
        }
    }
    // A script that lasts to the end of the text is closed here, because callers append more text,
    // such as the gap sign and the words after it.
    if (script != 0) out += script == 1 ? "]" : "[";
    return out;
}

/// A plain text (an accepted answer, a gap option): no markup, one line.
std::string plainOf(const ParsedText& p, Losses& losses) {
    std::string out;
    // Only the characters are used; style and script are ignored, so x with a raised 2 becomes
    // "x2".
    for (const Glyph& g : p.glyphs) {
        const char32_t c = g.c == kBreak ? U' ' : g.c;
        if (encodable(c, TextKind::Plain)) {
            appendUtf8(out, c);
        } else {
            losses.add("символ " + describeCharacter(c) + " не можна записати в тест (cp1251): записано «?»");
            out += "?";
        }
    }
    return out;
}

// Looks only for the opening marks of formulas. A single "$" does not count, since it is also an
// ordinary currency sign.
bool hasLatex(const std::string& text) {
    return text.find("$$") != std::string::npos || text.find("\\(") != std::string::npos ||
           text.find("\\[") != std::string::npos;
}

// ---------------------------------------------------------------------------------------------
// Questions → sections of the source.

/// What stands between a gap and the text after it: nothing before punctuation, else a blank.
std::string joining(const std::string& after) {
    if (after.empty()) return {};
    return std::string_view(",.;:!?)»").find(after.front()) != std::string_view::npos ? "" : " ";
}

/// The source of one task and the files it names.
struct Fragment {
    std::string text;
    // The key is the relative path written in the attachment line of the section, and the value is
    // the content of the picture.
    std::map<std::string, std::string> files;
    double points = 1;
};

// Serves one question and one call of write, since the section grows in a member. The question and
// the losses are held by reference and must outlive the object. The method for each kind makes its
// checks before it calls head, so a refused question has no section begun.
class QuestionWriter {
  public:
    QuestionWriter(const BankQuestion& q, int number, Losses& losses)
        : m_q(q), m_number(number), m_losses(losses) {}

    /// The section, or nothing when the question cannot become a task (said in the losses).
    std::optional<Fragment> write();

  private:
    ParsedText parsed(const std::string& text, std::optional<BankTextFormat> format = std::nullopt) {
        if (hasLatex(text)) m_losses.add("формули TeX залишено текстом");
        // An answer may have a format of its own; without one it takes the format of the question.
        const BankTextFormat f = format.value_or(m_q.format);
        if (f == BankTextFormat::Markdown) m_losses.add("розмітку Markdown не перетворено");
        ParsedText p = parseText(text, f);
        // Tags are gathered over all the texts of the question and reported once by removedTags,
        // instead of once per text.
        for (const std::string& tag : p.removedTags)
            m_removed.insert(tag);
        return p;
    }
    std::string markup(const std::string& text, std::optional<BankTextFormat> format = std::nullopt) {
        ParsedText p = parsed(text, format);
        if (!p.images.empty()) m_losses.add("малюнок у тексті варіанта не переноситься");
        return markupOf(p, m_losses);
    }
    std::string plain(const std::string& text, std::optional<BankTextFormat> format = std::nullopt) {
        ParsedText p = parsed(text, format);
        if (!p.images.empty()) m_losses.add("малюнок у відповіді не переноситься");
        return plainOf(p, m_losses);
    }
    /// The question text; its first picture becomes the attachment.
    std::string question(const std::string& before, const std::string& after = {}) {
        ParsedText p = parsed(before);
        std::string text = markupOf(p, m_losses);
        // A question with a missing word that is not written as a completion task shows the gap as
        // a sign: "The capital is" followed by "." becomes "The capital is ….".
        if (m_q.missingWord)
            text += (text.empty() ? "" : " ") + std::string(kGapInText) + joining(after) +
                    markupOf(parsed(after), m_losses);
        pictures(p.images);
        // A question may consist of a picture alone, in which case its title serves as the text.
        if (text.empty() && !m_q.title.empty())
            text = markupOf(parseText(m_q.title, BankTextFormat::Plain), m_losses);
        return text;
    }
    void pictures(const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            // A picture must be in the bank, find the attachment place free and have an accepted
            // extension, in that order. One that fails does not take the place, so a later picture
            // can still become the attachment.
            const auto file = std::find_if(m_q.files.begin(), m_q.files.end(),
                                           [&](const BankFile& f) { return f.name == names[i]; });
            if (file == m_q.files.end()) {
                m_losses.add("малюнка «" + names[i] + "» немає в банку");
                continue;
            }
            if (!m_attachment.empty()) {
                m_losses.add("завдання має один додаток: малюнок «" + names[i] + "» не перенесено");
                continue;
            }
            // A name without a dot gives an empty extension, which the next test refuses.
            const std::string ext = lower(names[i].substr(
                names[i].rfind('.') == std::string::npos ? names[i].size() : names[i].rfind('.')));
            if (ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".bmp") {
                m_losses.add("малюнок «" + names[i] + "» не PNG, JPEG чи BMP: не перенесено");
                continue;
            }
            // The path is built from the question number, not from the picture's own name, so two
            // questions that each have a "map.png" do not collide. The picture of question 12
            // becomes "bank/12.png".
            m_attachment = "bank/" + std::to_string(m_number) + ext;
            m_files[m_attachment] = file->bytes;
        }
    }
    // The source takes one key per line, so a value must not contain a line end. markupOf writes
    // breaks as "&br;" and plainOf as blanks.
    void line(const std::string& key, const std::string& value) { m_out += key + ": " + value + "\n"; }
    // The question text has to be built before this runs, because that step may set the
    // attachment. Callers pass it as an argument, so it is evaluated before the body starts.
    void head(const char* section, const std::string& question) {
        m_out += std::string("[") + section + "]\n";
        line("question", question);
        if (!m_attachment.empty()) line("attachment", m_attachment);
    }
    bool choice(bool single);
    bool trueFalse();
    bool entry(const std::vector<std::string>& accepted);
    bool shortAnswer();
    bool numerical();
    bool matching();
    bool completion();
    void removedTags() {
        if (m_removed.empty()) return;
        std::string names;
        for (const std::string& t : m_removed)
            names += (names.empty() ? "" : ", ") + t;
        m_losses.add("теги HTML без розмітки в програмі вилучено: " + names);
    }

    const BankQuestion& m_q;
    int m_number;
    Losses& m_losses;
    std::set<std::string> m_removed;
    // Empty until pictures accepts a file; once set, it is not replaced.
    std::string m_attachment;
    std::map<std::string, std::string> m_files;
    std::string m_out;
};

bool QuestionWriter::choice(bool single) {
    const std::vector<BankAnswer>& answers = m_q.answers;
    if (answers.empty()) {
        m_losses.add("питання без варіантів пропущено");
        return false;
    }
    if (static_cast<int>(answers.size()) > kMaxChoiceOptions) {
        m_losses.add("варіантів " + std::to_string(answers.size()) +
                     ", а завдання з вибором вміщує 7: пропущено");
        return false;
    }
    // The highest fraction marks the right option of a single choice, while the number of positive
    // ones decides whether there is a right answer at all.
    double best = 0;
    int rights = 0;
    for (const BankAnswer& a : answers) {
        best = std::max(best, a.fraction);
        rights += a.fraction > 0;
    }
    if (rights == 0) {
        m_losses.add("питання без правильної відповіді пропущено");
        return false;
    }
    // Rounding to two decimals makes 33.33333 and 33.33 the same share, so thirds written with
    // different precision do not count as unequal.
    std::set<double> shares;
    for (const BankAnswer& a : answers)
        if (a.fraction > 0) shares.insert(std::round(a.fraction * 100) / 100);
    if (single && rights > 1)
        m_losses.add("часткові бали варіантів не відтворюються: правильним записано варіант із найбільшим");
    if (!single && shares.size() > 1)
        m_losses.add("частки балів правильних варіантів різні, а в програмі кожен важить однаково");
    head(single ? "single" : "multiple", question(m_q.text, m_q.textAfter));
    bool bestTaken = false;
    for (const BankAnswer& a : answers) {
        // With fractions 50, 100 and 0 a single choice writes wrong, right, wrong. If two options
        // share the highest fraction, only the first is right. The exact comparison holds because
        // best was copied from one of these fractions.
        const bool right = single ? (a.fraction == best && !bestTaken) : a.fraction > 0;
        bestTaken = bestTaken || (single && right);
        line(right ? "right" : "wrong", markup(a.text, a.format));
    }
    return true;
}

bool QuestionWriter::trueFalse() {
    head("single", question(m_q.text, m_q.textAfter));
    line(m_q.trueAnswer ? "right" : "wrong", kTrue);
    line(m_q.trueAnswer ? "wrong" : "right", kFalse);
    return true;
}

/// A direct-entry task of one field accepting the given answers.
bool QuestionWriter::entry(const std::vector<std::string>& accepted) {
    std::vector<std::string> answers;
    for (const std::string& a : accepted) {
        if (a.empty() || std::find(answers.begin(), answers.end(), a) != answers.end()) continue;
        // Characters are counted, not bytes, since a Cyrillic letter takes two bytes in UTF-8.
        if (characterCount(a) > kEntryFieldChars) {
            m_losses.add("відповідь «" + a +
                         "» довша за 26 символів (учень не зможе її ввести): не перенесено");
            continue;
        }
        if (a.find('_') != std::string::npos) m_losses.add("«_» у відповіді програма читає як пробіл");
        // Tested only when another usable answer turns up, so a question that fills the limit
        // exactly is carried over without a message.
        if (static_cast<int>(answers.size()) == kMaxAcceptedAnswers) {
            m_losses.add("програма порівнює лише 10 відповідей: решту не перенесено");
            break;
        }
        answers.push_back(a);
    }
    if (answers.empty()) {
        m_losses.add("питання без відповіді, яку можна ввести, пропущено");
        return false;
    }
    head("entry", question(m_q.text, m_q.textAfter));
    line("field", kAnswerCaption);
    for (const std::string& a : answers)
        line("answer", a);
    return true;
}

/// The forms of an answer a pupil may type when letter case does not count: as written, all
/// small, and with a capital first letter.
std::vector<std::string> caseForms(const std::string& utf8) {
    // The offsets follow the Unicode layout: А to Я lie 32 below their small letters, while Ѐ to Џ
    // lie 80 below, so І at 1030 becomes і at 1110. Ґ stands outside both ranges and is handled by
    // name.
    std::u32string small = utf8ToCodePoints(utf8), capital;
    for (char32_t& c : small) {
        if ((c >= U'A' && c <= U'Z') || (c >= U'А' && c <= U'Я'))
            c += 32;
        else if (c >= U'Ѐ' && c <= U'Џ')
            c += 80;
        else if (c == U'Ґ')
            c = U'ґ';
    }
    capital = small;
    if (!capital.empty()) {
        char32_t& c = capital[0];
        if ((c >= U'a' && c <= U'z') || (c >= U'а' && c <= U'я'))
            c -= 32;
        else if (c >= U'ѐ' && c <= U'џ')
            c -= 80;
        else if (c == U'ґ')
            c = U'Ґ';
    }
    // For "КИЇВ" the list is "КИЇВ", "київ" and "Київ". An answer already in small letters appears
    // twice; the caller drops the repeat.
    std::vector<std::string> out = {utf8};
    for (const std::u32string& form : {small, capital}) {
        std::string text;
        for (char32_t c : form)
            appendUtf8(text, c);
        out.push_back(text);
    }
    return out;
}

bool QuestionWriter::shortAnswer() {
    std::vector<std::string> written, forms;
    for (const BankAnswer& a : m_q.answers) {
        // Wrong answers are passed over without a message, while one with partial credit is
        // reported before it is left out.
        if (a.fraction <= 0) continue; // a wrong answer the platform answers with feedback
        if (a.fraction < kFullFraction) {
            m_losses.add("відповідь із частковим балом не переноситься");
            continue;
        }
        const std::string text = plain(a.text, a.format);
        if (text.find('*') != std::string::npos) {
            m_losses.add("відповідь із шаблоном «*» не переноситься");
            continue;
        }
        written.push_back(text);
    }
    // The answers as written come first, and the case forms only fill the places left, so a
    // variant cannot push out an answer from the bank.
    forms = written;
    if (!m_q.caseSensitive)
        for (const std::string& w : written)
            for (const std::string& f : caseForms(w))
                if (static_cast<int>(forms.size()) < kMaxAcceptedAnswers &&
                    std::find(forms.begin(), forms.end(), f) == forms.end())
                    forms.push_back(f);
    return entry(forms);
}

bool QuestionWriter::numerical() {
    std::vector<std::string> accepted;
    for (const BankAnswer& a : m_q.answers) {
        if (a.fraction <= 0) continue;
        // One right answer with a tolerance or range refuses the whole question, whereas an answer
        // with partial credit is only left out. A tolerance of 0 counts as an exact value.
        if ((a.tolerance && *a.tolerance != 0) || a.rangeTo) {
            m_losses.add("числова відповідь із допуском не переноситься: пропущено");
            return false;
        }
        if (a.fraction < kFullFraction) {
            m_losses.add("відповідь із частковим балом не переноситься");
            continue;
        }
        std::string value = a.text;
        accepted.push_back(value);
        // Either decimal mark may be typed.
        for (char& c : value)
            c = c == '.' ? ',' : c == ',' ? '.' : c;
        accepted.push_back(value);
    }
    return entry(accepted);
}

bool QuestionWriter::matching() {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> extras;
    for (const BankAnswer& a : m_q.answers) {
        const std::string left = markup(a.text, a.format), right = markup(a.match, a.format);
        // An answer without a right side gives nothing to match and is skipped. A right side
        // without a left one is an extra choice that belongs to no item.
        if (right.empty()) continue;
        if (left.empty())
            extras.push_back(right);
        else
            pairs.emplace_back(left, right);
    }
    if (pairs.empty()) {
        m_losses.add("відповідність без пар пропущено");
        return false;
    }
    if (static_cast<int>(pairs.size()) > kMaxChoiceOptions) {
        m_losses.add("пар " + std::to_string(pairs.size()) + ", а завдання вміщує 7: пропущено");
        return false;
    }
    // The first extra is the one written below; the message tells that the others are left out.
    if (extras.size() > 1) m_losses.add("зайве значення можна лише одне: решту не перенесено");
    head("matching", question(m_q.text));
    for (const auto& [left, right] : pairs) {
        line("item", left);
        line("match", right);
    }
    if (!extras.empty()) line("extra", extras.front());
    return true;
}

/// A missing word with one right option: a completion task whose gap offers the options.
bool QuestionWriter::completion() {
    std::vector<std::string> options;
    int right = -1;
    double best = 0;
    for (const BankAnswer& a : m_q.answers)
        best = std::max(best, a.fraction);
    for (const BankAnswer& a : m_q.answers) {
        std::string option = plain(a.text, a.format);
        // The gap line separates its options with "|" and marks the right one with a leading "*",
        // so neither may come from the text of an option.
        if (option.find('|') != std::string::npos) {
            m_losses.add("«|» у варіанті пропуску записано як «/»");
            std::replace(option.begin(), option.end(), '|', '/');
        }
        while (!option.empty() && option.front() == '*') {
            m_losses.add("«*» на початку варіанта пропуску не записується");
            option.erase(0, 1);
        }
        if (option.empty()) continue;
        // The index is taken before the option is appended, so it matches the place in the list,
        // where options left empty are not counted. The first option with the highest fraction
        // wins.
        if (a.fraction == best && right < 0) right = static_cast<int>(options.size());
        options.push_back(option);
    }
    if (static_cast<int>(options.size()) > kMaxGapOptions) {
        m_losses.add("варіантів пропуску " + std::to_string(options.size()) +
                     ", а пропуск пропонує 12: пропущено");
        return false;
    }
    ParsedText before = parsed(m_q.text);
    // Comes before the attachment line is written below, which needs the picture already chosen.
    pictures(before.images);
    const std::string text = markupOf(before, m_losses) + " &gap;" + joining(m_q.textAfter) +
                             markupOf(parsed(m_q.textAfter), m_losses);
    m_out += "[completion]\n";
    line("question", kGapInstruction);
    if (!m_attachment.empty()) line("attachment", m_attachment);
    line("text", text);
    std::string gap;
    for (std::size_t i = 0; i < options.size(); ++i) {
        std::string shown = options[i];
        std::replace(shown.begin(), shown.end(), ' ', '_'); // one option, shown with its spaces
        // With "New York" as the right option and "Rome" as the other, the line reads "*New_York |
        // Rome".
        gap += (i ? " | " : "") + std::string(static_cast<int>(i) == right ? "*" : "") + shown;
    }
    line("gap", gap);
    return true;
}

std::optional<Fragment> QuestionWriter::write() {
    // Losses noted when the bank was read go first, ahead of those found during conversion.
    for (const std::string& l : m_q.losses)
        m_losses.add(l);
    bool ok = false;
    switch (m_q.kind) {
    case BankKind::MultipleChoice: {
        const int rights = static_cast<int>(std::count_if(
            m_q.answers.begin(), m_q.answers.end(), [](const BankAnswer& a) { return a.fraction > 0; }));
        // When the bank does not say whether one or several answers are allowed, exactly one
        // answer with a positive fraction makes it a single choice.
        const bool single = m_q.singleAnswer.value_or(rights == 1);
        // A gap with several right answers cannot become a completion task here and is written as
        // a multiple choice instead.
        ok = m_q.missingWord && single ? completion() : choice(single);
        break;
    }
    case BankKind::TrueFalse:
        ok = trueFalse();
        break;
    case BankKind::ShortAnswer:
        ok = shortAnswer();
        break;
    case BankKind::Numerical:
        ok = numerical();
        break;
    case BankKind::Matching:
        ok = matching();
        break;
    case BankKind::Essay:
        m_losses.add("есе (відповідь довільним текстом) не переноситься: пропущено");
        break;
    case BankKind::Description:
        m_losses.add("опис без запитання не переноситься: пропущено");
        break;
    case BankKind::Other:
        m_losses.add("тип питання «" + m_q.typeName + "» не переноситься: пропущено");
        break;
    }
    // Called before the result is tested, so the tags are reported for a refused question as well.
    removedTags();
    if (!ok) return std::nullopt;
    return Fragment{m_out, m_files, m_q.points};
}

// ---------------------------------------------------------------------------------------------
// Categories → tests.

struct Group {
    // The full path identifies the group, so categories of the same name under different parents
    // stay apart. The last element gives the test its title.
    std::vector<std::string> path;
    // Points into the questions of the bank passed to planImport, so it is valid only during that
    // call; the plan takes copies.
    std::vector<const BankQuestion*> questions;
};

} // namespace

// Makes a folder name that Windows accepts and cp1251 can hold; characters that do not fit become
// "_". The limit counts characters, not UTF-8 bytes.
std::string folderNameFor(const std::string& utf8, std::size_t limit) {
    std::u32string name;
    for (char32_t c : utf8ToCodePoints(utf8)) {
        const bool bad = c < 0x20 ||
                         std::u32string_view(U"\\/:*?\"<>|").find(c) != std::u32string_view::npos ||
                         unicodeToCp1251(c) < 0;
        name += bad ? U'_' : c;
    }
    // The program lists no folder whose name starts with ".".
    for (char32_t& c : name) {
        if (c != U'.') break;
        c = U'_';
    }
    if (name.size() > limit) name.resize(limit);
    // Trimming has to follow the cut, which can expose a new last character: "Unit 1. Maps" cut to
    // 7 is "Unit 1.", and then "Unit 1". Windows does not keep a blank or dot at the end of a
    // name.
    while (!name.empty() && (name.back() == U' ' || name.back() == U'.'))
        name.pop_back();
    std::string out;
    for (char32_t c : name)
        appendUtf8(out, c);
    return out.empty() ? "Тест" : out;
}

// Problems met while reading are listed at once and counted among the questions. Then each
// category is converted, checked and divided in turn, and the list is put in line order at the
// end. A category from which no question survives gives no test.
ImportPlan planImport(const BankRead& bank, const std::string& bankName) {
    ImportPlan plan;
    plan.questions = static_cast<int>(bank.questions.size() + bank.problems.size());
    for (const auto& [line, message] : bank.problems)
        plan.listed.push_back({line, {}, message + ": питання пропущено"});

    // Questions by category, in the order the categories first appear.
    std::vector<Group> groups;
    for (const BankQuestion& q : bank.questions) {
        const auto it =
            std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.path == q.category; });
        if (it == groups.end())
            groups.push_back({q.category, {&q}});
        else
            it->questions.push_back(&q);
    }

    std::set<std::string> folders;
    int number = 0;
    for (const Group& g : groups) {
        std::vector<Fragment> fragments;
        std::vector<const BankQuestion*> kept;
        for (const BankQuestion* q : g.questions) {
            Losses losses;
            // The number rises for refused questions too and runs on across categories, which
            // keeps the picture paths built from it distinct in the whole plan.
            std::optional<Fragment> f = QuestionWriter(*q, ++number, losses).write();
            // The section must be a task the source takes as it stands.
            if (f) {
                // The one-line title only completes the section so that it can be parsed alone;
                // the real title is written later.
                const SourceParse p = parseTestSource("title: T\n" + f->text);
                for (const SourceError& e : p.errors)
                    losses.add(e.message + ": пропущено");
                if (!p.source) f.reset();
            }
            for (const std::string& l : losses.list())
                plan.listed.push_back({q->line, q->title, l});
            if (!f) continue;
            fragments.push_back(std::move(*f));
            // Runs parallel to the fragments, so that one index gives both a section and the
            // question it came from.
            kept.push_back(q);
        }
        if (fragments.empty()) continue;

        const std::string leaf = g.path.empty() ? bankName : g.path.back();
        // A bank without categories goes straight into the target folder, and its test has an
        // empty folder name. If it has to be divided, each part gets a folder after all.
        const bool intoTarget = !bank.hasCategories && groups.size() == 1;
        // Division rounded up: one question more than a test holds makes two parts.
        const int parts = static_cast<int>((fragments.size() + kQuestionsPerTest - 1) / kQuestionsPerTest);
        if (parts > 1)
            plan.notes.push_back("«" + leaf + "»: " + std::to_string(fragments.size()) +
                                 " питань, тест вміщує " + std::to_string(kQuestionsPerTest) +
                                 ", тож їх поділено на " + std::to_string(parts) + " частини");
        // Weights only when the bank gives its questions different points.
        const bool weighted = std::any_of(fragments.begin(), fragments.end(), [&](const Fragment& f) {
            return f.points != fragments.front().points;
        });
        for (int part = 0; part < parts; ++part) {
            ImportedTest test;
            const std::string suffix = parts > 1 ? " " + std::to_string(part + 1) : std::string();
            const std::string title = leaf + suffix;
            if (!(intoTarget && parts == 1)) {
                // The suffix is taken off the limit before the cut, so the part number survives:
                // for " 2" the name is cut to 23 characters and the suffix brings it to at most
                // 25.
                std::string base = folderNameFor(leaf, kTestNameChars - suffix.size()) + suffix;
                std::string name = base;
                // A name already used in this plan gets " (2)", then " (3)", until it is free, so
                // two categories with equal last names do not share a folder.
                for (int n = 2; folders.count(name); ++n)
                    name = base + " (" + std::to_string(n) + ")";
                folders.insert(name);
                test.folder = name;
            }
            Losses titleLosses;
            test.source = "title: " + markupOf(parseText(title, BankTextFormat::Plain), titleLosses) + "\n\n";
            int lineNo = 3;
            const std::size_t from = static_cast<std::size_t>(part) * kQuestionsPerTest;
            const std::size_t to = std::min(fragments.size(), from + kQuestionsPerTest);
            for (std::size_t i = from; i < to; ++i) {
                std::string text = fragments[i].text;
                if (weighted) {
                    const double points = fragments[i].points;
                    // Rounded to a whole number and kept in range: 0 points become weight 1. A
                    // weight that differs from the points is listed for the user.
                    const int weight = std::clamp(static_cast<int>(std::lround(points)), 1, kMaxWeight);
                    if (weight != points)
                        plan.listed.push_back({kept[i]->line, kept[i]->title,
                                               "бали питання записано вагою " + std::to_string(weight)});
                    // Inserted after the first line, which is the section header, so that the
                    // weight belongs to this section.
                    text.insert(text.find('\n') + 1, "weight: " + std::to_string(weight) + "\n");
                }
                // These three lists grow together, one entry per section, so a line of the
                // generated source can be traced back to its question in the bank.
                test.fragmentLines.push_back(lineNo);
                test.questionLines.push_back(kept[i]->line);
                test.questionTitles.push_back(kept[i]->title);
                test.source += text + "\n";
                lineNo += static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
                test.files.insert(fragments[i].files.begin(), fragments[i].files.end());
            }
            plan.tests.push_back(std::move(test));
        }
    }
    // A stable sort keeps the messages of one question in the order they were noted, since they
    // share the same line.
    std::stable_sort(plan.listed.begin(), plan.listed.end(),
                     [](const ImportItem& a, const ImportItem& b) { return a.line < b.line; });
    return plan;
}

} // namespace znannia::tool
