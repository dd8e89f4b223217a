#pragma once
// ShowMonitoring's reading half: what the monitoring window is to show for the open test, from
// its Monitor.dm, the task table, the settings and the results list. For all runs the chosen
// Results entry is cleared; for one run it names the stored run under review.
#include "results/ui/MonitoringWindow.h"

#include <string>

namespace znannia {

struct MainModel;

/// The chosen Results entry while the monitoring of all runs waits for the password.
inline constexpr char kMonitoringPending = '-';

/// A stored run is under review: one is on display and the chosen Results entry names it (the
/// entry is empty while clearing waits for the password, and "-" while the monitoring of all runs
/// does).
bool resultUnderReview(const MainModel& model);

struct MonitoringOpening {
    bool show = false;
    std::string message; // UTF-8: why there is nothing to show ("Ошибка открытия файла БД.")
    MonitoringCharts charts;
};

/// Steps 1 to 5 of ShowMonitoring: ends a wait for OK, reads and sums the monitoring file.
MonitoringOpening PrepareMonitoring(MainModel& model, bool allRuns);

} // namespace znannia
