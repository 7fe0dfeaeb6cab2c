// HerdCalc: one window, run until it closes.
#include "herdcalc.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    herdcalc::TForm1 form;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int titleBar = app.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    form.FormCreate(screen->geometry().width(), screen->availableGeometry().height() - titleBar,
                    static_cast<int>(screen->logicalDotsPerInchX()));
    form.showMaximized();
    return app.exec();
}
