// One ranged number box for every setting beside the main window's inputs
// (the price slide, the target, steps, spans, the risk, protection and
// season settings). It reads in the regional form, takes a value as it is
// typed, and while its text is refused keeps in force the value it had
// before the entry began (typing "99999999" into a box of 0 to 50 never puts
// its first digit in force), marks the box and says why beside it until the
// text is mended. It reads the grouping its locale writes ("1,500" under
// en_US, "1.500" under de_DE), and a refusal names the box and its true
// reason: not a number, below its least or above its most (with the
// limit), then whatever rule of its own the box adds. Print and exports
// ask refusal() first, as the main window does for its boxes.
#pragma once

#include "resulttext.h"

#include <QLineEdit>
#include <QString>
#include <functional>
#include <limits>
#include <optional>

namespace herdcalc {

class NumberField : public QLineEdit {
    Q_OBJECT
public:
    // The values a box takes, in its own units, and how a limit is
    // written in a refusal: "$1", "100 %", "2,200 lb".
    struct Limits {
        double least = -std::numeric_limits<double>::infinity();
        double most = std::numeric_limits<double>::infinity();
        bool leastExcluded = false; // a value must lie above the least
        bool whole = false;         // whole numbers only
        bool money = false;         // the limits are written as money
        int decimals = 0;           // of a limit written
        QString unit;               // after a limit: " lb", " %", "/cwt"
        // Writes a limit in place of the above: an input's own form.
        std::function<QString(double)> write;
        QString mostIs; // what the most stands for: "the head sold"

        static Limits between(double least, double most, const QString& unit = {}) {
            Limits limits;
            limits.least = least;
            limits.most = most;
            limits.unit = unit;
            return limits;
        }
        static Limits ofMoney(double least, double most, const QString& unit = {}) {
            Limits limits = between(least, most, unit);
            limits.money = true;
            return limits;
        }
    };
    // The limits in force when the text is read (the ranges, the case's
    // head); none: any number.
    using LimitsOf = std::function<std::optional<Limits>()>;
    // Why a value within the limits is refused by a rule of the box's own
    // (the first end of a span below the second); empty when it is
    // accepted. Asked only with a number read (none: the box is empty and
    // follows).
    using Acceptance = std::function<QString(std::optional<double> read)>;
    // The value in force said in a phrase: "the tabs use a slide of 8.00".
    using InForcePhrase = std::function<QString(std::optional<double> value)>;

    // subject names the box in a refusal: "Price slide".
    NumberField(const char* objectName, const QString& subject, QWidget* parent);

    void setLimits(const Limits& limits) {
        m_limits = [limits] { return std::optional<Limits>(limits); };
    }
    void setLimits(LimitsOf limits) { m_limits = std::move(limits); }
    void setAcceptance(Acceptance acceptance) { m_acceptance = std::move(acceptance); }
    // A limit as a refusal writes it: "$10,000,000,000", "100 %".
    QString limitText(const Limits& limits, double limit) const;
    void setInForcePhrase(InForcePhrase phrase) { m_inForcePhrase = std::move(phrase); }
    // An empty box is accepted and means "follows" (value() is none): the
    // placeholder text says what it follows.
    void setEmptyFollows(bool follows) { m_emptyFollows = follows; }
    // The separator the box reads and writes; a value in force is shown
    // again in the new form.
    void setRegional(const TRegionalSettings& regional);
    // Writes a value (none: empty) as the box's text with the fewest
    // decimals that show it, at least leastDecimals, and puts it in force.
    void setValue(std::optional<double> value, int leastDecimals = 0);
    // Shows a text as if typed, without changing the value before the entry
    // (a text from code that is to be read like the user's).
    void setTypedText(const QString& text);

    std::optional<double> value() const { return m_value; }
    // The text shows the value in force.
    bool inForce() const { return m_problem.isEmpty(); }
    // Why the text is not in force, empty when it is.
    const QString& problem() const { return m_problem; }
    // For a print or an export that stops: "Price slide: "99999999" is not
    // in force, the tabs use a slide of 0.00."
    QString refusal() const;
    // The acceptance changed (a new case moved the range): the text is read
    // again; a value no longer accepted leaves the box marked.
    void recheck();
    const TRegionalSettings& regional() const { return m_regional; }

signals:
    // The value in force changed by the user's typing.
    void valueEdited();
    // The box became marked or mended.
    void problemChanged();

private:
    void typed();
    void finished();
    // Reads the text: the value it gives, or why it is refused.
    std::pair<std::optional<double>, QString> read() const;
    void setProblem(const QString& problem);

    QString m_subject;
    LimitsOf m_limits;
    Acceptance m_acceptance;
    InForcePhrase m_inForcePhrase;
    TRegionalSettings m_regional = TRegionalSettings::usEnglish();
    std::optional<double> m_value;
    std::optional<double> m_beforeEntry; // in force when the entry began
    QString m_problem;
    bool m_emptyFollows = false;
    bool m_inEntry = false; // typed into since the last Enter, leaving or setValue
};

} // namespace herdcalc
