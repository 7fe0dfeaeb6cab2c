// The main window's printing: the report of the screen as it stands, and
// the refusal that stops a print while a box holds a text not in force.
#include "herdcalc.h"

#include "casemessages.h"
#include "memo.h"
#include "printing.h"
#include "report.h"
#include "widgettext.h"

#include <QLabel>
#include <QLineEdit>

namespace herdcalc {

// ---- Printing -----------------------------------------------------------------

void TForm1::setPrintTarget(std::unique_ptr<PrintTarget> target) {
    m_printDialog1 = std::move(target);
}

std::vector<std::string> TForm1::reportLinesOnScreen() const {
    ReportScreen screen;
    screen.caseLabel = m_caseLabel->text().toStdString();
    screen.dateLabel = m_dateLabel->text().toStdString();
    for (int i = 0; i < kInputCount; ++i)
        screen.editTexts[i] = m_inputs.edit(i)->text().toStdString();
    for (int i = 0; i < kResultCount; ++i)
        screen.resultTexts[i] = m_results.value(i)->text().toStdString();
    return reportLines(screen);
}

QString TForm1::notInForceReport(const QString& then) const {
    QStringList lines;
    for (int i = 0; i < kInputCount; ++i) {
        if (const std::optional<QString> used = m_inputs.valueInUse(i, ranges(), m_regional))
            lines << QStringLiteral("%1: \"%2\" is not in force, the results use %3.")
                         .arg(qs(inputSpec(i).errorSubject), m_inputs.edit(i)->text(), *used);
    }
    return refusalReport(lines, then);
}

void TForm1::Button2Click() {
    // A printed budget never states inputs its figures were not computed from.
    const QString notInForce = notInForceReport();
    if (!notInForce.isEmpty()) {
        reportError(notInForce);
        return;
    }
    m_messages.clearMemo();

    Memo* buffer = control<Memo>("Memo1");
    for (const std::string& line : reportLinesOnScreen())
        buffer->addLine(qs(line));

    QString failure;
    try {
        m_printDialog1->setDocumentName("HerdCalc - " + m_caseLabel->text());
        if (m_printDialog1->execDialog()) {
            ReportCanvas& canvas = m_printDialog1->beginDoc();
            std::vector<std::string> lines;
            for (const QString& line : buffer->lines())
                lines.push_back(line.toStdString());
            drawReport(lines, canvas);
            m_printDialog1->endDoc();
        }
    } catch (const std::exception& e) {
        failure = QString::fromStdString(e.what());
    }
    buffer->clearLines(); // on every way out: printed, cancelled or failed
    if (!failure.isEmpty()) reportError(failure);
}

} // namespace herdcalc
