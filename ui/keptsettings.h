// Settings kept between runs, read and written in one form whatever the
// locale: numbers as the shortest text that reads back to the same double,
// with "." ("0.1", "-30", "1e+300"), read by the program's own reader. A
// value that is missing, of the wrong type, unreadable or out of its range
// gives its default alone; the rest of the settings are read as kept.
#pragma once

#include "inputset.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace herdcalc {

class KeptSettings {
public:
    // Keys below a group ("risk/protection"), or at the top.
    explicit KeptSettings(const QString& group = {});
    ~KeptSettings();

    bool contains(const QString& key) const { return m_settings.contains(key); }
    void remove(const QString& key) { m_settings.remove(key); }

    // A number from least to most, else the fallback.
    double number(const QString& key, double fallback, double least, double most) const;
    // A number from least to most, none when missing, empty or unreadable.
    std::optional<double> optionalNumber(const QString& key, double least, double most) const;
    // A whole number from least to most (an enum's index), else the fallback.
    int whole(const QString& key, int fallback, int least, int most) const;
    bool flag(const QString& key, bool fallback) const;
    QString text(const QString& key, const QString& fallback = {}) const;
    QStringList lines(const QString& key) const;
    QByteArray bytes(const QString& key) const;

    void setNumber(const QString& key, double value);
    void setOptionalNumber(const QString& key, std::optional<double> value);
    void setWhole(const QString& key, int value);
    void setFlag(const QString& key, bool value);
    void setText(const QString& key, const QString& value);
    void setLines(const QString& key, const QStringList& value);
    void setBytes(const QString& key, const QByteArray& value);

    // One number of a kept line's parts, read as a kept number is.
    static std::optional<double> numberOf(const QString& text);
    static QString textOf(double value);

private:
    QSettings m_settings;
};

// The ranges in force at the last exit, kept under "ranges" in the
// --ranges option's words; anything else reads as the designed ranges.
Ranges keptRanges();
void keepRanges(Ranges ranges);
// The ranges a word of the --ranges option names ("today", "designed"), or none.
std::optional<Ranges> rangesNamed(const QString& word);

} // namespace herdcalc
