// The lot book: every lot and its events in one SQLite database beside the
// case file. Plain C++ over Debian's libsqlite3, no Qt.
//
// Each user action is one transaction, committed with synchronous=FULL
// before it is reported saved, and checked as a whole first (nothing is
// half saved). The rollback journal is used rather than WAL: two copies of
// the program on one book work either way on a local disk, but WAL needs
// shared memory beside the file (it breaks on a network folder, where an
// office's data often lives) and cannot even be read from a read-only
// folder; the journal's extra sync a commit costs a few milliseconds. A
// write waits up to two seconds for another copy's transaction, then says
// so and changes nothing. Failures are values with a sentence for the
// window; a book of a newer version is never written.
#pragma once

#include "lot.h"
#include "resulttext.h"
#include "trackrecord.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace herdcalc {

enum class BookFailure {
    Invalid,   // a box holds what cannot be: the box and the reason
    DiskFull,  // disk, quota or file-size limit
    ReadOnly,  // the file or its folder cannot be written
    NotABook,  // not a database, another program's, or damaged
    NewerBook, // written by a newer HerdCalc: left as it is
    Busy,      // another copy held the book longer than the wait
    Changed,   // an undo whose lot or event another copy has changed since
    Missing,   // the lot or event is no longer in the book
    Failed,    // anything else, with SQLite's own words
};

struct BookError {
    BookFailure failure = BookFailure::Failed;
    std::optional<Box> box; // where the window marks an Invalid entry
    std::string message;    // the whole sentence
};

// A value or the error that stopped it.
template <class T> class BookResult {
public:
    BookResult(T value) : m_value(std::move(value)) {}
    BookResult(BookError error) : m_value(std::move(error)) {}
    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(m_value); }
    T& value() & { return std::get<0>(m_value); }
    // From a temporary the value is moved out, so that `for (x : *book.lots())`
    // holds its own copy rather than one inside a result already gone.
    T value() && { return std::move(std::get<0>(m_value)); }
    const T& operator*() const& { return value(); }
    T operator*() && { return std::move(std::get<0>(m_value)); }
    const T* operator->() const { return &value(); }
    const BookError& error() const { return std::get<1>(m_value); }

private:
    std::variant<T, BookError> m_value;
};

// What one change did, enough to take it back: undo() of it restores the
// book as it was and returns the change that redoes it.
struct BookChange {
    enum class What { AddLot, EditLot, DeleteLot, AddEvent, EditEvent, DeleteEvent };
    What what = What::AddEvent;
    std::optional<Lot> lotBefore;
    std::optional<Lot> lotAfter;
    std::vector<LotEvent> lotEvents; // a deleted lot's events
    std::optional<LotEvent> eventBefore;
    std::optional<LotEvent> eventAfter;
    // "Add purchase", "Delete lot" (for "&Undo Add purchase").
    std::string description() const;
};

// Every lot and every event, read in one transaction (one moment of the book).
struct BookContents {
    std::vector<Lot> lots;        // by start, then id
    std::vector<LotEvent> events; // every lot's, in the order saved
};

// The steps that build the book's schema: step n takes the book from
// version n - 1 to n. The last step's version is the book's.
struct SchemaStep {
    int version;
    std::string sql;
};
const std::vector<SchemaStep>& lotBookSchema();

class LotBook {
public:
    static constexpr std::string_view kFileName = "herdcalc-lots.db";
    static constexpr std::chrono::milliseconds kDefaultBusyWait{2000};

    // Opens the book at the path, creating it where none exists, and brings
    // an older one up to date (after a backup copy beside it, named
    // "<file>.v<old version>.backup", in one transaction). A newer book, a
    // file that is not a book and a folder where none can be made are
    // refused and left as they are.
    static BookResult<std::unique_ptr<LotBook>>
    open(const std::string& path, const TRegionalSettings& regional,
         const std::vector<SchemaStep>& schema = lotBookSchema());
    ~LotBook();
    LotBook(const LotBook&) = delete;
    LotBook& operator=(const LotBook&) = delete;

    // ---- Reading ---------------------------------------------------------------
    BookResult<std::vector<Lot>> lots(const LotFilter& filter = {}) const;
    BookResult<Lot> lot(int64_t lotId) const;
    // By date; on one day purchases first and sales last.
    BookResult<std::vector<LotEvent>> events(int64_t lotId) const;
    BookResult<BookContents> contents() const;
    // Pasture names typed before, the latest first.
    BookResult<std::vector<std::string>> pastureNames() const;
    // The years lots started in, ascending.
    BookResult<std::vector<int>> years() const;

    // ---- Changing: each one transaction, checked whole first -------------------
    BookResult<BookChange> addLot(const Lot& lot);
    // A lot with the events it already has (a lot brought from elsewhere),
    // in one transaction; the events' ids and lot are given here.
    BookResult<BookChange> addLotWithEvents(const Lot& lot, const std::vector<LotEvent>& events);
    BookResult<BookChange> editLot(const Lot& lot);
    BookResult<BookChange> deleteLot(int64_t lotId);
    BookResult<BookChange> addEvent(const LotEvent& event);
    BookResult<BookChange> editEvent(const LotEvent& event);
    BookResult<BookChange> deleteEvent(int64_t eventId);
    // Takes a change back, when what it wrote is still as it left it.
    BookResult<BookChange> undo(const BookChange& change);

    // ---- Other copies ----------------------------------------------------------
    // True once after another connection (another copy of the program)
    // committed a change: a cheap check a window can make on a timer and
    // when it comes to the front.
    bool changedElsewhere();
    void setBusyWait(std::chrono::milliseconds wait);
    void setRegionalSettings(const TRegionalSettings& regional) { m_regional = regional; }

    const std::string& path() const { return m_path; }
    int version() const { return m_version; }

private:
    LotBook(sqlite3* db, std::string path, TRegionalSettings regional);
    class Transaction;
    template <class Work> BookResult<BookChange> write(std::string_view what, Work&& work);
    BookResult<BookChange> insertLot(const Lot& lot, bool keepId,
                                     const std::vector<LotEvent>& events);
    BookResult<BookChange> updateLot(const Lot& lot);
    BookResult<BookChange> removeLot(int64_t lotId);
    BookResult<BookChange> insertEvent(const LotEvent& event, bool keepId);
    BookResult<BookChange> updateEvent(const LotEvent& event);
    BookResult<BookChange> removeEvent(int64_t eventId);
    BookResult<BookChange> undoInside(const BookChange& change);
    std::optional<BookError> checkEvents(const Lot& lot, const std::vector<LotEvent>& events,
                                         Box blame) const;
    std::optional<BookError> rememberPasture(const std::string& name);
    BookError failure(int code) const;
    int64_t dataVersion() const;

    sqlite3* m_db = nullptr;
    std::string m_path;
    TRegionalSettings m_regional;
    int m_version = 0;
    int64_t m_dataVersion = 0;
    std::chrono::milliseconds m_busyWait = kDefaultBusyWait;
};

} // namespace herdcalc
