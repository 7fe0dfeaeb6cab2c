// A thread of a window's own for work beside it (a risk run, a season's
// risk line, reading or writing the case file), one piece of work at a time. Not Qt's
// global pool: the raster engine fills large areas of a repaint on that
// pool's threads while the window's thread waits for them, so a run
// holding them would hold the repaint, and the key the user waits for, up
// until the run ends.
#pragma once

#include <QThreadPool>
#include <QtConcurrent>
#include <utility>

namespace herdcalc {

class WorkerThread : public QThreadPool {
public:
    explicit WorkerThread(QObject* parent = nullptr) : QThreadPool(parent) { setMaxThreadCount(1); }
    // QtConcurrent::run on this thread: after the work given before.
    template <class Function, class... Args> auto run(Function&& function, Args&&... args) {
        return QtConcurrent::run(static_cast<QThreadPool*>(this), std::forward<Function>(function),
                                 std::forward<Args>(args)...);
    }
};

} // namespace herdcalc
