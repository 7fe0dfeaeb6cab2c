#include "appidentity.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QSettings>
#include <QTimer>

#ifndef HERDCALC_VERSION
#define HERDCALC_VERSION "0.0.0"
#endif

namespace herdcalc {

namespace {

constexpr char kValueLabelProperty[] = "herdcalcValueLabel";

class ValueLabelAccessible : public QAccessibleWidget {
public:
    explicit ValueLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* valueLabelFactory(const QString&, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (label && label->property(kValueLabelProperty).toBool())
        return new ValueLabelAccessible(label);
    return nullptr;
}

} // namespace

void nameTheApplication() {
    // The settings are kept under the program's own name (from its id,
    // org.herdcalc.HerdCalc): ~/.config/HerdCalc/HerdCalc.conf.
    QApplication::setOrganizationName("HerdCalc");
    QApplication::setOrganizationDomain("herdcalc.org");
    QApplication::setApplicationName("HerdCalc");
    QApplication::setApplicationVersion(HERDCALC_VERSION);
    QGuiApplication::setDesktopFileName(kApplicationId);
    moveEarlierSettings();
}

void moveEarlierSettings() {
    // Before the program named its organization, its settings went to
    // "Unknown Organization": read once, moved, and the old file removed.
    const QString earlier = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                      "Unknown Organization", QApplication::applicationName())
                                .fileName();
    if (!QFile::exists(earlier)) return;
    const QSettings from(earlier, QSettings::NativeFormat);
    QSettings to;
    for (const QString& key : from.allKeys())
        if (!to.contains(key)) to.setValue(key, from.value(key));
    to.sync();
    if (to.status() == QSettings::NoError) QFile::remove(earlier);
}

void setWindowIconAfterFirstFrame(QWidget* window) {
    // Looking the icon up in the theme and decoding it costs the first frame
    // several milliseconds: it is set once that frame has been painted.
    class FirstFrame : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != QEvent::Paint) return false;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                // The installed theme icon where there is one, else the one built in.
                const QIcon builtIn(QStringLiteral(":/icons/256/%1.png").arg(kApplicationId));
                QApplication::setWindowIcon(QIcon::fromTheme(kApplicationId, builtIn));
            });
            deleteLater();
            return false;
        }
    };
    window->installEventFilter(new FirstFrame(window));
}

void makeValueLabel(QLabel* label, const QString& name) {
    static const bool installed = [] {
        QAccessible::installFactory(valueLabelFactory);
        return true;
    }();
    (void)installed;
    label->setProperty(kValueLabelProperty, true);
    // The label's first interface was made (and kept) while it was built:
    // drop it, so that the next query comes through the factory.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    label->setAccessibleName(name);
}

} // namespace herdcalc
