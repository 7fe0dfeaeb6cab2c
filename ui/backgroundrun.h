// A run of plain work off the window's thread (a risk run, a season's
// risk line): the work takes a copy of its inputs, every run gets an id of
// its own, a change makes every earlier run stale and cancels it, and only
// the latest run's result is handed back, on the window's thread. A stale
// result is never shown or exported.
#pragma once

#include "workerthread.h"

#include <QFutureWatcher>
#include <QtConcurrent>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace herdcalc {

template <class Result> class BackgroundRun {
public:
    // keepGoing() turns false once the run is stale; the work then returns none.
    using Work = std::function<std::optional<Result>(const std::function<bool()>& keepGoing)>;
    using Done = std::function<void(Result&&)>;

    explicit BackgroundRun(Done done) : m_done(std::move(done)) {
        QObject::connect(&m_watcher, &QFutureWatcher<std::optional<Result>>::finished, &m_watcher,
                         [this] { finished(); });
    }
    ~BackgroundRun() {
        cancelUnderWay();
        m_watcher.waitForFinished();
    }
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // The inputs changed: every run so far is stale, and a new one is due.
    void invalidate() {
        ++m_latest;
        m_pending = {};
        cancelUnderWay();
    }
    // Nothing is due after all (there is nothing to work out).
    void settle() {
        m_pending = {};
        m_shown = m_latest;
    }
    // Starts the latest run; while a stale one is still stopping, it starts
    // as soon as that one has.
    void start(Work work) {
        if (m_watcher.isRunning()) {
            m_pending = std::move(work);
            return;
        }
        m_running = m_latest;
        m_cancel = std::make_shared<std::atomic<bool>>(false);
        m_watcher.setFuture(m_thread.run([work = std::move(work), cancel = m_cancel] {
            return work([&cancel] { return !cancel->load(std::memory_order_relaxed); });
        }));
    }
    // The latest run is due or under way: what is on screen is not its result.
    bool busy() const { return m_shown != m_latest; }
    bool underWay() const { return m_watcher.isRunning(); }

private:
    void cancelUnderWay() {
        if (m_cancel) m_cancel->store(true);
    }
    void finished() {
        std::optional<Result> result = m_watcher.result();
        const uint64_t run = m_running;
        if (m_pending) {
            Work next = std::move(m_pending);
            m_pending = {};
            start(std::move(next));
            return;
        }
        if (run != m_latest || !result) return; // stale
        m_shown = run;
        m_done(std::move(*result));
    }

    Done m_done;
    WorkerThread m_thread; // outlives the watcher: a run's end is waited for first
    QFutureWatcher<std::optional<Result>> m_watcher;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    Work m_pending;
    uint64_t m_latest = 0;  // the id the next result must have
    uint64_t m_running = 0; // the run the watcher follows
    uint64_t m_shown = 0;   // the run whose result is shown
};

} // namespace herdcalc
