#pragma once
// The help window's text: 290 lines, each with the role that decides how it is emphasised (a
// title, a section heading, a menu name, a mode line, a bullet, ...). The text is a resource of
// its own (help/HelpText.txt): one line per line of the text, "role|text", the role empty for a
// plain line. Bullets are the first two characters of a line, letters drawn in "Webdings".
#include "platform/Rgb.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace znannia {

enum class HelpRole {
    Plain,
    Title,           // the system's name
    Product,         // the product's name in quotes
    Purpose,         // the purpose lines under it
    PurposeCheck,    // a purpose line with its check-mark bullet
    Heading,         // the five section headings
    Menu,            // "ТЕСТ", "УСТАНОВКИ", ...
    Condition,       // the working conditions "- сервер" to "- списки"
    Format,          // a task format's name with its bullet
    Warning,         // the format section's two-line warnings
    Step,            // "1-й крок:", "2-й крок:"
    Attention,       // the closing "УВАГА!" line
    Ok,              // the OK-button line
    OkItem,          // the bullets of its two items
    Card,            // the registration-card line
    Modes,           // "Режими роботи:"
    ModeHint,        // the five mode lines
    ModeTraining,
    ModeControlWork,
    ModeCredit,
    ModeMonitoring,
    MonitoringSign,  // the Monitoring sign under its line
    ColourWrong,     // the three colour lines
    ColourRight,
    ColourHinted,
    Legend,          // the underline legend
    Attachment,      // the line naming the attachment
    SignNote,        // the last line of the note on pressing the mode sign
    KeyGroup,        // "Клавіші зміни кольору:", ...
    TeacherKey,      // the Insert and End lines
    Footnote,        // "* -" footnotes
    ResultsTitle,    // "Результати     роботи:"
    ResultsBullet,   // its three bullets
    Lead,            // first lines of the result paragraphs
    Classroom,       // the bullet of the classroom paragraph
};

struct HelpLine {
    HelpRole role = HelpRole::Plain;
    std::string text; // UTF-8
};

struct HelpText {
    std::vector<HelpLine> lines;
    std::string error; // empty when the text was read
    explicit operator bool() const { return error.empty(); }
};

/// Reads the "role|text" lines; an unknown role or a line without "|" is an error naming it.
HelpText parseHelpText(std::string_view utf8);

/// How much of a line the emphasis covers.
enum class HelpSpan {
    None,         // the line keeps the box's font
    Line,         // the whole line
    First14,      // the first 14 characters bold and coloured (the size is the line's)
    BulletOnly,   // only the bullet
};

struct HelpBullet {
    int size = 10; // points
    Rgb colour;
};

/// The emphasis of a role: size in points, style, colour, and the bullet drawn in "Webdings".
struct HelpStyle {
    HelpSpan span = HelpSpan::None;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    const char* family = nullptr; // another family than the box's
    Rgb colour;
    std::optional<HelpBullet> bullet;
};

HelpStyle helpStyle(HelpRole role);

/// The five sections, in the order of the text.
enum class HelpSection { Menu, Formats, Work, HotKeys, Results };
inline constexpr int kHelpSections = 5;
inline constexpr int kHelpLines = 290;
inline constexpr int kHelpSizeSteps = 3; // 0..2

/// The line (0-based) of a section's heading.
int helpHeadingLine(HelpSection section);
/// The line a section jump brings into view: the heading near the top of the visible text at
/// this size step (the taller the window, the further down the line).
int helpJumpLine(HelpSection section, int sizeStep);

} // namespace znannia
