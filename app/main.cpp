// HerdCalc: one window, run until it closes.
#include "appidentity.h"
#include "casefile.h"
#include "herdcalc.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    herdcalc::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    herdcalc::nameTheApplication();
    herdcalc::TForm1 form;
    herdcalc::setWindowIconAfterFirstFrame(&form);
    form.showMaximized();
    return app.exec();
}
