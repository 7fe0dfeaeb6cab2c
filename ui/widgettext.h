// Small pieces shared by the window and its companions: the model's UTF-8
// texts as QStrings, and the red message label shown beside a field whose
// text cannot be read.
#pragma once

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
    marked.setColor(QPalette::Text, QColor(0xB0, 0x00, 0x00));
    marked.setColor(QPalette::Base, QColor(0xFF, 0xE4, 0xE4));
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

inline QLabel* fieldMessageLabel(const char* objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xB0, 0, 0));
    label->setPalette(palette);
    return label;
}

} // namespace herdcalc
