#include "casedocument.h"

namespace herdcalc {

// One step of the case: the case before it and after it. Keys typed one
// after another into one box make one step, the entry.
class CaseStep : public QUndoCommand {
public:
    CaseStep(CaseDocument& document, TCaseRecord before, TCaseRecord after, int typedInput)
        : m_document(document), m_before(std::move(before)), m_after(std::move(after)),
          m_typedInput(typedInput) {}
    void undo() override { emit m_document.putBackRequested(m_before); }
    void redo() override {
        if (!std::exchange(m_done, false)) emit m_document.putBackRequested(m_after);
    }
    int id() const override { return m_typedInput >= 0 ? 1000 + m_typedInput : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        m_after = static_cast<const CaseStep*>(other)->m_after;
        setObsolete(m_after == m_before);
        return true;
    }

private:
    CaseDocument& m_document;
    TCaseRecord m_before;
    TCaseRecord m_after;
    int m_typedInput;   // the box typed into, or -1
    bool m_done = true; // pushed after the change was made
};

CaseDocument::CaseDocument(QObject* parent) : QObject(parent) {}

const TBudgetResults& CaseDocument::results() const {
    if (!m_resultsValid || m_resultsOf != m_state.positions || m_resultsRanges != m_state.ranges) {
        m_results = computeBudget(m_state.positions, m_state.ranges);
        m_resultsOf = m_state.positions;
        m_resultsRanges = m_state.ranges;
        m_resultsValid = true;
        ++m_budgetComputations;
    }
    return m_results;
}

void CaseDocument::startFrom(const QString& name) {
    setName(name);
    m_state.savedAs.clear();
    m_state.basePositions = m_state.positions;
}

void CaseDocument::markSaved(const QString& savedAs) {
    const std::string saved = nameFromFileBytes(caseNameBytes(savedAs));
    m_state.savedAs = saved == m_state.name ? std::string() : saved;
    m_state.basePositions = m_state.positions;
}

std::string CaseDocument::caseNameBytes(const QString& name) {
    // One byte per character in the file: the first 30 characters are its
    // first 30 bytes.
    return nameToFileBytes(name.toStdString()).substr(0, kMaxNameBytes);
}

void CaseDocument::settle(int typedInput) {
    const TCaseRecord now = record();
    if (now != m_lastState) {
        int changedInputs = 0;
        int changedInput = -1;
        for (int i = 0; i < kInputCount; ++i) {
            if (now.positions[i] == m_lastState.positions[i]) continue;
            ++changedInputs;
            changedInput = i;
        }
        // An entry is one step only while it is the one input that changed.
        if (changedInputs != 1 || changedInput != typedInput ||
            now.caseName != m_lastState.caseName)
            typedInput = -1;
        m_undo.push(new CaseStep(*this, m_lastState, now, typedInput));
        m_lastState = now;
    }
    emit changed();
}

} // namespace herdcalc
