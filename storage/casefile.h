// The case file: a plain sequence of 120-byte case records in save order,
// no header. One object owns the one handle on it. Every failure is raised
// as a CaseFileError that names the file and the reason; no write is buffered
// here, and each append or delete is flushed to the disk before it returns.
//
// Other programs may share the file, so it stays a plain record file; our own
// operations hold an advisory lock (flock) for their whole run, so that two
// running copies never lose or tear each other's records. A lock that
// another program holds is waited for a short while only; the operation is
// then refused and changes nothing. Only a plain file is ever opened: a
// special file of that name (a FIFO, a device) is refused without waiting. An append or a
// delete acts on the file that the name names at that moment: when the open
// handle no longer is that file (deleted or replaced), the name is opened
// again first.
#pragma once

#include "caselisting.h"
#include "caserecord.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace herdcalc {

class CaseFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The user stopped a long search; nothing was written.
class CaseFileSearchCancelled : public CaseFileError {
public:
    CaseFileSearchCancelled() : CaseFileError("The search of the case file was cancelled.") {}
};
// Another program held the file locked for longer than the wait.
class CaseFileInUse : public CaseFileError {
public:
    using CaseFileError::CaseFileError;
};

// Record numbers count from 0; a file may hold more records than an int counts.
using RecordNumber = int64_t;

// What tells that a file changed: its identity, size and modification time.
struct FileState {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified = 0; // ns
    bool operator==(const FileState&) const = default;
};
FileState fileStateOf(const std::string& path);

// The most records the name lists can show (a list row is an int, and the
// OPEN list holds one item more than the file).
constexpr RecordNumber kMaxListedCases = 2147483646;

class CaseFile {
public:
    // A relative path lies in the working directory at the moment of opening.
    explicit CaseFile(std::string path = "herdcalc.dat");
    ~CaseFile();
    CaseFile(const CaseFile&) = delete;
    CaseFile& operator=(const CaseFile&) = delete;

    // Opens the file for reading and writing, creating it empty only where
    // none exists; an earlier handle is closed first.
    void openCaseFile();
    // Opens an existing file for reading only, never creating, writing or
    // cutting it: false (and closed) when there is no file. Appends and
    // deletes on it fail.
    bool openForReading();
    // Whole records only: a trailing fragment is not a record.
    RecordNumber caseCount() const;
    TCaseRecord readCase(RecordNumber n) const;
    // Refuses a file of more than kMaxListedCases records.
    std::vector<std::string> readCaseNames() const;
    // Every record in file order, in one pass; refuses a file of more than
    // kMaxListedCases records as the name list does.
    std::vector<TCaseRecord> readCases() const;
    // Every whole record as the lists show it, in one read; refuses a file of
    // more than kMaxListedCases records as the name list does.
    CaseListing readListing() const;
    // Every whole record's bytes, and the file's state as they were read.
    RecordBuffer readAllRecords(FileState* state = nullptr) const;
    // The records after those of a listing, when the file still begins with
    // them (checked on its sample), and the file's state as they were read;
    // none when the file no longer begins so.
    std::optional<RecordBuffer> readAppended(const ListingHead& known, FileState* state) const;
    // Record numbers of every record whose name equals byte for byte.
    // keepGoing, if any, is asked every few thousand records; false stops
    // the search with CaseFileSearchCancelled.
    std::vector<RecordNumber> findCases(const std::string& name,
                                        const std::function<bool()>& keepGoing = {}) const;
    // Writes at 120 x caseCount, over any trailing fragment.
    void appendCase(const TCaseRecord& record);
    // Moves every later record down by one, lowest first, then cuts the file.
    void deleteCase(RecordNumber n);
    // Finds and deletes the occurrence-th record of that name (1 for the
    // first, in file order) under one lock, so that no other copy of the
    // program can move the records in between. Returns the record number
    // deleted, none when no such record exists.
    std::optional<RecordNumber> deleteCaseNamed(const std::string& name, RecordNumber occurrence);
    std::optional<RecordNumber> deleteFirstCase(const std::string& name) {
        return deleteCaseNamed(name, 1);
    }
    void closeCaseFile();

    bool isOpen() const { return m_fd >= 0; }
    // The file's state as the last append or delete left it, taken under its lock.
    const FileState& stateAfterLastChange() const { return m_lastChange; }
    const FileState& stateBeforeLastChange() const { return m_beforeLastChange; }
    // How long an operation waits for a lock that another program holds.
    static constexpr std::chrono::milliseconds kDefaultLockWait{2000};
    void setLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }
    // What happens between two tries of a lock another program holds: by
    // default a sleep of the given time; a window processes its events
    // instead, so that it does not freeze while it waits.
    using LockWaiter = std::function<void(std::chrono::milliseconds)>;
    void setLockWaiter(LockWaiter waiter) { m_lockWaiter = std::move(waiter); }
    const std::string& path() const { return m_path; }

private:
    class Lock;
    void requireOpen() const;
    void requireWritable() const;
    [[noreturn]] void fail(const std::string& what, int error) const;
    [[noreturn]] void failInUse() const;
    int openRegular(int flags) const;
    int openByName() const;
    void lockTheNamedFile(Lock& lock);
    RecordNumber countRecords() const;
    void scanRecords(RecordNumber count,
                     const std::function<bool(RecordNumber, const uint8_t*)>& visit) const;
    void scanNames(RecordNumber count,
                   const std::function<bool(RecordNumber, std::string)>& visit) const;
    RecordNumber listableCount() const;
    void readAt(off_t offset, uint8_t* bytes, size_t length) const;
    void writeAt(off_t offset, const uint8_t* bytes, size_t length);
    void removeRecord(RecordNumber n, RecordNumber count);
    void flush();
    FileState openState() const;

    std::string m_path;
    FileState m_lastChange;
    FileState m_beforeLastChange;
    int m_fd = -1;
    bool m_readOnly = false;
    std::chrono::milliseconds m_lockWait = kDefaultLockWait;
    LockWaiter m_lockWaiter;
};

// A write past the file-size limit (ulimit -f) would end the process with
// SIGXFSZ; ignored, the write fails with EFBIG and is reported like a full
// disk. The program calls this once at start.
void ignoreFileSizeSignal();

} // namespace herdcalc
