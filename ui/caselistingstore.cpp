/*
 * Keeps one listing in memory in step with the case file by two routes: readings on a worker
 * thread, and changes made in place after the program's own save or delete. refresh() starts a
 * reading, read() does the file work, and readingDone() swaps in or appends what was read. A
 * stored file state tells whether the listing still matches the disk, and a generation number lets
 * a reading begun before another change of the listing be dropped. The file watcher only leads to
 * fileChanged; it starts no reading itself.
 */
#include "caselistingstore.h"

#include <QFileInfo>
#include <QtConcurrent>

namespace herdcalc {

namespace {
// A burst of changes is read once, after it; a steady writer waits at most
// the longest wait.
constexpr int kQuietMs = 300;
constexpr int kLongestWaitMs = 2000;
} // namespace

CaseListingStore::CaseListingStore(std::string dataFile, QObject* parent)
    : QObject(parent), m_path(std::move(dataFile)), m_listing(std::make_shared<CaseListing>()) {
    connect(&m_readingWatcher, &QFutureWatcher<Reading>::finished, this,
            &CaseListingStore::readingDone);
    watchTheFile();
}

CaseListingStore::~CaseListingStore() {
    waitForReading();
}

// The folder tells of the file's making, removal and replacement, the file
// of its writing.
void CaseListingStore::watchTheFile() {
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kQuietMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] {
        const QString file = QString::fromStdString(m_path);
        // The watcher drops a file that was removed or replaced, so its path is added again after
        // a burst, if the file exists by then.
        if (QFileInfo::exists(file) && !m_watcher.files().contains(file)) m_watcher.addPath(file);
        emit fileChanged();
    });
    const QString file = QString::fromStdString(m_path);
    m_watcher.addPath(QFileInfo(file).absolutePath());
    if (QFileInfo::exists(file)) m_watcher.addPath(file);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &CaseListingStore::fileTouched);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CaseListingStore::fileTouched);
}

// A touch restarts the quiet wait only while the new end stays under the longest wait. At 1600 ms
// after the first touch the sum is 1900, so the timer starts anew; at 1750 ms it is 2050, so the
// running timer is left to fire.
void CaseListingStore::fileTouched() {
    if (!m_debounce.isActive()) {
        m_firstTouch.start();
        m_debounce.start(kQuietMs);
    } else if (m_firstTouch.elapsed() + kQuietMs < kLongestWaitMs) {
        m_debounce.start(kQuietMs);
    }
}

void CaseListingStore::adopt(CaseListing listing, const FileState& state) {
    ++m_generation;
    m_listing = std::make_shared<CaseListing>(std::move(listing));
    m_state = state;
    m_read = true;
    emit replaced();
}

void CaseListingStore::followSave(const TCaseRecord& record, const CaseFile& file) {
    // Following in place needs a listing that matched the file just before this save. Had another
    // program written in between, the listing would lack its changes and the record numbers could
    // differ from the file's.
    if (!m_read || !(m_state == file.stateBeforeLastChange())) {
        m_read = false; // out of date: read again when asked
        return;
    }
    ++m_generation;
    const RecordBytes bytes = encodeCase(record);
    const size_t first = m_listing->size();
    const std::vector<size_t> renumbered = m_listing->append(bytes.data());
    m_state = file.stateAfterLastChange();
    emit recordsAppended(first, 1, renumbered);
}

void CaseListingStore::followDelete(size_t n, const CaseFile& file) {
    // A number past the end is treated like a mismatch: nothing is removed, and the listing counts
    // as unread.
    if (!m_read || !(m_state == file.stateBeforeLastChange()) || n >= m_listing->size()) {
        m_read = false;
        return;
    }
    ++m_generation;
    const std::vector<size_t> renumbered = m_listing->remove(n);
    m_state = file.stateAfterLastChange();
    emit recordRemoved(n, renumbered);
}

void CaseListingStore::setOwnChangeUnderWay(bool underWay) {
    m_ownChange = underWay;
    // If the listing has followed the change before this call, the postponed refresh finds equal
    // file states and reads nothing, unless it was forced.
    if (!underWay && std::exchange(m_refreshAfterOwnChange, false))
        refresh(std::exchange(m_forceAgain, false));
}

void CaseListingStore::refresh(bool force) {
    if (m_ownChange) {
        m_refreshAfterOwnChange = true;
        m_forceAgain |= force;
        return;
    }
    if (m_reading) {
        m_readAgain = true;
        m_forceAgain |= force;
        return;
    }
    const FileState now = fileStateOf(m_path);
    if (!force && m_read && now == m_state) return;
    // A file that only grew is read from its old end, once its head is
    // found unchanged.
    std::optional<ListingHead> known;
    // The same device and inode with a size no smaller means the file may only have grown. One
    // that was replaced or cut short is read whole.
    if (!force && m_read && m_state.exists && now.exists && now.device == m_state.device &&
        now.inode == m_state.inode && now.size >= m_state.size)
        known = ListingHead::of(*m_listing);
    m_reading = true;
    m_readingGeneration = m_generation;
    ++m_readingsStarted;
    m_readingWatcher.setFuture(
        m_readingThread.run(&CaseListingStore::read, m_path, known, m_lockWait));
}

void CaseListingStore::waitForReading() {
    // A future whose result was taken is done with: only one under way is waited for.
    if (m_reading) m_readingWatcher.waitForFinished();
}

void CaseListingStore::takeInReading() {
    // A reading taken in may start another (the file changed meanwhile).
    while (m_reading) {
        m_readingWatcher.waitForFinished();
        readingDone();
    }
}

// Runs on the worker thread, so it works from its arguments alone and touches no member.
// Exceptions end here: the kind stays Failed and the text travels back in the reading.
CaseListingStore::Reading CaseListingStore::read(const std::string& path,
                                                 std::optional<ListingHead> known,
                                                 std::chrono::milliseconds lockWait) {
    Reading reading;
    try {
        CaseFile file(path);
        file.setLockWait(lockWait);
        if (!file.openForReading()) {
            reading.kind = Reading::Kind::NoFile;
            return reading;
        }
        if (known) {
            if (std::optional<RecordBuffer> tail = file.readAppended(*known, &reading.state)) {
                reading.kind = Reading::Kind::Tail;
                reading.tail = std::move(*tail);
                reading.knownCount = known->count;
                return reading;
            }
        }
        RecordBuffer bytes = file.readAllRecords(&reading.state);
        file.closeCaseFile();
        reading.whole = std::make_shared<CaseListing>(std::move(bytes));
        reading.kind = Reading::Kind::Whole;
    } catch (const CaseFileInUse& e) {
        reading.error = QString::fromStdString(e.what());
        reading.inUse = true;
    } catch (const std::exception& e) {
        reading.error = QString::fromStdString(e.what());
    }
    return reading;
}

void CaseListingStore::readingDone() {
    // Taken in already (takeInReading), before the watcher's signal came.
    if (!m_reading) return;
    // Cleared before any refresh below, which would otherwise only note a repeat and start
    // nothing.
    m_reading = false;
    Reading reading = m_readingWatcher.future().takeResult(); // moved, not copied
    if (m_readingGeneration != m_generation) {
        // The program's own save or delete (or the Files page's reading)
        // came in between: what was read may be older than the listing.
        refresh(std::exchange(m_forceAgain, false));
        return;
    }
    ++m_generation;
    switch (reading.kind) {
    case Reading::Kind::Failed:
        emit readFailed(reading.error, reading.inUse);
        return; // the listing stays as it was
    case Reading::Kind::NoFile:
        m_listing = std::make_shared<CaseListing>();
        m_state = {};
        m_read = true;
        emit replaced();
        break;
    case Reading::Kind::Whole:
        m_listing = std::move(reading.whole);
        m_state = reading.state;
        m_read = true;
        emit replaced();
        break;
    case Reading::Kind::Tail:
        // The new state is kept even when the tail is empty, so that a file whose state changed
        // without added records is not read again for it; no signal is sent then.
        m_state = reading.state;
        if (!reading.tail.empty()) {
            const size_t count = reading.tail.size() / kRecordSize;
            const size_t first = m_listing->size();
            const std::vector<size_t> renumbered = m_listing->appendAll(reading.tail.data(), count);
            emit recordsAppended(first, count, renumbered);
        }
        break;
    }
    const bool force = std::exchange(m_forceAgain, false);
    // A file written to while it was being read no longer matches the state just stored, so
    // another reading starts. This is why takeInReading loops.
    if (std::exchange(m_readAgain, false) || !(fileStateOf(m_path) == m_state)) refresh(force);
}

} // namespace herdcalc
