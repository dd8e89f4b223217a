/*
 * Turns the help resource into lines with roles, gives each role its emphasis and tells where a
 * section jump should land. parseHelpText matches the role before the first "|" against a table of
 * names; the window later passes each stored role to helpStyle, which builds the style from a few
 * small helpers. The jump lines don't come from the parsed text: they are fixed line numbers, so
 * adding or removing lines in the resource means updating them here.
 */
#include "HelpText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace znannia {

namespace {

// Names are matched exactly, case included, and some differ from the enumerator: "mode-control" is
// ModeControlWork and "colour-hint" is ColourHinted. The empty name makes "|text" a plain line. A
// new role needs an entry here and a case in helpStyle.
constexpr std::pair<std::string_view, HelpRole> kRoleNames[] = {
    {"", HelpRole::Plain},
    {"title", HelpRole::Title},
    {"product", HelpRole::Product},
    {"purpose", HelpRole::Purpose},
    {"purpose-check", HelpRole::PurposeCheck},
    {"heading", HelpRole::Heading},
    {"menu", HelpRole::Menu},
    {"condition", HelpRole::Condition},
    {"format", HelpRole::Format},
    {"warning", HelpRole::Warning},
    {"step", HelpRole::Step},
    {"attention", HelpRole::Attention},
    {"ok", HelpRole::Ok},
    {"ok-item", HelpRole::OkItem},
    {"card", HelpRole::Card},
    {"modes", HelpRole::Modes},
    {"mode-hint", HelpRole::ModeHint},
    {"mode-training", HelpRole::ModeTraining},
    {"mode-control", HelpRole::ModeControlWork},
    {"mode-credit", HelpRole::ModeCredit},
    {"mode-monitoring", HelpRole::ModeMonitoring},
    {"monitoring-sign", HelpRole::MonitoringSign},
    {"colour-wrong", HelpRole::ColourWrong},
    {"colour-right", HelpRole::ColourRight},
    {"colour-hint", HelpRole::ColourHinted},
    {"legend", HelpRole::Legend},
    {"attachment", HelpRole::Attachment},
    {"sign-note", HelpRole::SignNote},
    {"key-group", HelpRole::KeyGroup},
    {"teacher-key", HelpRole::TeacherKey},
    {"footnote", HelpRole::Footnote},
    {"results-title", HelpRole::ResultsTitle},
    {"results-bullet", HelpRole::ResultsBullet},
    {"lead", HelpRole::Lead},
    {"classroom", HelpRole::Classroom},
};

constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kPurple{128, 0, 128};
constexpr Rgb kWarningRed{192, 0, 0};
constexpr Rgb kPurposeBlue{0, 96, 255};
constexpr Rgb kTeal{0, 96, 96};
constexpr Rgb kMonitoringOrange{240, 120, 60};
constexpr Rgb kDarkGrey{64, 64, 64};

// Leaves family and bullet unset, so the caller adds them where a role needs them.
HelpStyle line(int size, Rgb colour, bool bold, bool italic = false, bool underline = false) {
    HelpStyle s;
    s.span = HelpSpan::Line;
    s.size = size;
    s.colour = colour;
    s.bold = bold;
    s.italic = italic;
    s.underline = underline;
    return s;
}

// The size is for the whole line, while bold and colour are for its first 14 characters only.
HelpStyle first14(int size, Rgb colour) {
    HelpStyle s;
    s.span = HelpSpan::First14;
    s.size = size;
    s.colour = colour;
    s.bold = true;
    return s;
}

// The size of the style itself stays 0; with this span only the bullet's own size and colour are
// used.
HelpStyle bullet(int size, Rgb colour) {
    HelpStyle s;
    s.span = HelpSpan::BulletOnly;
    s.bullet = HelpBullet{size, colour};
    return s;
}

// Works on a copy and keeps its span. That span must not be None, because the window skips such
// lines before it looks at the bullet.
HelpStyle withBullet(HelpStyle s, int size, Rgb colour) {
    s.bullet = HelpBullet{size, colour};
    return s;
}

// The jump lines of the sections by size step: the heading's line plus the lines the box shows
// at that height (at the largest step the formats section stops earlier, before its last lines).
constexpr std::array<int, kHelpSections> kHeadingLines = {6, 64, 116, 224, 252};
// Indexed by size step. These offsets depend on how many lines fit in the box, so they change
// together with the step height and text size in HelpWindow.cpp.
constexpr std::array<int, kHelpSizeSteps> kJumpOffsets = {13, 19, 25};
constexpr int kFormatsJumpOffsetAtLargest = 24;

} // namespace

HelpText parseHelpText(std::string_view utf8) {
    HelpText text;
    int number = 0;
    while (!utf8.empty()) {
        ++number;
        const std::size_t end = utf8.find('\n');
        std::string_view raw = utf8.substr(0, end);
        // Without a line feed the rest is the last line and the loop ends. A line feed at the very
        // end adds no extra line, but an empty line in the middle has no "|" and is an error; a
        // blank line is written as "|".
        utf8 = end == std::string_view::npos ? std::string_view() : utf8.substr(end + 1);
        // Accepts CRLF files too; otherwise the carriage return would end up in the line's text.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::size_t bar = raw.find('|');
        if (bar == std::string_view::npos) {
            // The number counts from 1, unlike the heading lines. Lines read before the error stay
            // in the result.
            text.error = "line " + std::to_string(number) + ": no \"|\" after the role";
            return text;
        }
        const std::string_view role = raw.substr(0, bar);
        const auto* found = std::find_if(std::begin(kRoleNames), std::end(kRoleNames),
                                         [&](const auto& r) { return r.first == role; });
        if (found == std::end(kRoleNames)) {
            text.error = "line " + std::to_string(number) + ": unknown role \"" + std::string(role) + "\"";
            return text;
        }
        // Only the first "|" separates, so "step|a|b" has the text "a|b". The copy lets the result
        // outlive the caller's buffer.
        text.lines.push_back(HelpLine{found->second, std::string(raw.substr(bar + 1))});
    }
    return text;
}

// Has no default label, so a compiler can warn about a role left out; the return after the switch
// serves values outside the enumeration.
HelpStyle helpStyle(HelpRole role) {
    switch (role) {
    case HelpRole::Plain:
        return {};
    case HelpRole::Title:
        return line(11, kNavy, true);
    case HelpRole::Product: {
        HelpStyle s = line(12, kMaroon, false);
        // Only the pointer is stored, so a family has to be a string that lives on, such as a
        // literal.
        s.family = "Comic Sans MS";
        return s;
    }
    case HelpRole::Purpose:
        return line(10, kPurposeBlue, true);
    case HelpRole::PurposeCheck:
        return withBullet(line(10, kPurposeBlue, true), 16, Rgb{0, 192, 0});
    case HelpRole::Heading:
        return line(11, kNavy, true, false, true);
    case HelpRole::Menu:
        return line(10, kBlue, true);
    case HelpRole::Condition:
        return line(11, kBlue, false, true);
    case HelpRole::Format:
        return withBullet(line(10, kBlue, true), 10, kBlue);
    case HelpRole::Warning:
        return line(10, kWarningRed, false, true);
    case HelpRole::Step:
        return first14(10, kGreen);
    case HelpRole::Attention:
        return first14(10, Rgb{255, 0, 64});
    case HelpRole::Ok:
        return line(10, kBlue, true);
    case HelpRole::OkItem:
        return bullet(10, kBlue);
    case HelpRole::Card:
        return line(10, kPurple, true);
    case HelpRole::Modes:
        return line(11, kMaroon, true);
    case HelpRole::ModeHint:
        return line(10, kGreen, true);
    case HelpRole::ModeTraining:
        return line(10, kTeal, true);
    case HelpRole::ModeControlWork:
        return line(10, kBlue, true);
    case HelpRole::ModeCredit:
        return line(10, Rgb{192, 0, 128}, true);
    case HelpRole::ModeMonitoring:
        return line(10, kMonitoringOrange, true);
    case HelpRole::MonitoringSign:
        return bullet(18, kMonitoringOrange);
    case HelpRole::ColourWrong:
        return withBullet(first14(10, kDarkGrey), 11, kRed);
    case HelpRole::ColourRight:
        return withBullet(first14(10, kDarkGrey), 11, Rgb{0, 208, 32});
    case HelpRole::ColourHinted:
        return withBullet(first14(10, kDarkGrey), 11, Rgb{0, 128, 255});
    case HelpRole::Legend:
        return first14(10, kTeal);
    case HelpRole::Attachment:
        return first14(10, kPurposeBlue);
    case HelpRole::SignNote:
        return first14(10, Rgb{144, 0, 96});
    case HelpRole::KeyGroup:
        return line(12, kBlue, false, true);
    case HelpRole::TeacherKey:
        return first14(10, kBlue);
    case HelpRole::Footnote:
        return line(9, kWarningRed, false, true);
    case HelpRole::ResultsTitle:
        return line(10, kMaroon, true);
    case HelpRole::ResultsBullet:
        return bullet(12, kBlue);
    case HelpRole::Lead:
        return first14(10, kBlue);
    case HelpRole::Classroom:
        return bullet(22, kMaroon);
    }
    return {};
}

int helpHeadingLine(HelpSection section) {
    // The enumerator's value is the index, so the table keeps the order of HelpSection. Work has
    // index 2 and gives 116, the 117th line of the resource.
    return kHeadingLines[static_cast<std::size_t>(section)];
}

int helpJumpLine(HelpSection section, int sizeStep) {
    // Steps out of range use the nearest end: -1 counts as 0 and 5 as 2.
    const int step = std::clamp(sizeStep, 0, kHelpSizeSteps - 1);
    const int offset = section == HelpSection::Formats && step == kHelpSizeSteps - 1
                           ? kFormatsJumpOffsetAtLargest
                           : kJumpOffsets[static_cast<std::size_t>(step)];
    return helpHeadingLine(section) + offset;
}

} // namespace znannia
