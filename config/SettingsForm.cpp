/*
 * Holds a test's settings while they are edited, mostly as the text of grid cells, and turns them
 * back into a TestSettings. The constructor brings stored values into range, key and click methods
 * change the form's own members, and result() merges these into the copy taken at the start. Each
 * weight edit derives the weights and their sum again from the cells. Intervals and links depend
 * on each other: links can be set only after the intervals pass their check, and going back to
 * edit the intervals normally drops the links.
 */
#include "SettingsForm.h"

#include "platform/DataFile.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace znannia {
namespace {

constexpr char32_t kBackspace = 8;
constexpr int kLabelStepTenths = 16; // the label moves 1.6 pixels a minute
constexpr int kLabelOffset = 4;
constexpr int kLabelStopsAt = 80; // from 80 minutes on the label stays put
constexpr int kLabelLastLeft = 128;
constexpr int kMinutesPerDigit = 10;

// The setting of each check box, in the order of SettingsSwitch.
constexpr bool TestSettings::*kSwitchFields[] = {
    &TestSettings::showGrade,      &TestSettings::showPercent,      &TestSettings::personification,
    &TestSettings::delayAfterTask, &TestSettings::noFreeNavigation, &TestSettings::reviewInComposedOrder,
    &TestSettings::sorting,
};

bool isDigit(char32_t key) {
    return key >= '0' && key <= '9';
}

/// A digit appended (up to `limit` characters) or backspace; false when the key is refused.
bool editCell(std::string& cell, char32_t key, int limit) {
    if (key == kBackspace) {
        // Backspace in an empty cell counts as accepted and changes nothing.
        if (!cell.empty()) cell.pop_back();
        return true;
    }
    if (!isDigit(key) || static_cast<int>(cell.size()) >= limit) return false;
    cell += static_cast<char>(key);
    return true;
}

std::optional<int> cellNumber(const std::string& cell) {
    return parseWholeInt(cell);
}

} // namespace

// Dividing by 10.0 keeps the fraction until the rounding: 7 minutes give 11.2 + 4 = 15.2, and 45
// minutes give 72 + 4 = 76.
int timeLabelLeft(int minutes) {
    if (minutes >= kLabelStopsAt) return kLabelLastLeft;
    return nearest(minutes * kLabelStepTenths / 10.0 + kLabelOffset);
}

std::string timeLabelText(int minutes) {
    return std::to_string(minutes) + " хв.";
}

// The rows must cover tasks 1 to taskCount in order, without gaps or overlaps. For 10 tasks, 1-4
// and 5-10 pass; 1-4 and 6-10 fail at the gap, and 1-4 and 5-9 fail at the final comparison.
bool intervalsPass(const std::vector<std::array<std::string, 2>>& bounds, int taskCount) {
    if (bounds.empty()) return false;
    // Starting from 0 forces the first interval to begin at task 1.
    int previousLast = 0;
    for (const auto& row : bounds) {
        const auto first = cellNumber(row[0]);
        const auto last = cellNumber(row[1]);
        if (!first || !last) return false;
        // An interval holds two tasks or more; only a one-task test has the one-task interval.
        if (*first != previousLast + 1 || *first > *last || (*first == *last && taskCount > 1)) return false;
        previousLast = *last;
    }
    return previousLast == taskCount;
}

SettingsForm::SettingsForm(const TestSettings& settings, int taskCount, const std::vector<int>& defaultPoints,
                           int factoryPassword)
    : m_settings(settings), m_taskCount(std::clamp(taskCount, 0, kWeightSlots)),
      m_factoryPassword(factoryPassword) {
    // Held to kWeightSlots, n can index the weight arrays directly. Tasks count from 1, so slot 0
    // stays unused.
    const int n = m_taskCount;
    m_points.assign(static_cast<std::size_t>(n) + 1, 0);
    // A shorter list of default points leaves the remaining tasks at 0.
    for (int i = 1; i <= n && i < static_cast<int>(defaultPoints.size()); ++i)
        m_points[static_cast<std::size_t>(i)] = defaultPoints[static_cast<std::size_t>(i)];

    m_mode = settings.mode();
    m_timeLimit = kTimeLimitRange.clamp(settings.timeLimit);
    m_scaleText = std::to_string(kGradingScaleRange.holds(settings.gradingScale) ? settings.gradingScale
                                                                                 : kDefaultGradingScale);
    m_guessItem = guessItemOfCode(settings.guessProbability);

    bool weightsSet = false;
    // One weight other than 0 is enough for the stored weights to be shown instead of the default
    // points.
    for (int i = 1; i <= n; ++i)
        weightsSet = weightsSet || settings.weights[static_cast<std::size_t>(i)] != 0;
    m_weightCells.assign(static_cast<std::size_t>(n) + 1, std::string());
    if (weightsSet) {
        for (int i = 1; i <= n; ++i) {
            // A stored 0 stays 0 instead of being clamped, so applyWeightCells still sees an
            // incomplete set and clears the weights.
            const int w = settings.weights[static_cast<std::size_t>(i)];
            m_weightCells[static_cast<std::size_t>(i)] = std::to_string(w == 0 ? 0 : kWeightRange.clamp(w));
        }
        applyWeightCells();
    } else {
        showDefaultPoints();
    }
    // weightButtonEnabled reads m_mode, so the mode has to be set before this.
    m_weightEditing = weightsSet && weightButtonEnabled();

    std::vector<std::pair<int, int>> intervals = settings.intervals;
    // No stored intervals means one interval over the whole test.
    if (intervals.empty()) intervals = {{1, n}};
    if (static_cast<int>(intervals.size()) > kIntervalCountRange.high)
        intervals.resize(static_cast<std::size_t>(kIntervalCountRange.high));
    for (const auto& [first, last] : intervals)
        m_bounds.push_back({std::to_string(first), std::to_string(last)});

    for (int i = 1; i <= n; ++i)
        m_links[static_cast<std::size_t>(i)] = kLinkRange.clamp(settings.links[static_cast<std::size_t>(i)]);
}

// Ends weight editing but keeps the cells and weights; the weight button must be pressed again,
// and does nothing in a mode that does not allow it.
void SettingsForm::chooseMode(WorkMode mode) {
    m_mode = mode;
    m_weightEditing = false;
}

bool SettingsForm::weightButtonEnabled() const {
    return m_mode != WorkMode::Hint && m_mode != WorkMode::Credit;
}

bool SettingsForm::switchOn(SettingsSwitch s) const {
    // The enumerator is used as the index without a range check, so a new switch needs its field
    // at the same position in kSwitchFields.
    return m_settings.*kSwitchFields[static_cast<std::size_t>(s)];
}

void SettingsForm::setSwitch(SettingsSwitch s, bool on) {
    m_settings.*kSwitchFields[static_cast<std::size_t>(s)] = on;
}

void SettingsForm::setTimeLimit(int minutes) {
    m_timeLimit = kTimeLimitRange.clamp(minutes);
}

// One digit sets the whole limit: 3 gives 30 minutes, and 0 gives the lowest allowed limit.
bool SettingsForm::timeKey(char32_t key) {
    if (!isDigit(key)) return false;
    const int digit = static_cast<int>(key - '0');
    setTimeLimit(digit == 0 ? kTimeLimitRange.low : digit * kMinutesPerDigit);
    return true;
}

void SettingsForm::setGradingScaleText(const std::string& text) {
    // Kept as typed, even when it is no number; result() writes 0 for text that does not parse.
    m_scaleText = text;
}

bool SettingsForm::gradingScaleInRange() const {
    const auto scale = cellNumber(m_scaleText);
    return scale && kGradingScaleRange.holds(*scale);
}

void SettingsForm::pressWeightButton() {
    if (!weightButtonEnabled()) return;
    m_weightEditing = true;
}

bool SettingsForm::weightKey(int task, char32_t key) {
    if (!m_weightEditing || task < 1 || task > m_taskCount) return false;
    if (!editCell(m_weightCells[static_cast<std::size_t>(task)], key, kWeightCellChars)) return false;
    applyWeightCells();
    return true;
}

// Weights count all or none. Cells 2, 3 and 5 give the sum 10; with 2, 0 and 5 the loop stops at
// the second cell, every weight becomes 0 and no sum is shown.
void SettingsForm::applyWeightCells() {
    std::array<int, kWeightSlots + 1> weights{};
    int sum = 0;
    bool all = m_taskCount > 0;
    for (int i = 1; i <= m_taskCount && all; ++i) {
        const auto w = cellNumber(m_weightCells[static_cast<std::size_t>(i)]);
        all = w && *w > 0;
        if (all) {
            weights[static_cast<std::size_t>(i)] = *w;
            sum += *w;
        }
    }
    m_weights = all ? weights : std::array<int, kWeightSlots + 1>{};
    m_sumShown = all;
    m_sum = all ? sum : 0;
}

// The points appear in the cells, but m_weights stays 0, so result() stores no weights and a form
// opened on them shows the default points again. Once a cell is edited, applyWeightCells takes all
// the cells, untouched ones included, as weights.
void SettingsForm::showDefaultPoints() {
    m_weights = {};
    m_sum = 0;
    for (int i = 1; i <= m_taskCount; ++i) {
        const int points = m_points[static_cast<std::size_t>(i)];
        m_weightCells[static_cast<std::size_t>(i)] = std::to_string(points);
        m_sum += points;
    }
    m_sumShown = true;
}

void SettingsForm::chooseGuessItem(int item) {
    if (item >= 0 && item < kGuessItems) m_guessItem = item;
}

// Resets the scale, the weights and the guess item; mode, time limit, intervals and links stay as
// they are.
void SettingsForm::autoSetup() {
    m_scaleText = std::to_string(kDefaultGradingScale);
    m_weightEditing = false;
    m_guessItem = guessItemOfCode(static_cast<std::int32_t>(GuessProbability::None));
    showDefaultPoints();
}

void SettingsForm::pressIntervalButton() {
    m_intervalMode = true;
    m_linkMode = false;
    m_intervalsEditable = true;
    m_clearLinksEnabled = false;
    m_scrollShown = false;
    m_stripFirst = 1;
    m_linkStart = 0;
    // The intervals may change under the links: they go, unless the grid was already refused.
    if (!m_errorShown) m_links = {};
    // Cleared only after the test above, which needs the earlier state.
    m_errorShown = false;
}

void SettingsForm::pressLinkButton() {
    m_intervalsEditable = false;
    m_intervalMode = false;
    // A refused grid leaves both modes off and the links untouched. The error flag set here makes
    // the next pressIntervalButton keep them as well.
    if (!intervalsValid()) {
        m_scrollShown = false;
        m_linkMode = false;
        m_errorShown = true;
        m_clearLinksEnabled = false;
        return;
    }
    m_linkMode = true;
    m_errorShown = false;
    m_stripFirst = 1;
    m_linkStart = 0;
    // Linking starts from an empty strip, so a successful press discards the existing links.
    m_links = {};
    m_scrollShown = true;
    m_clearLinksEnabled = true;
}

void SettingsForm::setIntervalCount(int count) {
    if (!m_intervalsEditable) return;
    const auto rows = static_cast<std::size_t>(kIntervalCountRange.clamp(count));
    // All bounds are blanked, then the two known ones are filled in: 3 rows for 20 tasks start at
    // 1 in the first row and end at 20 in the last. With a single row both go into that row. The
    // count must be at least 1 for these accesses to be valid.
    m_bounds.assign(rows, {});
    m_bounds[0][0] = std::to_string(1);
    m_bounds[rows - 1][1] = std::to_string(m_taskCount);
}

std::string SettingsForm::intervalCell(int row, int column) const {
    if (row < 0 || row >= intervalCount() || column < 0 || column >= kIntervalColumns) return {};
    // Column 0 is the row number, worked out here and not editable; columns 1 and 2 are stored at
    // indexes 0 and 1 of the row.
    if (column == 0) return std::to_string(row + 1);
    return m_bounds[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)];
}

bool SettingsForm::intervalKey(int row, int column, char32_t key) {
    if (!m_intervalsEditable || row < 0 || row >= intervalCount() || column < 1 || column >= kIntervalColumns)
        return false;
    return editCell(m_bounds[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)], key,
                    kIntervalCellChars);
}

void SettingsForm::clearLinks() {
    m_links = {};
    m_stripFirst = 1;
    m_linkStart = 0;
}

int SettingsForm::stripLastFirst() const {
    // With no more tasks than boxes the strip cannot scroll and stays at task 1.
    return std::max(1, m_taskCount - kStripBoxes + 1);
}

void SettingsForm::scrollStrip(int firstTask) {
    m_stripFirst = std::clamp(firstTask, 1, stripLastFirst());
    // Scrolling drops a half-made link, so both clicks of a group must fall within one view of the
    // strip.
    m_linkStart = 0;
}

std::vector<StripBox> SettingsForm::stripBoxes() const {
    std::vector<bool> intervalEnds(static_cast<std::size_t>(m_taskCount) + 2, false);
    for (const auto& row : m_bounds) {
        const auto last = cellNumber(row[1]);
        // Cells can hold any number while they are edited; one outside the test would index past
        // the vector.
        if (last && *last >= 1 && *last <= m_taskCount) intervalEnds[static_cast<std::size_t>(*last)] = true;
    }
    std::vector<StripBox> boxes;
    for (int i = 0; i < kStripBoxes; ++i) {
        const int task = m_stripFirst + i;
        if (task > m_taskCount) break;
        StripBox box;
        box.task = task;
        box.left = kStripMargin + kStripBoxStep * i;
        const bool linked = link(task) != 0;
        box.fill = task == m_linkStart ? StripBox::Fill::LinkStart
                   : linked            ? StripBox::Fill::Linked
                                       : StripBox::Fill::Free;
        // A next link of 2 or more continues the group, while 1 begins another. Links 1, 2, 1, 2
        // join tasks 1-2 and 3-4, but not 2-3.
        box.connector = linked && task < m_taskCount && link(task + 1) >= 2;
        box.intervalEnd = intervalEnds[static_cast<std::size_t>(task)];
        boxes.push_back(box);
    }
    return boxes;
}

bool SettingsForm::sameInterval(int a, int b) const {
    for (const auto& row : m_bounds) {
        const auto first = cellNumber(row[0]);
        const auto last = cellNumber(row[1]);
        // The first interval that holds a decides the answer; rows without two numbers are passed
        // over.
        if (first && last && a >= *first && a <= *last) return b >= *first && b <= *last;
    }
    return false;
}

bool SettingsForm::clickStripBox(int box) {
    const int task = m_stripFirst + box;
    // The box and task limits are tested before link(task), so link is not asked about a task
    // outside the strip.
    if (!m_linkMode || box < 0 || box >= kStripBoxes || task > m_taskCount || link(task) != 0) return false;
    if (m_linkStart == 0) {
        m_linkStart = task;
        return true;
    }
    const int start = m_linkStart;
    // Cleared before the checks, so a refused second click also ends the attempt. It still returns
    // true, because the start mark has gone and the strip looks different.
    m_linkStart = 0;
    if (task <= start || task - start + 1 > kMaxLinkedTasks || !sameInterval(start, task)) return true;
    // A group never takes in tasks of another: linked tasks between the two clicks refuse it.
    for (int t = start; t <= task; ++t)
        if (link(t) != 0) return true;
    // Each task gets its position in the group: clicks on 3 and 5 give tasks 3, 4 and 5 the links
    // 1, 2 and 3.
    for (int t = start; t <= task; ++t)
        m_links[static_cast<std::size_t>(t)] = t - start + 1;
    return true;
}

void SettingsForm::setCurrentPasswordText(const std::string& text) {
    if (m_currentLocked) return;
    // Compared as text, so a password of 123 is not matched by "0123". Text that does not match
    // changes nothing.
    if (text != std::to_string(m_settings.password)) return;
    m_currentLocked = true;
    m_newEnabled = true;
    // OK stays off until changeTab finds the intervals valid and digits in the new password.
    m_okEnabled = false;
}

bool SettingsForm::newPasswordKey(char32_t key) {
    if (!m_newEnabled) return false;
    if (key == kBackspace) {
        // Backspace clears the whole entry, not just the last digit.
        m_newDigits.clear();
        m_okEnabled = false;
    } else if (isDigit(key) && static_cast<int>(m_newDigits.size()) < kNewPasswordDigits) {
        m_newDigits += static_cast<char>(key);
    } else {
        return false;
    }
    const auto value = cellNumber(m_newDigits);
    // An entry that is empty, starts with 0 or has no positive value stands for the factory
    // password, which newPassword() then returns.
    m_factoryMark = m_newDigits.empty() || m_newDigits.front() == '0' || !value || *value <= 0;
    return true;
}

void SettingsForm::clickNewPassword() {
    if (!m_newEnabled) return;
    m_newDigits.clear();
    m_factoryMark = true;
}

void SettingsForm::changeTab(SettingsTab tab) {
    const bool valid = intervalsValid();
    m_okEnabled = valid;
    m_errorShown = !valid;
    // Comes after the interval result, so an empty new password keeps OK off even when the
    // intervals are valid.
    if (m_newEnabled && m_newDigits.empty()) m_okEnabled = false;
    if (tab == SettingsTab::Sorting) {
        if (m_errorShown) {
            m_intervalMode = false;
            m_linkMode = false;
        } else {
            m_stripFirst = 1;
            m_linkStart = 0;
        }
    }
    m_tab = tab;
}

TestSettings SettingsForm::result() const {
    // Starting from the copy keeps the fields that have no editor here, and the switches, which
    // setSwitch writes directly into it. The password is not merged; newPassword() gives it
    // separately.
    TestSettings s = m_settings;
    s.workMode = static_cast<std::int32_t>(m_mode);
    s.timeLimit = m_timeLimit;
    s.gradingScale = cellNumber(m_scaleText).value_or(0);
    s.guessProbability = static_cast<std::int32_t>(guessProbabilityOfItem(m_guessItem));
    s.weights = m_weights;
    // Invalid bounds leave the stored intervals in place. The loop reads both numbers without a
    // test, so it relies on intervalsValid refusing any cell that does not parse.
    if (intervalsValid()) {
        s.intervals.clear();
        for (const auto& row : m_bounds)
            s.intervals.emplace_back(*cellNumber(row[0]), *cellNumber(row[1]));
    }
    s.links = m_links;
    return s;
}

std::optional<int> SettingsForm::newPassword() const {
    if (!m_newEnabled) return std::nullopt;
    // Tested before the empty entry, so a clicked but empty field gives the factory password and
    // not nullopt.
    if (m_factoryMark) return m_factoryPassword;
    if (m_newDigits.empty()) return std::nullopt;
    return cellNumber(m_newDigits);
}

} // namespace znannia
