// Starts a window maximised and quits once its first frame has been painted:
// run under `time` or hyperfine to measure start-up. Built three times: with
// the HerdCalc window and, for comparison, with an empty window and with a
// window that shows one label in the window's font (text drawn, so the first
// font load is paid on both sides).
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

#if defined(HERDCALC_PROBE_EMPTY)
using Window = QWidget;
#elif defined(HERDCALC_PROBE_LABEL)
#include <QLabel>
class Window : public QWidget {
public:
    Window() : m_label("PASTURING COST ANALYSIS INPUT DATA", this) {
        QFont font("Arial");
        font.setPixelSize(19);
        setFont(font);
        m_label.move(20, 20);
    }

private:
    QLabel m_label;
};
#else
#include "appidentity.h"
#include "herdcalc.h"
using Window = herdcalc::TForm1;
#endif

namespace {

// Ends the process as soon as the first paint of the window has run to its
// end: what the program does after its first frame (the window icon) is
// not start-up. Installed last, so that its timer comes first.
class FirstFrame : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { ::_exit(0); });
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#if !defined(HERDCALC_PROBE_EMPTY) && !defined(HERDCALC_PROBE_LABEL)
    herdcalc::nameTheApplication(); // as the program starts
#endif
    Window window;
#if !defined(HERDCALC_PROBE_EMPTY) && !defined(HERDCALC_PROBE_LABEL)
    herdcalc::setWindowIconAfterFirstFrame(&window);
#endif
    FirstFrame probe;
    window.installEventFilter(&probe);
    // Without a window manager (bare Xvfb) showMaximized leaves a window at
    // its own size, while HerdCalc sizes itself to the screen: the baselines
    // take the screen's size too, so that every window paints as many pixels.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.resize(screen->availableGeometry().size());
    window.showMaximized();
    return app.exec();
}
