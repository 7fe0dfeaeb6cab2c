// Small pieces shared by the window and its companions: the model's UTF-8
// texts as QStrings, and the red message label shown beside a field whose
// text cannot be read.
#pragma once

#include "palette.h"

#include <QAbstractItemView>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <string_view>

namespace herdcalc {

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A label that names a field (its buddy) for the keyboard and screen readers.
inline QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// A box whose text is not in force (the value in use differs, or the text
// cannot be read): dark red on pink, the reason in its tooltip. An empty
// reason clears the mark.
inline void markNotInForce(QWidget* box, const QString& reason) {
    if (reason.isEmpty()) {
        box->setPalette(QPalette());
        box->setToolTip({});
        return;
    }
    QPalette marked;
    marked.setColor(QPalette::Text, kPalette.problemText);
    marked.setColor(QPalette::Base, kPalette.problemBase);
    box->setPalette(marked);
    box->setToolTip(reason);
}

// Enter and Return press a push button that has the focus, as Space does,
// everywhere in a window (a push button takes Enter only when it is an
// "auto default" one, which outside a dialog changes nothing else).
inline void letEnterPressButtons(QWidget* window) {
    for (QPushButton* button : window->findChildren<QPushButton*>())
        button->setAutoDefault(true);
}

// Tab and Shift+Tab leave every table of a window for the next control
// (the arrows move within it): a table that takes Tab from cell to cell
// keeps the keyboard inside it for good.
inline void letTabLeaveTables(QWidget* window) {
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>())
        view->setTabKeyNavigation(false);
}

// A table cell whose text is not in force, marked as a box is; an empty
// reason clears the mark.
template <class Item> void markCell(Item* item, const QString& reason) {
    item->setBackground(reason.isEmpty() ? QBrush() : QBrush(kPalette.problemBase));
    item->setForeground(reason.isEmpty() ? QBrush() : QBrush(kPalette.problemText));
    item->setToolTip(reason);
}

inline QLabel* fieldMessageLabel(const char* objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kPalette.problemText);
    label->setPalette(palette);
    return label;
}

} // namespace herdcalc
