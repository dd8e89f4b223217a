#include "WindowTextCheck.h"

#include "content/typeset/TaskTextLayout.h"

#include <algorithm>
#include <array>

namespace znannia::tool {
namespace {

constexpr int kStartFontSize = 64; // the size the run starts fitting answer texts from
constexpr int kWindowWidth = 385 - 30 - 40; // the answer area less the windows' margins
/// The height of one window for 1..7 windows, as the run lays the windows out.
constexpr std::array<int, 8> kWindowHeight = {0, 250, 170, 140, 120, 103, 87, 75};

bool namesPicture(const std::string& text) {
    return isPictureFile(text);
}

} // namespace

int windowTextUnit(const std::string& cp1251, int windows) {
    const int n = std::clamp(windows, 1, 7);
    const PreparedText prepared = prepareTaskText(cp1251, nullptr);
    return fitTaskText(prepared, kWindowWidth, kWindowHeight[static_cast<std::size_t>(n)], kStartFontSize, false,
                       false)
        .unit;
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
        const std::vector<int>& lines = t < source.windowLines.size() ? source.windowLines[t] : std::vector<int>{};
        const int line = i < lines.size() ? lines[i] : source.taskLines[t];
        std::string message = "текст такий довгий, що всі вікна відповідей завдання будуть дрібні (розмір літер " +
                              std::to_string(*smallest);
        if (otherwise > *smallest) message += ", без нього був би " + std::to_string(otherwise);
        out.push_back({line, message + "); скоротіть його"});
    }
    return out;
}

} // namespace znannia::tool
