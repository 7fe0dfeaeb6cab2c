/*
 * Fills, shows and hides the memo and its Close button together or apart, keeping no state of its
 * own: whether the panel can be closed is read from the button itself.
 */
#include "messagepanel.h"

#include "memo.h"
#include "widgettext.h"

#include <QPushButton>
#include <algorithm>

namespace herdcalc {

void MessagePanel::show(const std::vector<std::string_view>& lines) {
    m_close->show();
    m_memo->show();
    m_memo->clearLines();
    for (std::string_view line : lines)
        m_memo->addLine(qs(line));
}

void MessagePanel::showRefusal(const std::vector<std::string>& lines) {
    m_memo->clearLines();
    for (const std::string& line : lines)
        m_memo->addLine(qs(line));
    m_memo->show();
}

void MessagePanel::hide() {
    m_memo->hide();
    m_close->hide();
}

void MessagePanel::close() {
    m_memo->clearLines();
    hide();
}

void MessagePanel::clearMemo() {
    m_memo->clearLines();
    m_memo->hide();
}

bool MessagePanel::closable() const {
    // isHidden() looks at the button alone, so a shown button counts even while its window is not
    // on screen.
    return !m_close->isHidden();
}

void MessagePanel::fit(int margin) {
    const QRect inside = m_memo->parentWidget()->contentsRect();
    m_memo->setGeometry(m_memo->geometry().intersected(inside));
    // With the memo's bottom at 299, the button at 270 and a margin of 4, 33 pixels are reserved.
    m_memo->reserveBottom(std::max(0, m_memo->geometry().bottom() - m_close->y() + margin));
}

} // namespace herdcalc
