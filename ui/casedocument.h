// The case on screen as every view of it sees it: the main window writes
// its positions, the results and the Analysis window read them, and the
// budget is computed once per change of the positions. It keeps the undo
// steps of the case and says once per settled user action that it changed.
#pragma once

#include "budget.h"
#include "caserecord.h"
#include "casestate.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

namespace herdcalc {

class CaseDocument : public QObject {
    Q_OBJECT
public:
    explicit CaseDocument(QObject* parent = nullptr);

    const CaseState& state() const { return m_state; }
    const TInputSet& positions() const { return m_state.positions; }
    Ranges ranges() const { return m_state.ranges; }
    QString name() const { return QString::fromStdString(m_state.name); }
    // "Kansas steers (saved as Fading grass)", "Default Screen, changed".
    QString describedName() const {
        return QString::fromStdString(herdcalc::describedName(m_state));
    }
    bool changedSinceBase() const { return herdcalc::changedSinceBase(m_state); }

    // The budget of the positions in the ranges in force; computed when
    // they changed since it was last asked for, and only then.
    const TBudgetResults& results() const;
    // How many budgets it has computed: one per change.
    int budgetComputations() const { return m_budgetComputations; }

    void setPositions(const TInputSet& positions) { m_state.positions = positions; }
    void setRanges(Ranges ranges) { m_state.ranges = ranges; }
    // The name shown; what the case was opened as or saved as stays.
    void setName(const QString& name) { m_state.name = name.toStdString(); }
    // A case opened or started under that name: its positions now are those
    // it has not changed from.
    void startFrom(const QString& name);
    // What the case was opened or saved as, taken back from an earlier
    // state (a step undone is no new opening).
    void restoreOrigin(const CaseState& earlier) {
        m_state.savedAs = earlier.savedAs;
        m_state.basePositions = earlier.basePositions;
    }
    // The positions now were saved under that name.
    void markSaved(const QString& savedAs);

    // The case as a record holds it: the name's first 30 characters.
    TCaseRecord record() const { return {caseNameBytes(name()), m_state.positions}; }
    static std::string caseNameBytes(const QString& name);

    // One step per settled user action that changed the case (keys typed
    // into one box, typedInput, make one step); then changed().
    void settle(int typedInput);
    // The case as it is now is where the next step begins, without a step.
    void resetStepBase() { m_lastState = record(); }
    QUndoStack& undoStack() { return m_undo; }
    void undo() { m_undo.undo(); }
    void redo() { m_undo.redo(); }

signals:
    // Once per settled user action, with the case as it now is.
    void changed();
    // An undo or redo wants this case on screen; the view puts it there and
    // calls resetStepBase.
    void putBackRequested(const TCaseRecord& state);

private:
    friend class CaseStep;

    CaseState m_state;
    QUndoStack m_undo;
    TCaseRecord m_lastState; // the case as the last step left it
    mutable TBudgetResults m_results{};
    mutable TInputSet m_resultsOf{};
    mutable Ranges m_resultsRanges = Ranges::Designed;
    mutable bool m_resultsValid = false;
    mutable int m_budgetComputations = 0;
};

} // namespace herdcalc
