/*
 * Puts the exit question over the window and takes it away again. Both ways go through cover,
 * which disables or enables the controls beneath the panel.
 */
#include "exitquestion.h"

#include "focuscycle.h"

#include <QPushButton>

namespace herdcalc {

ExitQuestion::ExitQuestion(QWidget* panel, QPushButton* yes, QPushButton* no)
    : m_panel(panel), m_no(no) {
    auto* cycle = new FocusCycle([yes, no] { return QList<QWidget*>{yes, no}; }, panel);
    cycle->watch(yes);
    cycle->watch(no);
}

void ExitQuestion::ask(QWidget* focusNow) {
    // Asked again while the panel shows, focusNow may be YES or NO, so the first value is kept.
    if (m_panel->isHidden()) m_focusBefore = focusNow;
    m_panel->show();
    cover(true);
    m_no->setFocus(Qt::OtherFocusReason);
}

void ExitQuestion::dismiss() {
    // Comes before the focus goes back, since a control still disabled would fail the isEnabled
    // test.
    cover(false);
    m_panel->hide();
    if (m_focusBefore && m_focusBefore->isEnabled() && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
}

bool ExitQuestion::shown() const {
    return !m_panel->isHidden();
}

void ExitQuestion::cover(bool covered) {
    const QRect panel = m_panel->geometry();
    for (QWidget* sibling :
         m_panel->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != m_panel && panel.contains(sibling->geometry().center()))
            sibling->setEnabled(!covered);
    }
}

} // namespace herdcalc
