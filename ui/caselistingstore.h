// The saved cases of herdcalc.dat as both windows list them: one listing,
// shared by the Files page's lists and the Compare tab. It is read when a
// list asks for it, off the window's thread (only the records added when the
// file only grew), and kept current in place by the program's own saves and
// deletes, so that neither a save nor another program's writing makes the
// window wait for a whole reading of a large file. A reading that fails
// keeps the listing as it was.
#pragma once

#include "casefile.h"
#include "caselisting.h"
#include "workerthread.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <memory>

namespace herdcalc {

class CaseListingStore : public QObject {
    Q_OBJECT
public:
    explicit CaseListingStore(std::string dataFile, QObject* parent = nullptr);
    ~CaseListingStore() override;

    const std::string& path() const { return m_path; }
    const CaseListing& listing() const { return *m_listing; }
    // A reading has succeeded (the listing stands for the file, or for no file).
    bool hasRead() const { return m_read; }
    bool fileExists() const { return m_state.exists; }
    bool reading() const { return m_reading; }
    // The listing stands for the file as it is on the disk now.
    bool current() const { return m_read && fileStateOf(m_path) == m_state; }
    // The state of the file the listing stands for.
    const FileState& state() const { return m_state; }

    // A listing just read on the window's thread (by the Files page).
    void adopt(CaseListing listing, const FileState& state);
    // The program's own save or delete, as the case file reports it: the
    // listing follows in place when it stood for the file as it was before,
    // and is read again at the next refresh otherwise.
    void followSave(const TCaseRecord& record, const CaseFile& file);
    void followDelete(size_t n, const CaseFile& file);
    // While the program's own save or delete is under way, a change seen in
    // the file is its own, which the listing follows once it is done: no
    // reading starts meanwhile (one would take the file's lock from the
    // change). At the end, a refresh asked for meanwhile is made.
    void setOwnChangeUnderWay(bool underWay);

    // Reads the file again, off the window's thread, when it changed since
    // the listing was read (always, whole, when forced); replaced() or
    // recordsAppended() follows, or readFailed().
    void refresh(bool force = false);
    // Waits for a reading under way (tests, closing).
    void waitForReading();
    // Waits for a reading under way and takes its result in at once, so
    // that listing() stands for what was read (the signal that would take
    // it in runs only later, from the event loop).
    void takeInReading();
    // How long a reading waits for a lock another program holds.
    void setLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }
    // Readings started so far (tests, benchmarks).
    int readingsStarted() const { return m_readingsStarted; }

signals:
    void replaced();
    // Records first to first + count - 1 were added; the others whose
    // number changed with them.
    void recordsAppended(size_t first, size_t count, const std::vector<size_t>& renumbered);
    void recordRemoved(size_t n, const std::vector<size_t>& renumbered);
    // inUse: another program held the file locked.
    void readFailed(const QString& reason, bool inUse);
    // The file changed on the disk (the program's own writing included):
    // once after a burst of changes, and never later than two seconds after
    // the first, so that a steady writer cannot hold it back.
    void fileChanged();

private:
    struct Reading {
        enum class Kind { Whole, Tail, NoFile, Failed } kind = Kind::Failed;
        std::shared_ptr<CaseListing> whole;
        RecordBuffer tail;
        size_t knownCount = 0;
        FileState state;
        QString error;
        bool inUse = false;
    };
    static Reading read(const std::string& path, std::optional<ListingHead> known,
                        std::chrono::milliseconds lockWait);
    void readingDone();
    void watchTheFile();
    void fileTouched();

    std::string m_path;
    std::shared_ptr<CaseListing> m_listing;
    FileState m_state;
    bool m_read = false;
    bool m_reading = false;
    bool m_readAgain = false;
    bool m_forceAgain = false;
    bool m_ownChange = false;
    bool m_refreshAfterOwnChange = false;
    // Counts the listing's changes: a reading begun before a change is not
    // applied after it.
    uint64_t m_generation = 0;
    uint64_t m_readingGeneration = 0;
    int m_readingsStarted = 0;
    std::chrono::milliseconds m_lockWait = CaseFile::kDefaultLockWait;
    WorkerThread m_readingThread;
    QFutureWatcher<Reading> m_readingWatcher;
    QFileSystemWatcher m_watcher;
    QTimer m_debounce;
    QElapsedTimer m_firstTouch;
};

} // namespace herdcalc
