// The "Targets" tab: what each input would have to be, all others held, for
// the net return per head to reach a target; beside it the figures producers
// quote per hundredweight and the value of gain.
#pragma once

#include "inputset.h"
#include "resulttext.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace herdcalc {

class TargetsTab : public QWidget {
    Q_OBJECT
public:
    explicit TargetsTab(QWidget* parent = nullptr);

    void showCase(const TInputSet& inputs, const TRegionalSettings& regional);
    double target() const { return m_target; }

private:
    void createControls();
    QLabel* addFigure(const char* name, const QString& caption);
    void readTarget();
    void refresh();
    void fillTable();
    void fillFigures();

    QLineEdit* m_targetEdit;
    QLabel* m_targetError;
    QTableWidget* m_table;
    QWidget* m_figures;
    TInputSet m_inputs;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    double m_target = 0;
};

} // namespace herdcalc
