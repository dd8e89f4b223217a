/*
 * Puts charts on paper, or into a PDF file when no printer takes them. printCharts tries the
 * default printer first and turns to the PDF when there is none, when the job rules it out or when
 * printing fails part way. Both routes share one page layout and one drawing routine and differ in
 * the device under the painter. Callers tell success by the outcome's `where`, since an error text
 * can come with a finished PDF.
 */
#include "ChartPrinting.h"

#include "platform/DataFile.h"
#include "platform/gui/Fonts.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace znannia {

namespace {

constexpr int kPdfResolution = 300; // dots per inch
constexpr int kHeadingPoints = 12;
const QMarginsF kMarginsMm(15, 12, 15, 12);
const QColor kHeadingColour(0, 0, 0);

// A4 on its side is 297 by 210 mm, so the margins leave 267 by 186 mm to draw on.
QPageLayout pageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, kMarginsMm, QPageLayout::Millimeter);
}

/// Draws the pages on a device whose painter is open; false when the device refuses a page.
bool paintPages(QPagedPaintDevice& device, QPainter& painter, const ChartPrintJob& job) {
    // Read once for all pages, so the resolution and layout must be set on the device before its
    // painter begins.
    const QRectF page = painter.viewport();
    // The page's own resolution: a size in points, not the screen's pixels.
    QFont heading = fonts::toQFont("Arial", kHeadingPoints, true);
    heading.setPointSize(kHeadingPoints);
    painter.setFont(heading);
    const qreal headingHeight = painter.fontMetrics().height() * 1.5;
    for (std::size_t i = 0; i < job.charts.size(); ++i) {
        // Beginning to paint opens the first page, so a new one is asked for only between charts.
        if (i > 0 && !device.newPage()) return false;
        painter.setPen(kHeadingColour);
        painter.drawText(QRectF(page.left(), page.top(), page.width(), headingHeight),
                         Qt::AlignLeft | Qt::AlignTop, job.heading);
        job.charts[i]->renderTo(painter, QRectF(page.left(), page.top() + headingHeight, page.width(),
                                                page.height() - headingHeight));
    }
    return true;
}

ChartPrintOutcome printOnPrinter(const ChartPrintJob& job, const QPrinterInfo& info) {
    ChartPrintOutcome out;
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageLayout(pageLayout());
    printer.setDocName(job.heading);
    QPainter painter;
    // The steps stop at the first failure; `where` then stays Nothing, which sends printCharts on
    // to the PDF with the whole job.
    if (!painter.begin(&printer) || !paintPages(printer, painter, job) || !painter.end()) {
        out.error = QStringLiteral("Принтер «%1» не друкує.").arg(info.printerName());
        return out;
    }
    out.where = PrintedOn::Printer;
    out.printerName = info.printerName();
    return out;
}

ChartPrintOutcome printToPdf(const ChartPrintJob& job) {
    ChartPrintOutcome out;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The PDF is composed in memory, and its writer and painter are gone before the bytes are
        // read. A failure here leaves an earlier file on disk untouched.
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(pageLayout());
        writer.setTitle(job.heading);
        writer.setCreator(QStringLiteral("Знання"));
        QPainter painter;
        if (!painter.begin(&writer) || !paintPages(writer, painter, job) || !painter.end()) {
            out.error = QStringLiteral("Не вдалося скласти сторінки PDF.");
            return out;
        }
    }
    const QByteArray& bytes = buffer.data();
    const FileOutcome written = replaceFileAtomically(
        job.pdfPath, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!written) {
        out.error =
            QStringLiteral("Не вдалося записати %1: %2")
                .arg(QString::fromStdString(job.pdfPath.string()), QString::fromStdString(written.error));
        return out;
    }
    out.where = PrintedOn::PdfFile;
    out.pdfPath = job.pdfPath;
    return out;
}

} // namespace

ChartPrintOutcome printCharts(const ChartPrintJob& job) {
    if (job.charts.empty()) return {PrintedOn::Nothing, {}, {}, QStringLiteral("Немає діаграми для друку.")};
    QString printerError;
    if (job.printerAllowed) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            ChartPrintOutcome printed = printOnPrinter(job, info);
            if (printed.where == PrintedOn::Printer) return printed;
            printerError = printed.error;
        }
    }
    ChartPrintOutcome out = printToPdf(job);
    // If the printer fails and the PDF succeeds, `where` is PdfFile and `error` still holds the
    // printer's message; if both fail, the two messages are joined.
    if (!printerError.isEmpty())
        out.error = printerError + (out.error.isEmpty() ? QString() : " " + out.error);
    return out;
}

} // namespace znannia
