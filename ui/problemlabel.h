// The red lines beside a group of settings: each box's reason and each
// other message in a slot of its own, all shown together, so that a later
// message never hides one that names a box still to be mended.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <utility>
#include <vector>

class QGridLayout;

namespace herdcalc {

class NumberField;

class ProblemLabel : public QLabel {
    Q_OBJECT
public:
    ProblemLabel(const char* objectName, QWidget* parent);

    // The box's reason while its text is not in force.
    void watch(NumberField* field);
    // A message of its own slot (a notice, the rows' problems); an empty
    // text clears the slot. Slots show in the order they were first set.
    void setLine(const QString& slot, const QString& text);
    // Takes no room while it has nothing to say (a line under each box).
    void setHiddenWhenEmpty(bool hidden);

private:
    void refresh();

    std::vector<QPointer<NumberField>> m_fields;
    std::vector<std::pair<QString, QString>> m_lines;
    bool m_hiddenWhenEmpty = false;
};

// A box on a row of a two-column grid with its caption beside it, and on
// the row under it the reason it refuses a text ("<box's name>Error"),
// taking no room until there is one.
void addFieldRows(QGridLayout* grid, int& row, const QString& caption, NumberField* box);

} // namespace herdcalc
