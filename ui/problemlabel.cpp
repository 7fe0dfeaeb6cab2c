/*
 * Gathers the problems of watched number fields and of named lines into one red label. Both
 * watch() and setLine() lead to refresh(), which rebuilds the whole text: fields first in the
 * order watched, then lines in the order their slots were first filled.
 */
#include "problemlabel.h"

#include "numberfield.h"
#include "palette.h"
#include "widgettext.h"

#include <QGridLayout>
#include <QStringList>

namespace herdcalc {

ProblemLabel::ProblemLabel(const char* objectName, QWidget* parent) : QLabel(parent) {
    setObjectName(objectName);
    setTextFormat(Qt::PlainText);
    QPalette red = palette();
    red.setColor(QPalette::WindowText, kPalette.problemText);
    setPalette(red);
}

void ProblemLabel::watch(NumberField* field) {
    m_fields.emplace_back(field);
    connect(field, &NumberField::problemChanged, this, &ProblemLabel::refresh);
    refresh();
}

void ProblemLabel::setLine(const QString& slot, const QString& text) {
    for (auto& [name, line] : m_lines) {
        if (name != slot) continue;
        if (line == text) return;
        // An emptied slot stays in the list, so its line returns to the same place when filled
        // again.
        line = text;
        refresh();
        return;
    }
    if (text.isEmpty()) return;
    m_lines.emplace_back(slot, text);
    refresh();
}

void ProblemLabel::setHiddenWhenEmpty(bool hidden) {
    m_hiddenWhenEmpty = hidden;
    setVisible(!hidden || !text().isEmpty());
}

void ProblemLabel::refresh() {
    QStringList lines;
    for (const QPointer<NumberField>& field : m_fields)
        if (field && !field->inForce()) lines << field->problem();
    for (const auto& [slot, line] : m_lines)
        if (!line.isEmpty()) lines << line;
    // Two boxes with the same problem show it once: A, B, A becomes A, B.
    lines.removeDuplicates();
    const QString text = lines.join('\n');
    if (text == this->text()) return; // an equal text would lay the tab out again
    setText(text);
    if (m_hiddenWhenEmpty) setVisible(!text.isEmpty());
}

// Takes two grid rows and moves row past them: from 3, the box sits in row 3, its problem in row
// 4, and row becomes 5. The box needs its object name beforehand, as the label's name is built
// from it.
void addFieldRows(QGridLayout* grid, int& row, const QString& caption, NumberField* box) {
    QWidget* parent = grid->parentWidget();
    grid->addWidget(buddyLabel(caption, box, parent), row, 0);
    grid->addWidget(box, row++, 1);
    auto* problem = new ProblemLabel((box->objectName() + "Error").toLatin1().constData(), parent);
    problem->setWordWrap(true);
    problem->setHiddenWhenEmpty(true);
    problem->watch(box);
    grid->addWidget(problem, row++, 0, 1, 2);
}

} // namespace herdcalc
