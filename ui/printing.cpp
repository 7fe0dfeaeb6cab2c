/*
 * Draws the report's text through QPainter, either on a QPrinter or into a PDF built in memory.
 * Both routes use PainterCanvas and the font from canvasFont(). QtPrintTarget keeps one QPrinter,
 * so what is set in the dialog reaches the document that beginDoc() starts. Drawing goes between
 * beginDoc() and endDoc(), and the canvas is gone after endDoc().
 */
#include "printing.h"

#include "filesaving.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <stdexcept>

namespace herdcalc {

namespace {

class PainterCanvas : public ReportCanvas {
public:
    explicit PainterCanvas(QPainter& painter) : m_painter(painter) {}
    // The height is the font's, whatever the text, so an empty line is as tall as a full one.
    int textHeight(std::string_view) override { return m_painter.fontMetrics().height(); }
    void textOut(int x, int y, std::string_view text) override {
        // QPainter draws at the baseline; the report places the text's top.
        m_painter.drawText(x, y + m_painter.fontMetrics().ascent(),
                           QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

private:
    // Borrowed: the painter must outlive the canvas.
    QPainter& m_painter;
};

std::string printerName(const QPrinter& printer) {
    if (!printer.outputFileName().isEmpty()) return printer.outputFileName().toStdString();
    if (!printer.printerName().isEmpty()) return printer.printerName().toStdString();
    return "the printer";
}

} // namespace

QtPrintTarget::QtPrintTarget(QWidget* dialogParent, Dialog dialog)
    : m_dialogParent(dialogParent), m_dialog(std::move(dialog)) {}

// Defined here because the header only declares QPainter, and unique_ptr needs the whole type to
// delete it. Members go in reverse order: canvas, painter, then printer.
QtPrintTarget::~QtPrintTarget() = default;

QPrinter& QtPrintTarget::printer() {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(defaultPageSize(QLocale::system()));
    }
    return *m_printer;
}

void QtPrintTarget::setDocumentName(const QString& name) {
    printer().setDocName(name);
}

QString writeReportPdf(const std::vector<std::string>& lines, const QString& path,
                       const QString& title) {
    // No dialog is run; this target only supplies the resolution and page layout.
    QtPrintTarget printTarget(nullptr);
    const QPrinter& printer = printTarget.printer(); // the page the Print button starts with
    // The page is made in memory and then saved whole, as every export is.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Font heights come in device pixels, so another resolution would change the measures the
        // report is laid out by.
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(title);
        writer.setCreator("HerdCalc");
        QPainter painter;
        if (!painter.begin(&writer)) return QStringLiteral("cannot start the document");
        painter.setFont(QtPrintTarget::canvasFont());
        PainterCanvas canvas(painter);
        drawReport(lines, canvas);
        // Ending the painter completes the PDF, so it must come before the bytes are saved.
        if (!painter.end()) return QStringLiteral("cannot end the document");
    }
    return saveAtomically(path, pdf);
}

QPageSize defaultPageSize(const QLocale& locale) {
    // Only the US system gives Letter: en_US gets it, while en_GB, imperial but not US, gets A4.
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                             : QPageSize::A4);
}

QFont QtPrintTarget::canvasFont() {
    QFont font("MS Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

bool QtPrintTarget::execDialog() {
    if (m_dialog) return m_dialog(printer());
    QPrintDialog dialog(&printer(), m_dialogParent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

ReportCanvas& QtPrintTarget::beginDoc() {
    // The old canvas refers to the old painter, so it goes first.
    m_canvas.reset();
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&printer())) {
        m_painter.reset();
        throw std::runtime_error("Printing failed: cannot start the document on " +
                                 printerName(printer()));
    }
    m_painter->setFont(canvasFont());
    m_canvas = std::make_unique<PainterCanvas>(*m_painter);
    return *m_canvas;
}

void QtPrintTarget::endDoc() {
    m_canvas.reset();
    // Without a painter, as after a failed beginDoc(), this counts as a failure. Painter and
    // canvas are dropped before the throw, so a later beginDoc() starts afresh.
    const bool ended = m_painter && m_painter->end();
    m_painter.reset();
    if (!ended)
        throw std::runtime_error("Printing failed: cannot end the document on " +
                                 printerName(printer()));
}

} // namespace herdcalc
