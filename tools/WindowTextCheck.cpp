#include "WindowTextCheck.h"

#include "SourceLimits.h"

#include <algorithm>
#include <array>

namespace znannia::tool {
namespace {

constexpr int kStartFontSize = 64;          // the size the run starts fitting answer texts from
constexpr int kWindowWidth = 385 - 30 - 40; // the answer area less the windows' margins
/// The height of one window for 1..7 windows, as the run lays the windows out.
constexpr std::array<int, 8> kWindowHeight = {0, 250, 170, 140, 120, 103, 87, 75};
constexpr char kBreakWord = -1; // a forced line break among the word lengths

/// The words of a text as the typesetter measures them: characters that show (an escape and its
/// sign one character, markers and script switches none), a forced line break as its own entry.
struct MeasuredText {
    std::vector<int> words; // characters per word; kBreakWord for a line break
    int lineFactor = 1;     // 2 when the text holds a fraction, a system or a "$" not before "_"
};

MeasuredText measured(const std::string& text) {
    MeasuredText m;
    int word = 0;
    const auto endWord = [&] {
        if (word > 0) m.words.push_back(word);
        word = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == ' ') {
            endWord();
        } else if (c == kLineBreakMark) {
            endWord();
            m.words.push_back(kBreakWord);
        } else if (c == '`') {
            ++word;
            ++i;
        } else if ((c == '[' || c == ']') && next == c) {
            ++word;
            ++i;
        } else if (c == '{' || c == '}') {
            m.lineFactor = 2;
        } else if (c == '$' && next != '_') {
            m.lineFactor = 2;
            ++word;
        } else if (std::string_view("[]~\xA4\xA2\x9F\xA1\x99\x9D").find(c) == std::string_view::npos) {
            ++word;
        }
    }
    endWord();
    return m;
}

/// The measuring rules at one font size: a word moves to a new line when it would end past the
/// right margin, and fails when it fits on no line; lines fail past the bottom.
bool fits(const MeasuredText& m, int fontSize, int width, int height) {
    const int u = fontSize - fontSize / 4;
    const int factor = m.lineFactor;
    const int step = 2 * factor * u;
    int y = factor == 1 ? u - u / 2 : (u - u / 3) * factor;
    const int bottom = height - 2 * factor * u;
    if (bottom < y) return false;
    int x = u;
    for (int w : m.words) {
        if (w == kBreakWord) {
            if (x == u) continue;
            x = u;
            y += step;
            if (y > bottom) return false;
            continue;
        }
        const int size = w * u;
        if (x + size > width - u) {
            if (2 * u + size > width) return false;
            x = u;
            y += step;
            if (y > bottom) return false;
        }
        x += size + u;
    }
    return true;
}

bool namesPicture(const std::string& text) {
    return isPictureFile(text);
}

} // namespace

int windowTextUnit(const std::string& cp1251, int windows) {
    const int n = std::clamp(windows, 1, kMaxChoiceOptions);
    const MeasuredText m = measured(cp1251);
    for (int f = kStartFontSize; f > 1; --f)
        if (fits(m, f, kWindowWidth, kWindowHeight[static_cast<std::size_t>(n)])) return f - f / 4;
    return 0;
}

std::vector<SourceError> crowdedWindowWarnings(const TestSource& source) {
    std::vector<SourceError> out;
    for (std::size_t t = 0; t < source.tasks.size(); ++t) {
        const ComposedTask& task = source.tasks[t];
        if (task.format == TaskFormat::Restoration || task.format == TaskFormat::Completion) continue;
        const std::vector<std::string>& texts = task.options;
        const int n = static_cast<int>(texts.size());
        std::vector<int> units;
        for (const std::string& text : texts)
            units.push_back(namesPicture(text) ? kStartFontSize : windowTextUnit(text, n));
        if (units.empty()) continue;
        const auto smallest = std::min_element(units.begin(), units.end());
        if (*smallest >= kTinyUnit) continue;
        const auto i = static_cast<std::size_t>(smallest - units.begin());
        std::vector<int> others = units;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        const int otherwise = others.empty() ? *smallest : *std::min_element(others.begin(), others.end());
        const std::vector<int>& lines =
            t < source.windowLines.size() ? source.windowLines[t] : std::vector<int>{};
        const int line = i < lines.size() ? lines[i] : source.taskLines[t];
        std::string message =
            "текст такий довгий, що всі вікна відповідей завдання будуть дрібні (розмір літер " +
            std::to_string(*smallest);
        if (otherwise > *smallest) message += ", без нього був би " + std::to_string(otherwise);
        out.push_back({line, message + "); скоротіть його"});
    }
    return out;
}

} // namespace znannia::tool
