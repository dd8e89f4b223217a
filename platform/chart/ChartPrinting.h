#pragma once
// Printing charts: one landscape page per chart, a heading line above it, on the system's default
// printer. A machine without a printer (most classrooms, every build machine) gets the same pages
// as a PDF file instead, and the outcome says where it is; a failure says why. Nothing is left
// half-written: the PDF replaces an earlier file of the same name only when it is complete.
#include "platform/chart/PrintableChart.h"

#include <QString>

#include <filesystem>
#include <vector>

namespace znannia {

struct ChartPrintJob {
    std::vector<const PrintableChart*> charts; // one page each, in order
    QString heading;                           // over every page (what and whose the chart is)
    std::filesystem::path pdfPath;             // the file used when there is no printer
    bool printerAllowed = true;                // false: straight to the PDF file
};

enum class PrintedOn { Printer, PdfFile, Nothing };

struct ChartPrintOutcome {
    PrintedOn where = PrintedOn::Nothing;
    QString printerName;           // the printer used
    std::filesystem::path pdfPath; // the file written
    QString error;                 // why nothing was printed, or why the printer was not used
};

ChartPrintOutcome printCharts(const ChartPrintJob& job);

} // namespace znannia
