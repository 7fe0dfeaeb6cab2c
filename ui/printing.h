// The printer side of the Print button: the print dialog, and a document on
// the printer the user picked with a canvas to draw the report on.
#pragma once

#include "report.h"

#include <QFont>
#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <functional>
#include <memory>

class QPainter;
class QWidget;

namespace herdcalc {

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // The job's name: the PDF title and the file name the dialog suggests.
    virtual void setDocumentName(const QString&) {}
    // The print dialog: true when the user confirms.
    virtual bool execDialog() = 0;
    // Begins the document and its one page; throws when the printer fails.
    virtual ReportCanvas& beginDoc() = 0;
    // Ends the page and hands the job to the printer service; throws on failure.
    virtual void endDoc() = 0;
};

// A QPrinter chosen in a QPrintDialog, drawn on in the default sans font at
// 8 points at the printer's resolution.
class QtPrintTarget : public PrintTarget {
public:
    using Dialog = std::function<bool(QPrinter&)>;
    // Without a dialog function: the modal QPrintDialog (printer, its
    // properties and copies; no page range, no selection).
    explicit QtPrintTarget(QWidget* dialogParent, Dialog dialog = {});
    ~QtPrintTarget() override;

    void setDocumentName(const QString& name) override;
    bool execDialog() override;
    ReportCanvas& beginDoc() override;
    void endDoc() override;

    // Made at the first print: a QPrinter loads the printing service, which
    // start-up need not wait for.
    QPrinter& printer();
    static QFont canvasFont();

private:
    QWidget* m_dialogParent;
    Dialog m_dialog;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<ReportCanvas> m_canvas;
};

// Writes the report page exactly as the Print button prints it (the same
// lines, layout, font, resolution and paper) into a PDF file, through a
// temporary file that replaces the target only when complete. Returns the
// reason of a failure, empty on success.
QString writeReportPdf(const std::vector<std::string>& lines, const QString& path,
                       const QString& title);

// The paper a new printer starts with: Letter where the locale measures in
// US units, A4 elsewhere. The user may pick another in the dialog.
QPageSize defaultPageSize(const QLocale& locale);

} // namespace herdcalc
