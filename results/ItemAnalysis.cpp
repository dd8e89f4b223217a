/*
 * Turns the stored runs of a test into figures for each task and for the whole test.
 * AnalyseStoredRuns drives the work: it reads the runs, itemAnalysisInput reduces the usable ones
 * to plain scores and option indices, and AnalyseItems computes from these alone. Gathering must
 * be finished before the analysis starts, because a later run can still add options to a task.
 * Tasks count from 1 in the table but from 0 in the input. A figure that cannot be computed stays
 * an empty optional and raises no flag.
 */
#include "ItemAnalysis.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace znannia {

namespace {

// Variances up to this size count as zero, so a rounding remainder among equal scores never
// becomes a divisor.
constexpr double kNoVariance = 1e-12;

// A negative number would wrap to a huge index, so the sign has to be checked before the call.
std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

/// Mean and population variance of a series.
struct Spread {
    double mean = 0;
    double variance = 0;
};

// Divides by n, not n - 1: the values 1, 2, 3 give mean 2 and variance 2/3. An empty series gives
// zeros.
Spread spreadOf(const std::vector<double>& values) {
    Spread s;
    if (values.empty()) return s;
    const double n = static_cast<double>(values.size());
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    double squares = 0;
    for (double v : values)
        squares += (v - s.mean) * (v - s.mean);
    s.variance = squares / n;
    return s;
}

// Values pair up by index, so both series need the same length. An empty or constant series has no
// variance and returns none before anything is divided.
std::optional<double> correlation(const std::vector<double>& x, const std::vector<double>& y) {
    const Spread sx = spreadOf(x), sy = spreadOf(y);
    if (sx.variance <= kNoVariance || sy.variance <= kNoVariance) return std::nullopt;
    double products = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        products += (x[i] - sx.mean) * (y[i] - sy.mean);
    const double covariance = products / static_cast<double>(x.size());
    return covariance / std::sqrt(sx.variance * sy.variance);
}

/// The share of points gained on task t over the given runs; none when nothing was offered.
std::optional<double> facilityOf(const ItemAnalysisInput& in, std::size_t t,
                                 const std::vector<std::size_t>& runs) {
    // Points are pooled before dividing, so runs with more points on offer weigh more: 1 of 2 and
    // 3 of 4 give 4/6, about 0.67, not the 0.625 average of the two shares.
    long long gained = 0, offered = 0;
    for (std::size_t r : runs) {
        gained += in.runs[r].gained[t];
        offered += in.runs[r].offered[t];
    }
    if (offered <= 0) return std::nullopt;
    return static_cast<double>(gained) / static_cast<double>(offered);
}

// Halves of 19 runs hold 9 each, and a single run leaves both groups empty. By percentage, 20 runs
// give (540 + 50) / 100 = 5 and 50 runs give 14.
int groupSizeFor(int runs, GroupRule rule) {
    if (rule == GroupRule::Halves) return runs / 2;
    // The nearest whole pupil, a half rounding up; at least one.
    return std::max(1, (kExtremeGroupPercent * runs + 50) / 100);
}

// The bounds are strict, so a facility of exactly 0.9 is not flagged. Flags can combine: a
// discrimination of -0.1 with a point-biserial of 0.1 gives both WrongKey and Weak.
std::vector<ItemFlag> flagsOf(const TaskFigures& f) {
    std::vector<ItemFlag> flags;
    if (f.facility && *f.facility > kTooEasyFacility) flags.push_back(ItemFlag::TooEasy);
    if (f.facility && *f.facility < kTooHardFacility) flags.push_back(ItemFlag::TooHard);
    if (f.discrimination && *f.discrimination < 0) flags.push_back(ItemFlag::WrongKey);
    if (f.pointBiserial && *f.pointBiserial < kWeakPointBiserial) flags.push_back(ItemFlag::Weak);
    return flags;
}

} // namespace

// Gathering and counting both ask this function, so the two stay agreed on which tasks carry
// options.
bool isChoiceFormat(TaskFormat format) {
    return format == TaskFormat::SingleChoice || format == TaskFormat::MultipleChoice ||
           format == TaskFormat::MultipleChoiceCounted;
}

// Each run must hold gained and offered points for every task and a chosen list for every choice
// task, as they are indexed without a check.
ItemAnalysis AnalyseItems(const ItemAnalysisInput& in) {
    ItemAnalysis out;
    const std::size_t tasks = in.tasks.size();
    const std::size_t runs = in.runs.size();
    out.runs = static_cast<int>(runs);
    out.groups = out.runs >= kExtremeGroupsFrom ? GroupRule::Extremes27 : GroupRule::Halves;
    out.groupSize = groupSizeFor(out.runs, out.groups);

    std::vector<double> totals(runs, 0.0);
    for (std::size_t r = 0; r < runs; ++r)
        for (std::size_t t = 0; t < tasks; ++t)
            totals[r] += in.runs[r].gained[t];

    // Strongest first; equal totals keep their input order.
    std::vector<std::size_t> order(runs);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return totals[a] > totals[b]; });
    // The size is never more than half the runs, so the two slices stay inside the order and share
    // no run.
    const auto g = at(out.groupSize);
    const std::vector<std::size_t> upper(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(g));
    const std::vector<std::size_t> lower(order.end() - static_cast<std::ptrdiff_t>(g), order.end());
    std::vector<std::size_t> everyone(runs);
    std::iota(everyone.begin(), everyone.end(), 0);

    double taskVariances = 0;
    for (std::size_t t = 0; t < tasks; ++t) {
        TaskFigures f;
        f.task = static_cast<int>(t) + 1;
        f.format = in.tasks[t].format;
        std::vector<double> scores(runs), rest(runs);
        for (std::size_t r = 0; r < runs; ++r) {
            scores[r] = in.runs[r].gained[t];
            // The task's own points are taken out of the total, or the task would partly correlate
            // with itself: 3 points in a total of 12 leave 9.
            rest[r] = totals[r] - scores[r];
            f.maxPoints = std::max(f.maxPoints, in.runs[r].offered[t]);
        }
        const Spread s = spreadOf(scores);
        f.meanPoints = s.mean;
        taskVariances += s.variance;
        f.facility = facilityOf(in, t, everyone);
        if (g > 0) {
            // Shares of 0.8 above and 0.5 below give 0.3. If either group was offered no points,
            // there is no figure.
            const auto high = facilityOf(in, t, upper), low = facilityOf(in, t, lower);
            if (high && low) f.discrimination = *high - *low;
        }
        f.pointBiserial = correlation(scores, rest);
        if (isChoiceFormat(f.format)) {
            for (const ItemOption& o : in.tasks[t].options)
                f.options.push_back({o, 0});
            for (const ItemRun& run : in.runs) {
                const std::vector<int>& chosen = run.chosen[t];
                if (chosen.empty()) ++f.noChoice;
                // One run may mark several options, so the counts can add up to more than the
                // number of runs. Indices outside the list are skipped.
                for (int c : chosen)
                    if (c >= 0 && at(c) < f.options.size()) ++f.options[at(c)].chosen;
            }
        }
        // Comes last because the flags are judged from the figures set above.
        f.flags = flagsOf(f);
        out.tasks.push_back(std::move(f));
    }

    const Spread total = spreadOf(totals);
    out.test.mean = total.mean;
    out.test.sd = std::sqrt(total.variance);
    // One task would make k - 1 zero, and equal totals would make the divisor below zero.
    if (tasks >= 2 && total.variance > kNoVariance) {
        const double k = static_cast<double>(tasks);
        // With 4 tasks, task variances adding up to 2 and a total variance of 5, alpha is 4/3 · (1
        // - 0.4) = 0.8 and the error is √5 · √0.2 = 1.
        out.test.alpha = k / (k - 1) * (1 - taskVariances / total.variance);
        // Rounding can lift alpha just above 1; the floor at 0 keeps the root from becoming NaN.
        out.test.sem = out.test.sd * std::sqrt(std::max(0.0, 1 - *out.test.alpha));
    }
    return out;
}

ItemAnalysisSource itemAnalysisInput(const std::vector<StoredRun>& runs, const TaskTable& table,
                                     int taskCount) {
    ItemAnalysisSource src;
    const int n = std::clamp(taskCount, 0, kMaxTasks);
    for (int t = 1; t <= n; ++t) {
        const TaskRecord& task = table[t];
        ItemTask item;
        item.format = task.format;
        if (isChoiceFormat(task.format)) {
            // By letter: the right options (the first letters) come first.
            std::vector<int> positions;
            for (int j = 1; j <= std::clamp(task.itemCount, 0, kTextSlots); ++j)
                positions.push_back(j);
            // Stable, so options with equal letters keep their order in the table.
            std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
                return task.optionLetters[at(a)] < task.optionLetters[at(b)];
            });
            // An option counts as right when its key text is not empty.
            for (int j : positions)
                item.options.push_back({task.options[at(j)], !task.keyTexts[at(j)].empty(), true});
        }
        src.input.tasks.push_back(std::move(item));
    }

    for (const StoredRun& run : runs) {
        const std::string name = cp1251ToUtf8(run.name);
        if (run.status == StoredRunStatus::CannotOpen) {
            src.leftOut.push_back(name + ": не вдається прочитати (" + run.detail + ")");
            continue;
        }
        if (run.status == StoredRunStatus::Damaged) {
            src.leftOut.push_back(name + ": файл пошкоджено (" + run.detail + ")");
            continue;
        }
        if (!run.hasTasks) {
            ++src.withoutTasks;
            continue;
        }
        // Answers are matched to tasks by position, so a run with another task count cannot be
        // lined up with this test.
        if (run.taskCount != n) {
            src.leftOut.push_back(name + ": завдань " + std::to_string(run.taskCount) + ", а в тесті " +
                                  std::to_string(n));
            continue;
        }
        ItemRun scores;
        for (int t = 0; t < n; ++t) {
            const StoredTaskAnswer& a = run.tasks[at(t)];
            scores.gained.push_back(a.gained);
            scores.offered.push_back(a.offered);
            std::vector<int> chosen;
            std::vector<ItemOption>& options = src.input.tasks[at(t)].options;
            if (isChoiceFormat(src.input.tasks[at(t)].format)) {
                for (std::size_t k = 0; k < a.marked.size() && k < a.options.size(); ++k) {
                    if (!a.marked[k]) continue;
                    // Matched by text, because the options were sorted by letter above and a
                    // position in the run says nothing about the place here.
                    auto it = std::find_if(options.begin(), options.end(),
                                           [&](const ItemOption& o) { return o.text == a.options[k]; });
                    // An unknown text goes to the end, so indices already stored stay valid and
                    // later runs with the same text find it. With 4 options it gets index 4.
                    if (it == options.end()) it = options.insert(options.end(), {a.options[k], false, false});
                    chosen.push_back(static_cast<int>(it - options.begin()));
                }
            }
            // Added for other formats too, as an empty list, so that the lists stay aligned with
            // the task numbers.
            scores.chosen.push_back(std::move(chosen));
        }
        src.input.runs.push_back(std::move(scores));
    }
    return src;
}

StoredRunsAnalysis AnalyseStoredRuns(const std::filesystem::path& testFolder, const TaskTable& table,
                                     const TestSettings& settings, int taskCount) {
    StoredRunsAnalysis out;
    // The same limited count serves captions, reading and gathering, so caption i belongs to
    // analysed task i.
    const int n = std::clamp(taskCount, 0, kMaxTasks);
    for (int t = 1; t <= n; ++t)
        out.captions.push_back(formatCaption(table[t]));
    const std::vector<StoredRun> runs = ReadStoredRuns(testFolder, table, settings, n);
    for (const StoredRun& r : runs)
        if (r.status != StoredRunStatus::Read) out.allRead = false;
    ItemAnalysisSource source = itemAnalysisInput(runs, table, n);
    out.analysis = AnalyseItems(source.input);
    out.withoutTasks = source.withoutTasks;
    out.leftOut = std::move(source.leftOut);
    return out;
}

// The 27 % is written out in both sentences while the run limit comes from its constant, so a
// change of kExtremeGroupPercent has to be made here too.
std::string itemGroupsText(const ItemAnalysis& a) {
    const std::string size = std::to_string(a.groupSize);
    if (a.groups == GroupRule::Extremes27)
        return "Групи для розрізнення: верхні й нижні 27 % запусків за сумою балів, по " + size + ".";
    return "Групи для розрізнення: верхня й нижня половини запусків за сумою балів, по " + size +
           " (запусків менше " + std::to_string(kExtremeGroupsFrom) + ", тож 27 % замало).";
}

std::string_view itemFlagCode(ItemFlag flag) {
    // There is no default case, so a compiler can warn when a new flag lacks its code; a value
    // outside the list gives an empty view.
    switch (flag) {
    case ItemFlag::TooEasy:
        return "too-easy";
    case ItemFlag::TooHard:
        return "too-hard";
    case ItemFlag::WrongKey:
        return "wrong-key";
    case ItemFlag::Weak:
        return "weak";
    }
    return {};
}

std::string_view itemFlagName(ItemFlag flag) {
    switch (flag) {
    case ItemFlag::TooEasy:
        return "надто легке";
    case ItemFlag::TooHard:
        return "надто складне";
    case ItemFlag::WrongKey:
        return "хибний ключ?";
    case ItemFlag::Weak:
        return "слабке";
    }
    return {};
}

} // namespace znannia
