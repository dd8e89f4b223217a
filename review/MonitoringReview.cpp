// The monitoring review sheets: the four pages of the monitoring window for a class of pupils,
// at the design size and at the 1920 x 1080 scale, and the PDF that "Друк" writes without a
// printer, into a folder for looking at.
//
//   znannia-monitoring-review <output folder>
#include "platform/Cp1251.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/Fonts.h"
#include "results/ItemAnalysis.h"
#include "results/MonitorFile.h"
#include "results/ui/MonitoringWindow.h"

#include <QApplication>
#include <QPixmap>
#include <QThread>

#include <filesystem>
#include <iostream>

using namespace znannia;
namespace fs = std::filesystem;

namespace {

constexpr int kTasks = 20;

const char* const kPupils[] = {
    "Андрієнко Марія", "Бойко Олег",      "Василенко Ірина",   "Гнатюк Тарас",
    "Дмитренко Ольга", "Євтушенко Іван",  "Жук Софія",         "Зінченко Богдан",
    "Іваненко Дарина", "Коваль Максим",   "Литвин Анна",       "Мельник Ярослав",
    "Нестеренко Юлія", "Олійник Артем",   "Петренко Вікторія", "",
    "Романюк Денис",   "Савчук Катерина", "Ткаченко Назар",    "Ульяненко Олена",
};

const char* const kOptions[] = {"Київ", "Львів", "Одеса", "Харків", "Дніпро"};

/// Whether pupil p erred on task t (1-based): spread so that all bands occur.
bool erred(int pupil, int t) {
    return (pupil * 7 + t * t) % 13 < pupil % 9;
}

/// How many tasks pupil p got right.
int strength(int pupil) {
    int right = 0;
    for (int t = 1; t <= kTasks; ++t)
        right += erred(pupil, t) ? 0 : 1;
    return right;
}

/// The item analysis of the same class: every third task a single choice of five options (an
/// erring pupil takes one of the wrong ones), task 7 with a key the strong pupils miss.
StoredRunsAnalysis classAnalysis(const TaskTable& table) {
    ItemAnalysisInput in;
    for (int t = 1; t <= kTasks; ++t) {
        ItemTask task;
        task.format = t % 3 == 1 ? TaskFormat::SingleChoice : TaskFormat::DirectEntry;
        if (task.format == TaskFormat::SingleChoice)
            for (int o = 0; o < 5; ++o)
                task.options.push_back({utf8ToCp1251(kOptions[o]), o == 0, true});
        in.tasks.push_back(task);
    }
    const int pupils = static_cast<int>(std::size(kPupils));
    for (int p = 0; p < pupils; ++p) {
        ItemRun run;
        for (int t = 1; t <= kTasks; ++t) {
            const int points = table[t].points;
            const bool wrong = t == 7 ? strength(p) > kTasks * 2 / 3 : erred(p, t);
            run.offered.push_back(points);
            run.gained.push_back(wrong ? 0 : points);
            std::vector<int> chosen;
            if (in.tasks[static_cast<std::size_t>(t - 1)].format == TaskFormat::SingleChoice && p % 11 != 5)
                chosen.push_back(wrong ? 1 + (p + t) % 4 : 0);
            run.chosen.push_back(chosen);
        }
        in.runs.push_back(run);
    }
    StoredRunsAnalysis out;
    out.analysis = AnalyseItems(in);
    for (int t = 1; t <= kTasks; ++t) {
        TaskRecord task;
        task.format = in.tasks[static_cast<std::size_t>(t - 1)].format;
        out.captions.push_back(formatCaption(task));
    }
    out.withoutTasks = 2;
    return out;
}

/// A class year's monitoring file: every pupil a run, errors spread so that all bands occur.
MonitoringCharts classCharts(const fs::path& folder) {
    auto table = std::make_unique<TaskTable>();
    for (int t = 1; t <= kTasks; ++t)
        (*table)[t].points = 1 + t % 4;
    std::string bytes;
    std::vector<std::string> names;
    int pupil = 0;
    for (const char* name : kPupils) {
        MonitorRun run;
        run.fileName = "K" + std::to_string(100 + pupil);
        run.pupilName = utf8ToCp1251(name);
        for (int t = 1; t <= kTasks; ++t) {
            const int points = (*table)[t].points;
            run.counts.errorPoints[static_cast<std::size_t>(t)] = erred(pupil, t) ? points : 0;
        }
        bytes += encodeMonitorRun(run, kTasks);
        names.push_back(run.fileName);
        ++pupil;
    }
    MonitoringCharts charts;
    charts.data = summarizeMonitoring(bytes, *table, TestSettings{}, kTasks, names, true, "");
    charts.items = classAnalysis(*table);
    charts.testName = QStringLiteral("Хімія");
    charts.printFolder = folder;
    return charts;
}

/// Lets the charts lay themselves out after a resize or a page change.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

void sheets(MonitoringWindow& window, const MonitoringCharts& charts, const ScaleFactors& scale,
            const fs::path& folder, const std::string& suffix) {
    window.present(charts, scale, QRect(0, 0, scale.sx(800), scale.sy(600)));
    const std::pair<MonitoringWindow::Page, const char*> pages[] = {
        {MonitoringWindow::Page::Result, "result"},
        {MonitoringWindow::Page::Achievement, "achievement"},
        {MonitoringWindow::Page::Success, "success"},
        {MonitoringWindow::Page::Analysis, "analysis"},
    };
    for (const auto& [page, name] : pages) {
        window.showPage(page);
        settle();
        window.grab().save(
            QString::fromStdString((folder / (std::string(name) + "-" + suffix + ".png")).string()));
    }
    window.showPage(MonitoringWindow::Page::Result);
    window.print();
    window.showPage(MonitoringWindow::Page::Achievement);
    window.print();
    window.showPage(MonitoringWindow::Page::Success);
    window.print();
    window.showPage(MonitoringWindow::Page::Analysis);
    window.print();
}

} // namespace

int main(int argc, char** argv) {
    display::useOffscreenPlatform(); // it draws into files, with or without a display
    QApplication app(argc, argv);
    fonts::registerApplicationFonts();
    if (argc < 2) {
        std::cerr << "usage: znannia-monitoring-review <output folder>\n";
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    MonitoringWindow::Options options;
    options.printerAllowed = false;
    options.showMessage = [](const QString& text) { std::cout << text.toStdString() << "\n"; };
    MonitoringWindow window(nullptr, options);
    const MonitoringCharts charts = classCharts(folder);
    sheets(window, charts, ScaleFactors{}, folder, "800x600");
    sheets(window, charts, ScaleFactors{2.4, 1.8, 1.8}, folder, "1920x1080");
    std::cout << "review sheets in " << folder << "\n";
    return 0;
}
