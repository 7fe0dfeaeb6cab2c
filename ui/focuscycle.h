// Tab and Shift+Tab that go round a few controls only, for a part of the
// window that lies over others while it shows (the Files page, the exit
// question): the keyboard never reaches what it covers.
#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QWidget>
#include <functional>

namespace herdcalc {

class FocusCycle : public QObject {
public:
    // The controls in their order at the moment of the key; those hidden or
    // disabled are passed over.
    using Members = std::function<QList<QWidget*>()>;

    FocusCycle(Members members, QObject* parent) : QObject(parent), m_members(std::move(members)) {}

    // Tab on this control goes round the cycle.
    void watch(QWidget* control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const bool forward = key->key() == Qt::Key_Tab;
        if (!forward && key->key() != Qt::Key_Backtab) return false;
        QList<QWidget*> members;
        for (QWidget* w : m_members())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) members << w;
        const qsizetype at = members.indexOf(static_cast<QWidget*>(watched));
        if (at < 0) return false;
        const qsizetype next = (at + (forward ? 1 : members.size() - 1)) % members.size();
        members[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    Members m_members;
};

} // namespace herdcalc
