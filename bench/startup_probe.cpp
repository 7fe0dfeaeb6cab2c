// Starts a window maximised and quits once its first frame has been painted:
// run under `time` or hyperfine to measure start-up. Built twice: with the
// HerdCalc window and, for comparison, with an empty window.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#ifdef HERDCALC_PROBE_EMPTY
using Window = QWidget;
#else
#include "herdcalc.h"
using Window = herdcalc::TForm1;
#endif

namespace {

// Quits after the first paint of the window has run to its end.
class FirstFrame : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QApplication::quit);
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    FirstFrame probe;
    window.installEventFilter(&probe);
    window.showMaximized();
    return app.exec();
}
