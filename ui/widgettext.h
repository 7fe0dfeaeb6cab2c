// Small pieces shared by the window and its companions: the model's UTF-8
// texts as QStrings, and the red message label shown beside a field whose
// text cannot be read.
#pragma once

#include <QColor>
#include <QLabel>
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
