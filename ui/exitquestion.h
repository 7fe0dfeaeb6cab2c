// The exit question on the close panel: while it shows, NO has the focus
// and Tab goes between YES and NO only, so that Enter never presses what
// had the focus before; the controls under the panel are disabled, so that
// none that cannot be seen takes the focus. NO gives the focus back.
#pragma once

#include <QPointer>

class QPushButton;
class QWidget;

namespace herdcalc {

class ExitQuestion {
public:
    ExitQuestion() = default;
    ExitQuestion(QWidget* panel, QPushButton* yes, QPushButton* no);

    void ask(QWidget* focusNow);
    void dismiss();
    bool shown() const;

private:
    void cover(bool covered);

    QWidget* m_panel = nullptr;
    QPushButton* m_no = nullptr;
    QPointer<QWidget> m_focusBefore;
};

} // namespace herdcalc
