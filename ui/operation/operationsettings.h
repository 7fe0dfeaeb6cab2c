// The operation's settings beside its lots: when each cost is paid (a box
// a cost) and the operating line (opening cash, limit, rate, minimum cash),
// each box from the model's table of settings. The panel shows the
// operation's settings and reports the user's edits; it keeps none.
#pragma once

#include "operation.h"

#include <QWidget>
#include <vector>

class QComboBox;

namespace herdcalc {

class NumberField;
class ProblemLabel;

class OperationSettingsPanel : public QWidget {
    Q_OBJECT
public:
    // Box refusals are said in problems.
    OperationSettingsPanel(ProblemLabel* problems, QWidget* parent);

    void setRegional(const TRegionalSettings& regional);
    // The boxes show the operation's settings.
    void showOperation(const Operation& operation);
    void showRate(double rate);
    const std::vector<NumberField*>& lineBoxes() const { return m_line; }

signals:
    // The setting's place in timingSettings() or lineSettings().
    void timingEdited(int setting, PaidWhen paid);
    void lineEdited(int setting, double stored);

private:
    QWidget* createTiming();
    QWidget* createLine(ProblemLabel* problems);

    std::vector<QComboBox*> m_timing;
    std::vector<NumberField*> m_line;
};

} // namespace herdcalc
