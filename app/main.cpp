// HerdCalc: one window, run until it closes.
#include "casefile.h"
#include "herdcalc.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    herdcalc::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    herdcalc::TForm1 form;
    form.showMaximized();
    return app.exec();
}
