/*
 * Keeps lots and their events in one SQLite file: opens or migrates the book, reads rows into
 * values, and adds, edits, deletes and undoes. Each public change runs through write(), which
 * wraps a helper such as insertLot or updateEvent in one immediate transaction; the helper checks
 * the outcome first, then touches the rows and returns a BookChange. undo takes such a BookChange,
 * checks that the book still matches it, and runs the opposite helper. Column lists, bind order
 * and read indexes depend on each other and must change together. SQLite's codes become messages
 * in errorOfCode.
 */
#include "lotbook.h"

#include "filewrite.h"
#include "season.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace herdcalc {

namespace {

// "HCLB": tells a lot book from another program's database.
constexpr int kApplicationId = 0x48434C42;

// ---- SQLite in small pieces -------------------------------------------------------

class Statement {
public:
    // A failed prepare is kept in m_code; bind and step then do nothing and step returns that
    // code. Callers can therefore chain their binds and test only the result of step or run.
    Statement(sqlite3* db, std::string_view sql) {
        m_code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    // A copy would hold the same sqlite3_stmt, and both destructors would finalize it.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int64_t value) {
        // SQLite numbers parameters from 1, hence the increment before use. Values are matched to
        // the question marks by the order of the bind calls alone.
        if (m_code == SQLITE_OK) m_code = sqlite3_bind_int64(m_stmt, ++m_index, value);
        return *this;
    }
    Statement& bind(std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary such as the result of
        // isoDate may be gone before the statement is stepped.
        if (m_code == SQLITE_OK)
            m_code = sqlite3_bind_text(m_stmt, ++m_index, text.data(),
                                       static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or the error that stopped it.
    int step() {
        // An earlier error is returned again without touching the statement, so a failed bind
        // cannot end in a row written with a value missing.
        if (m_code != SQLITE_OK && m_code != SQLITE_ROW && m_code != SQLITE_DONE) return m_code;
        m_code = sqlite3_step(m_stmt);
        return m_code;
    }
    // Runs a statement that returns no rows.
    int run() {
        const int code = step();
        // SQLITE_DONE is the success of a statement without rows and is turned into SQLITE_OK, so
        // callers compare with one value. An unexpected row comes back as SQLITE_ROW and counts as
        // a failure.
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }
    // Ready to run again with new values.
    void reset() {
        // Bindings survive sqlite3_reset, so they are cleared separately: a value left out next
        // time is NULL, not the previous row's. The index returns to 0 for the next first bind. An
        // error in m_code is kept, so reset does not make a failed statement usable again.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_index = 0;
        if (m_code == SQLITE_ROW || m_code == SQLITE_DONE) m_code = SQLITE_OK;
    }
    int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    // Valid until the next step: for codes and dates read on the spot.
    std::string_view view(int column) const {
        // The text is fetched before its length, because sqlite3_column_bytes then counts the
        // bytes of that same UTF-8 form. NULL gives a null pointer and is read as an empty view.
        const auto* bytes = sqlite3_column_text(m_stmt, column);
        return bytes ? std::string_view(reinterpret_cast<const char*>(bytes),
                                        static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)))
                     : std::string_view();
    }
    // Like view(), but copied, for values that outlive the row.
    std::string text(int column) const {
        const auto* bytes = sqlite3_column_text(m_stmt, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)))
                     : std::string();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_code = SQLITE_OK;
    int m_index = 0;
};

// Plain digits: SQL and version numbers, not amounts.
std::string digits(int64_t value) {
    // The detour through double is exact up to 2^53, far above a schema version or the application
    // id. Default regional settings are used, not the user's, since the result goes into SQL.
    return numberText(static_cast<double>(value), 0, 0, TRegionalSettings{});
}

int exec(sqlite3* db, const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// One integer from a query such as a pragma; none on an error (code set).
std::optional<int64_t> integerOf(sqlite3* db, std::string_view sql, int* code) {
    // On success *code is left alone, so one variable can serve several queries in a row. A query
    // without a row gives none with SQLITE_OK, which is why callers test the optional as well as
    // the code.
    Statement s(db, sql);
    const int step = s.step();
    if (step == SQLITE_ROW) return s.integer(0);
    *code = step == SQLITE_DONE ? SQLITE_OK : step;
    return std::nullopt;
}

// ---- The schema -------------------------------------------------------------------

std::string planColumns(std::string_view type) {
    // Each column brings its own leading comma, so the result is appended straight after the last
    // fixed column. Names go into the SQL unquoted and must be plain identifiers. Since the
    // columns come from inputTable(), a change to that table changes what new books get but not
    // the books that exist; these need a further schema step.
    std::string columns;
    for (const InputSpec& input : inputTable())
        columns += ",\n  plan_" + std::string(input.name) + std::string(type);
    return columns;
}

std::string schemaVersion1() {
    // AUTOINCREMENT keeps the id of a deleted row from being given out again, which lets undo put
    // the row back under its old id. The GLOB checks test the shape of a date, not the calendar;
    // readIsoDate judges the rest on reading. Dates in this form sort correctly as text, which
    // lots() and years() use. Deleting a lot takes its events along through ON DELETE CASCADE.
    return "CREATE TABLE lot (\n"
           "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
           "  name TEXT NOT NULL,\n"
           "  class TEXT NOT NULL,\n"
           "  source TEXT NOT NULL,\n"
           "  pasture TEXT NOT NULL,\n"
           "  start_date TEXT NOT NULL CHECK (start_date GLOB "
           "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),\n"
           "  closed INTEGER NOT NULL CHECK (closed IN (0, 1)),\n"
           "  plan_case TEXT NOT NULL,\n"
           "  plan_ranges TEXT NOT NULL CHECK (plan_ranges IN ('designed', 'today'))" +
           planColumns(" INTEGER NOT NULL") +
           "\n);\n"
           // Money in cents, weights in hundredths of a lb, prices in
           // ten-thousandths of a dollar, percentages in hundredths.
           "CREATE TABLE event (\n"
           "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
           "  lot_id INTEGER NOT NULL REFERENCES lot(id) ON DELETE CASCADE,\n"
           "  kind TEXT NOT NULL,\n"
           "  date TEXT NOT NULL CHECK (date GLOB "
           "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),\n"
           "  note TEXT NOT NULL,\n"
           "  head INTEGER NOT NULL CHECK (head >= 0),\n"
           "  weight_form TEXT NOT NULL,\n"
           "  weight INTEGER NOT NULL CHECK (weight >= 0),\n"
           "  price_unit TEXT NOT NULL,\n"
           "  price INTEGER NOT NULL CHECK (price >= 0),\n"
           "  shrink INTEGER NOT NULL CHECK (shrink >= 0),\n"
           "  commission_rate INTEGER NOT NULL CHECK (commission_rate >= 0),\n"
           "  commission_cents INTEGER NOT NULL CHECK (commission_cents >= 0),\n"
           "  freight_cents INTEGER NOT NULL CHECK (freight_cents >= 0),\n"
           "  cost_cents INTEGER NOT NULL CHECK (cost_cents >= 0),\n"
           "  category TEXT NOT NULL,\n"
           "  detail TEXT NOT NULL\n"
           ");\n"
           "CREATE INDEX event_by_lot ON event(lot_id, date);\n"
           // Names typed before, offered again; kept when their lots go.
           "CREATE TABLE pasture_name (\n"
           "  name TEXT PRIMARY KEY,\n"
           "  used INTEGER NOT NULL\n"
           ");\n";
}

// ---- Rows -------------------------------------------------------------------------

std::string placeholders(int count) {
    // placeholders(3) gives "?, ?, ?"; zero gives an empty text.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i == 0 ? "?" : ", ?";
    return text;
}

// The text must begin with "id, ", since inserts and updates drop the id with substr(4), and names
// must be separated by a comma and one space, since updateLot steps over exactly two characters
// between them. The order is that of bindLot and of the indexes in lotOfRow.
std::string lotColumns() {
    std::string columns =
        "id, name, class, source, pasture, start_date, closed, plan_case, plan_ranges";
    for (const InputSpec& input : inputTable())
        columns += ", plan_" + std::string(input.name);
    return columns;
}
// Columns 0 to 8 are the fixed ones above, so the first plan column has index 9. It also serves as
// their count: an insert without id has 9 - 1 + kInputCount values. A new fixed column must raise
// it.
constexpr int kFirstPlanColumn = 9;

// Bound by the same rules as lotColumns(): "id, " first, a comma and a space between names, and
// the order of bindEvent and eventOfRow.
constexpr std::string_view kEventColumns =
    "id, lot_id, kind, date, note, head, weight_form, weight, price_unit, price, shrink, "
    "commission_rate, commission_cents, freight_cents, cost_cents, category, detail";
// The number of names in kEventColumns, which sets the question marks of an insert; the two must
// agree or the statement will not prepare.
constexpr int kEventColumnCount = 17;

// With keepId the caller binds the id first, for 17 values. Without it "id, " is cut from the
// list, 16 values remain, and SQLite chooses the id.
std::string insertEventSql(bool keepId) {
    const std::string columns(kEventColumns);
    return keepId ? "INSERT INTO event (" + columns + ") VALUES (" +
                        placeholders(kEventColumnCount) + ")"
                  : "INSERT INTO event (" + columns.substr(4) + ") VALUES (" +
                        placeholders(kEventColumnCount - 1) + ")";
}

// These two words are the ones the CHECK on plan_ranges admits; another word would make the insert
// fail.
std::string_view rangesCode(Ranges ranges) {
    return ranges == Ranges::Today ? "today" : "designed";
}

// Lets a row be read to its end even when a code is unknown. The flag is lowered here and never
// raised, so one flag gathers the result of several fields; the caller starts it at true and
// discards the row when it is false, so the fallback value does not get out.
template <class Choice> Choice choiceOr(std::string_view code, Choice fallback, bool* known) {
    const auto choice = choiceOfCode<Choice>(code);
    if (!choice) *known = false;
    return choice.value_or(fallback);
}

// The numbers are positions in lotColumns(). An unreadable start date or an unknown class or
// source refuses the whole row, which collect reports as damage, instead of showing a lot with
// invented values.
std::optional<Lot> lotOfRow(const Statement& s) {
    bool known = true;
    Lot lot;
    lot.id = s.integer(0);
    lot.name = s.text(1);
    lot.cattleClass = choiceOr(s.text(2), CattleClass::Mixed, &known);
    lot.source = choiceOr(s.text(3), CattleSource::Other, &known);
    lot.pasture = s.text(4);
    const auto start = readIsoDate(s.text(5));
    lot.closed = s.integer(6) != 0;
    lot.plan.caseName = s.text(7);
    lot.plan.ranges = s.text(8) == "today" ? Ranges::Today : Ranges::Designed;
    for (int i = 0; i < kInputCount; ++i)
        lot.plan.positions[i] = static_cast<int32_t>(s.integer(kFirstPlanColumn + i));
    if (!start || !known) return std::nullopt;
    lot.start = *start;
    return lot;
}

// The numbers are positions in kEventColumns. Codes and the date are read through view() without a
// copy, as they are used up before the next step; note and detail are kept in the event and need
// text().
std::optional<LotEvent> eventOfRow(const Statement& s) {
    bool known = true;
    LotEvent e;
    e.id = s.integer(0);
    e.lotId = s.integer(1);
    e.kind = choiceOr(s.view(2), EventKind::Cost, &known);
    const auto date = readIsoDate(s.view(3));
    e.note = s.text(4);
    e.head = s.integer(5);
    e.weightForm = choiceOr(s.view(6), WeightForm::Average, &known);
    e.weight = s.integer(7);
    e.priceUnit = choiceOr(s.view(8), PriceUnit::PerLb, &known);
    e.price = s.integer(9);
    e.shrink = s.integer(10);
    e.commissionRate = s.integer(11);
    e.commissionAmount = s.integer(12);
    e.freight = s.integer(13);
    e.cost = s.integer(14);
    e.category = choiceOr(s.view(15), CostCategory::Other, &known);
    e.detail = s.text(16);
    if (!date || !known) return std::nullopt;
    e.date = *date;
    return e;
}

// Binds everything but the id, whose place differs: an insert that keeps the id binds it before
// this call, an update binds it afterwards for its WHERE. The order is that of lotColumns()
// without the id.
void bindLot(Statement& s, const Lot& lot) {
    s.bind(lot.name)
        .bind(nameOf(lot.cattleClass).code)
        .bind(nameOf(lot.source).code)
        .bind(lot.pasture)
        .bind(isoDate(lot.start))
        .bind(lot.closed ? 1 : 0)
        .bind(lot.plan.caseName)
        .bind(rangesCode(lot.plan.ranges));
    for (int i = 0; i < kInputCount; ++i)
        s.bind(static_cast<int64_t>(lot.plan.positions[i]));
}

// The order is that of kEventColumns without the id, which the caller binds as for bindLot. Two
// neighbouring integers exchanged here would be stored without an error.
void bindEvent(Statement& s, const LotEvent& e) {
    s.bind(e.lotId)
        .bind(nameOf(e.kind).code)
        .bind(isoDate(e.date))
        .bind(e.note)
        .bind(e.head)
        .bind(nameOf(e.weightForm).code)
        .bind(e.weight)
        .bind(nameOf(e.priceUnit).code)
        .bind(e.price)
        .bind(e.shrink)
        .bind(e.commissionRate)
        .bind(e.commissionAmount)
        .bind(e.freight)
        .bind(e.cost)
        .bind(nameOf(e.category).code)
        .bind(e.detail);
}

BookError damaged(std::string_view what) {
    return {BookFailure::NotABook,
            {},
            "the lot book holds " + std::string(what) + " this program cannot read"};
}

BookError missing(std::string_view what) {
    return {BookFailure::Missing, {}, "the " + std::string(what) + " is no longer in the lot book"};
}

// ---- Opening ----------------------------------------------------------------------

std::string folderOf(const std::string& path) {
    // "book.db" gives ".", "/book.db" gives "/", and "/data/book.db" gives "/data".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The reason is placed inside the sentence, so it is passed without a closing full stop.
BookError openFailure(BookFailure failure, const std::string& path, const std::string& reason) {
    return {failure, {}, "The lot book " + fileNameOf(path) + " cannot be opened: " + reason + "."};
}

// A copy of the whole book through SQLite's backup API (a consistent copy
// even while another copy of the program reads it).
int backUp(sqlite3* db, const std::string& target) {
    // SQLite may hand back a connection even when opening fails, so the close at the end is
    // reached on every path; closing a null pointer does nothing.
    sqlite3* copy = nullptr;
    int code =
        sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
        if (!backup) {
            code = sqlite3_errcode(copy);
        } else {
            // -1 copies all remaining pages in one step, whose success is SQLITE_DONE.
            // sqlite3_backup_finish has to run after a failed step too, as it releases the backup.
            // Its own result counts when the step succeeded; otherwise the step's error is kept.
            code = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            code = code == SQLITE_DONE ? finished : code;
        }
    }
    sqlite3_close(copy);
    return code;
}

// Runs the steps after the version inside one transaction; the version is
// read again inside it, so that two copies starting at once migrate once.
int migrate(sqlite3* db, const std::vector<SchemaStep>& schema) {
    // IMMEDIATE takes the write lock before the version is read, so no other connection can
    // migrate between the reading and the steps.
    int code = exec(db, "BEGIN IMMEDIATE");
    if (code != SQLITE_OK) return code;
    std::optional<int64_t> version = integerOf(db, "PRAGMA user_version", &code);
    for (const SchemaStep& step : schema) {
        // Steps must be listed in rising order, since the version read at the start is compared
        // and not updated. A book at version 1 with steps 1, 2 and 3 skips the first and runs the
        // other two, each followed by its own number. After an error the remaining steps are left
        // out.
        if (!version || code != SQLITE_OK) break;
        if (step.version <= *version) continue;
        code = exec(db, step.sql);
        if (code == SQLITE_OK) code = exec(db, "PRAGMA user_version = " + digits(step.version));
    }
    if (code == SQLITE_OK) code = exec(db, "PRAGMA application_id = " + digits(kApplicationId));
    if (code == SQLITE_OK) code = exec(db, "COMMIT");
    // Autocommit is off while a transaction is open. That is so after a failed step or a COMMIT
    // that did not go through, but some errors make SQLite roll back by itself, and a second
    // ROLLBACK would then be an error.
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    return code;
}

// SQLite keeps the system's error number only now and then (a failed write
// can leave 0), so a write's failure is also judged by what is left: no
// room on the book's file system, or the file-size limit (ulimit -f) met.
int fullDiskError(int system, const std::string& path) {
    // A clear answer from the system is taken as it is; the estimates below serve when it names
    // another error or none.
    if (system == ENOSPC || system == EDQUOT || system == EFBIG) return system;
    constexpr unsigned long long kRoomForAPage = 65536;
    struct statvfs fs;
    // f_bavail counts the blocks an ordinary user may still take, in units of f_frsize: 10 blocks
    // of 4096 are 40960 bytes, less than 65536, and count as full.
    if (::statvfs(folderOf(path).c_str(), &fs) == 0 &&
        static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < kRoomForAPage)
        return ENOSPC;
    // With a limit of 1000000 bytes, a book of 950000 gives 1015536 after the margin is added and
    // is taken as stopped by the limit. Without a limit, or when the file cannot be examined, this
    // test is passed over.
    struct rlimit limit;
    struct stat st;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        ::stat(path.c_str(), &st) == 0 &&
        static_cast<unsigned long long>(st.st_size) + kRoomForAPage > limit.rlim_cur)
        return EFBIG;
    return 0;
}

BookError errorOfCode(sqlite3* db, int code, const std::string& path,
                      std::chrono::milliseconds busyWait, const TRegionalSettings& regional) {
    // Read first, because the system's error number belongs to the connection's latest failure and
    // a later call on it could replace it.
    const int system = db ? sqlite3_system_errno(db) : 0;
    // Extended codes keep the general one in their low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR. The comparisons below would miss such codes without the mask.
    const int primary = code & 0xff;
    // SQLITE_FULL is reported as a full disk even when no cause is found, with ENOSPC standing in.
    // An I/O error is reported so only when fullDiskError finds a reason; otherwise it goes on to
    // the tests below. This comes before the test for permissions because both look at
    // SQLITE_IOERR.
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR) {
        if (const int full = fullDiskError(system, path); full != 0 || primary == SQLITE_FULL)
            return {BookFailure::DiskFull, {}, writeFailureReason(full ? full : ENOSPC)};
    }
    // A journal that cannot be made beside the book (CANTOPEN in a write)
    // is a folder that takes no new file.
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH ||
        primary == SQLITE_CANTOPEN ||
        (primary == SQLITE_IOERR && (system == EACCES || system == EPERM || system == EROFS))) {
        // The system's text is added only when it explains the refusal; another error number would
        // mislead here.
        const bool known = system == EACCES || system == EPERM || system == EROFS;
        return {BookFailure::ReadOnly,
                {},
                "the lot book or its folder cannot be written" +
                    (known ? " (" + std::string(std::strerror(system)) + ")" : std::string())};
    }
    // The wait is given in seconds: 2000 ms is asked for without decimals, 1500 ms with one.
    // Exactly 1000 takes the singular. The number follows the user's regional settings.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return {BookFailure::Busy,
                {},
                "another copy of HerdCalc kept the lot book busy for more than " +
                    numberText(static_cast<double>(busyWait.count()) / 1000, 0,
                               busyWait.count() % 1000 == 0 ? 0 : 1, regional) +
                    (busyWait.count() == 1000 ? " second" : " seconds")};
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return {BookFailure::NotABook, {}, "the file is not a lot book, or it is damaged"};
    // What is left has no message of its own, so SQLite's is used: the connection's detailed text,
    // or the general one for the code when there is no connection.
    return {BookFailure::Failed,
            {},
            db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(code))};
}

// Refuses what is not a book of a version this program writes; creates or
// brings up to date what is.
std::optional<BookError> prepareBook(sqlite3* db, const std::string& path,
                                     const std::vector<SchemaStep>& schema,
                                     const TRegionalSettings& regional, int* version) {
    // Opening a connection does not read the file's content, so a file that is no database is
    // noticed at these queries. All three are reads, and the refusals that follow come before the
    // first write.
    int code = SQLITE_OK;
    const auto current = integerOf(db, "PRAGMA user_version", &code);
    const auto application = integerOf(db, "PRAGMA application_id", &code);
    const auto tables = integerOf(db, "SELECT count(*) FROM sqlite_schema", &code);
    if (!current || !application || !tables) {
        BookError e = errorOfCode(db, code, path, LotBook::kDefaultBusyWait, regional);
        return openFailure(e.failure, path, e.message);
    }
    // A database without tables is accepted whatever its application id, because a file SQLite has
    // just created looks like that. Once it has tables, the id must match.
    if (*tables > 0 && *application != kApplicationId)
        return openFailure(BookFailure::NotABook, path,
                           "it is a database of another program, left as it is");
    // The schema list must not be empty, and its last step must carry the highest version.
    const int newest = schema.back().version;
    if (*current > newest)
        return openFailure(BookFailure::NewerBook, path,
                           "a newer HerdCalc wrote it (book version " + digits(*current) +
                               "; this one knows up to " + digits(newest) +
                               "), so it was left as it is");
    // Connection settings: none of them writes to the file.
    exec(db, "PRAGMA foreign_keys = ON");
    // SQLite waits for the disk at each commit. This and the foreign keys setting must come before
    // migrate, since neither can be changed inside a transaction, and the cascade from a lot to
    // its events does not work without foreign keys.
    exec(db, "PRAGMA synchronous = FULL");
    // A book already at the newest version skips the copy and the migration.
    if (*current < newest) {
        // Version 0 is a new book with nothing to preserve. A book at version 1 named lots.db is
        // first copied to lots.db.v1.backup; when the copy fails, the migration is not begun.
        if (*current > 0) {
            const std::string backup = path + ".v" + digits(*current) + ".backup";
            if (int b = backUp(db, backup); b != SQLITE_OK)
                return openFailure(
                    errorOfCode(db, b, path, LotBook::kDefaultBusyWait, regional).failure, path,
                    "the copy made before bringing it up to date (" + fileNameOf(backup) +
                        ") could not be written");
        }
        // migrate leaves the book at its old version on failure, since its steps share one
        // transaction, so opening it can be tried again.
        if (int m = migrate(db, schema); m != SQLITE_OK) {
            BookError e = errorOfCode(db, m, path, LotBook::kDefaultBusyWait, regional);
            return openFailure(e.failure, path, e.message);
        }
    }
    // The rollback journal (see lotbook.h), once the book is ours to write.
    exec(db, "PRAGMA journal_mode = DELETE");
    *version = newest;
    return std::nullopt;
}

} // namespace

// ---- The book ---------------------------------------------------------------------

const std::vector<SchemaStep>& lotBookSchema() {
    // A later version is added as a new step with a higher number. Changing step 1 would not reach
    // books that already carry version 1, because migrate skips it for them.
    static const std::vector<SchemaStep> schema = {{1, schemaVersion1()}};
    return schema;
}

std::string BookChange::description() const {
    // An added or edited event is in eventAfter, a deleted one in eventBefore; a change to a lot
    // has neither and is called "lot".
    const std::string kind = eventAfter    ? std::string(nameOf(eventAfter->kind).words)
                             : eventBefore ? std::string(nameOf(eventBefore->kind).words)
                                           : std::string("lot");
    switch (what) {
    case What::AddLot:
    case What::AddEvent:
        return "Add " + kind;
    case What::EditLot:
    case What::EditEvent:
        return "Change " + kind;
    case What::DeleteLot:
    case What::DeleteEvent:
        return "Delete " + kind;
    }
    return {};
}

LotBook::LotBook(sqlite3* db, std::string path, TRegionalSettings regional)
    : m_db(db), m_path(std::move(path)), m_regional(std::move(regional)) {}

// The book owns the connection. sqlite3_close refuses while statements remain, which holds here
// because each Statement is local to a method and is finalized when that method returns.
LotBook::~LotBook() {
    sqlite3_close(m_db);
}

BookResult<std::unique_ptr<LotBook>> LotBook::open(const std::string& path,
                                                   const TRegionalSettings& regional,
                                                   const std::vector<SchemaStep>& schema) {
    // Tested before SQLite touches the path, so a folder or a device is turned away. A path where
    // nothing exists passes, and the book is created there.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return openFailure(BookFailure::NotABook, path, "it is not a plain file");
    sqlite3* db = nullptr;
    const int code =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // The error number has to be fetched before the connection is closed. When the system gave
        // none, the message falls back to the text for EACCES.
        const int system = db ? sqlite3_system_errno(db) : errno;
        sqlite3_close(db);
        return openFailure(BookFailure::ReadOnly, path,
                           "no book can be made in " + folderOf(path) + " (" +
                               std::strerror(system ? system : EACCES) + ")");
    }
    // Set before prepareBook, so that opening waits for another copy that is just migrating the
    // same book instead of failing at once.
    sqlite3_busy_timeout(db, static_cast<int>(kDefaultBusyWait.count()));
    sqlite3_extended_result_codes(db, 1);
    int version = 0;
    if (auto problem = prepareBook(db, path, schema, regional, &version)) {
        sqlite3_close(db);
        return *problem;
    }
    // From here the LotBook closes the connection; the returns above had to do it themselves.
    std::unique_ptr<LotBook> book(new LotBook(db, path, regional));
    book->m_version = version;
    // The starting point for changedElsewhere, taken after the migration.
    book->m_dataVersion = book->dataVersion();
    return book;
}

void LotBook::setBusyWait(std::chrono::milliseconds wait) {
    // The value is kept besides being given to SQLite because the message for a busy book states
    // it.
    m_busyWait = wait;
    sqlite3_busy_timeout(m_db, static_cast<int>(wait.count()));
}

BookError LotBook::failure(int code) const {
    return errorOfCode(m_db, code, m_path, m_busyWait, m_regional);
}

int64_t LotBook::dataVersion() const {
    int code = SQLITE_OK;
    return integerOf(m_db, "PRAGMA data_version", &code).value_or(0);
}

bool LotBook::changedElsewhere() {
    // The new number replaces the old one at once, so a foreign change is reported by one call and
    // not again by the next. A caller that ignores the answer loses it.
    const int64_t now = dataVersion();
    const bool changed = now != m_dataVersion;
    m_dataVersion = now;
    return changed;
}

// ---- Reading ----------------------------------------------------------------------

namespace {

BookError readFailure(BookError e) {
    e.message = "The lot book could not be read (" + e.message + ").";
    return e;
}

// Every row of a statement made into a value; a row that cannot be read
// stops it.
template <class Row, class Make>
BookResult<std::vector<Row>> collect(Statement& s, Make make, std::string_view what,
                                     const std::function<BookError(int)>& failure,
                                     size_t expected = 0) {
    // The result is either the full list or an error: one unreadable row discards those read
    // before it, so a caller never takes part of a lot's events for the whole. expected only
    // reserves room, and a wrong estimate does no harm.
    std::vector<Row> rows;
    rows.reserve(expected);
    for (;;) {
        const int code = s.step();
        if (code == SQLITE_DONE) return rows;
        if (code != SQLITE_ROW) return failure(code);
        std::optional<Row> row = make(s);
        if (!row) return damaged(what);
        rows.push_back(std::move(*row));
    }
}

} // namespace

BookResult<std::vector<Lot>> LotBook::lots(const LotFilter& filter) const {
    // "WHERE 1" is true for each row and lets every filter begin with " AND", whether or not
    // another comes before it.
    std::string sql = "SELECT " + lotColumns() + " FROM lot WHERE 1";
    if (filter.year) sql += " AND substr(start_date, 1, 4) = ?";
    if (filter.cattleClass) sql += " AND class = ?";
    if (filter.source) sql += " AND source = ?";
    if (filter.pasture) sql += " AND pasture = ?";
    Statement s(m_db, sql + " ORDER BY start_date, id");
    // The binds repeat the order of the conditions above, so a new filter needs its place in both.
    // The year goes through isoDate to get its four digits: 2023 becomes "2023-01-01" and then
    // "2023", which is compared as text with the start of start_date.
    if (filter.year) s.bind(isoDate({*filter.year, 1, 1}).substr(0, 4));
    if (filter.cattleClass) s.bind(nameOf(*filter.cattleClass).code);
    if (filter.source) s.bind(nameOf(*filter.source).code);
    if (filter.pasture) s.bind(*filter.pasture);
    auto rows = collect<Lot>(s, lotOfRow, "a lot", [this](int c) { return failure(c); });
    if (!rows) return readFailure(rows.error());
    return rows;
}

BookResult<Lot> LotBook::lot(int64_t lotId) const {
    Statement s(m_db, "SELECT " + lotColumns() + " FROM lot WHERE id = ?");
    s.bind(lotId);
    auto rows = collect<Lot>(s, lotOfRow, "a lot", [this](int c) { return failure(c); });
    // The error is passed on without the "could not be read" frame, because write() puts its own
    // sentence around it. The same holds for events().
    if (!rows) return rows.error();
    if (rows->empty()) return missing("lot");
    return rows->front();
}

BookResult<std::vector<LotEvent>> LotBook::events(int64_t lotId) const {
    Statement s(m_db, "SELECT " + std::string(kEventColumns) + " FROM event WHERE lot_id = ?");
    s.bind(lotId);
    auto rows = collect<LotEvent>(s, eventOfRow, "an event", [this](int c) { return failure(c); });
    if (!rows) return rows.error();
    // The query has no ORDER BY; the order comes from sortEvents.
    sortEvents(rows.value());
    return rows;
}

BookResult<BookContents> LotBook::contents() const {
    // One transaction around both reads makes them see the same state. Otherwise another copy
    // could save in between, and an event might arrive whose lot is not in the list.
    const int begin = exec(m_db, "BEGIN");
    if (begin != SQLITE_OK) return readFailure(failure(begin));
    BookContents contents;
    auto lots = this->lots();
    // In the order saved: a scan of the table, no index, no sort, into
    // room made for them all at once.
    int counted = SQLITE_OK;
    // Serves only to reserve room. When the count fails, 0 is used and the reading below reports
    // the error itself.
    const auto count = integerOf(m_db, "SELECT count(*) FROM event", &counted);
    Statement s(m_db, "SELECT " + std::string(kEventColumns) + " FROM event");
    auto events = collect<LotEvent>(
        s, eventOfRow, "an event", [this](int c) { return failure(c); },
        static_cast<size_t>(count.value_or(0)));
    // Nothing was written; this ends the read and runs before the results are tested, so that an
    // error in either does not leave the transaction open.
    exec(m_db, "COMMIT");
    // lots() has already put its error into a full sentence, while the events' error still needs
    // readFailure.
    if (!lots) return lots.error();
    if (!events) return readFailure(events.error());
    contents.lots = std::move(lots.value());
    contents.events = std::move(events.value());
    return contents;
}

BookResult<std::vector<std::string>> LotBook::pastureNames() const {
    // used is a rising counter and not a time, so this lists the name used last first.
    Statement s(m_db, "SELECT name FROM pasture_name ORDER BY used DESC");
    auto rows = collect<std::string>(
        s, [](const Statement& row) { return std::optional<std::string>(row.text(0)); },
        "a pasture", [this](int c) { return failure(c); });
    if (!rows) return readFailure(rows.error());
    return rows;
}

BookResult<std::vector<int>> LotBook::years() const {
    // The whole date is selected, not just its year, so that readIsoDate can refuse a damaged one.
    // The ten-character text also sorts by date.
    Statement s(m_db, "SELECT DISTINCT substr(start_date, 1, 10) FROM lot ORDER BY 1");
    auto rows = collect<int>(
        s,
        [](const Statement& row) -> std::optional<int> {
            const auto date = readIsoDate(row.text(0));
            if (!date) return std::nullopt;
            return date->year;
        },
        "a start date", [this](int c) { return failure(c); });
    if (!rows) return readFailure(rows.error());
    // Dates in the same year give the same number several times: 2022, 2022, 2023 becomes 2022,
    // 2023. std::unique removes only neighbours, which suffices because the query sorted them.
    rows.value().erase(std::unique(rows.value().begin(), rows.value().end()), rows.value().end());
    return rows;
}

// ---- Changing ---------------------------------------------------------------------

template <class Work> BookResult<BookChange> LotBook::write(std::string_view what, Work&& work) {
    // The inner function gives the early returns one common exit, so the rollback below follows
    // each of them. An error's text is made inside it, before ROLLBACK can replace SQLite's
    // message.
    BookResult<BookChange> result = [&]() -> BookResult<BookChange> {
        // The write lock is taken before the work reads anything, so what it checks cannot be
        // changed by another copy before the commit. The work must not begin a transaction of its
        // own, since SQLite does not nest them.
        const int begin = exec(m_db, "BEGIN IMMEDIATE");
        if (begin != SQLITE_OK) return failure(begin);
        BookResult<BookChange> done = work();
        if (!done) return done;
        const int commit = exec(m_db, "COMMIT");
        if (commit != SQLITE_OK) return failure(commit);
        return done;
    }();
    // Still open after refused work or a failed COMMIT. A rollback is skipped when SQLite has
    // already done it.
    if (!sqlite3_get_autocommit(m_db)) exec(m_db, "ROLLBACK");
    // An Invalid error names a box and explains itself, so it goes out unchanged. The others
    // become a sentence such as "The lot was not saved (the lot is no longer in the lot book)."
    if (result || result.error().failure == BookFailure::Invalid) return result;
    BookError e = result.error();
    e.message = std::string(what) + " (" + e.message + ").";
    if (e.failure == BookFailure::Busy) e.message += " Try again in a moment.";
    return e;
}

std::optional<BookError> LotBook::checkEvents(const Lot& lot, const std::vector<LotEvent>& events,
                                              Box blame) const {
    // Judges the events as a set, after eventProblem has looked at a single one. The blame is the
    // box passed along for the message: callers give LotClosed for a change to the lot, EventHead
    // for an event added or edited, and LotEvents for a deletion.
    if (auto problem = eventsProblem(lot, events, blame, m_regional))
        return BookError{BookFailure::Invalid, problem->box, problem->reason};
    return std::nullopt;
}

std::optional<BookError> LotBook::rememberPasture(const std::string& name) {
    if (name.empty()) return std::nullopt;
    // The name gets a number one above the highest: if that is 7, it becomes 8, whether the name
    // is new or already there. In an empty table max gives NULL, coalesce makes it 0, and the
    // first name gets 1.
    Statement s(m_db,
                "INSERT INTO pasture_name (name, used) VALUES (?, (SELECT coalesce(max(used), "
                "0) + 1 FROM pasture_name)) ON CONFLICT (name) DO UPDATE SET used = "
                "excluded.used");
    s.bind(name);
    if (const int code = s.run(); code != SQLITE_OK) return failure(code);
    return std::nullopt;
}

namespace {

// A lot's events must still fit its season after its start moves.
std::optional<BoxProblem> startProblem(const Lot& lot, const std::vector<LotEvent>& events,
                                       const TRegionalSettings& rs) {
    // lot already carries the new start. If that is May 10 and an event is dated May 3, the first
    // difference is -7 and the start is refused; the second test does the same for an event after
    // seasonEnd. The first event that fails decides the message.
    for (const LotEvent& e : events) {
        if (daysFrom(lot.start, e.date) < 0)
            return BoxProblem{Box::LotStart, "Start: the lot has an event on " +
                                                 dateText(e.date, rs) +
                                                 "; its start cannot come after it."};
        if (daysFrom(e.date, seasonEnd(lot)) < 0)
            return BoxProblem{Box::LotStart, "Start: the lot has an event on " +
                                                 dateText(e.date, rs) +
                                                 ", more than a year after this start."};
    }
    return std::nullopt;
}

Lot storedForm(Lot lot) {
    // Applied before saving, so that the lotAfter of a change equals what is read back later;
    // undoInside compares the two and would otherwise see a change nobody made.
    lot.plan.positions = clampedToRanges(lot.plan.positions, lot.plan.ranges);
    return lot;
}

} // namespace

BookResult<BookChange> LotBook::insertLot(const Lot& given, bool keepId,
                                          const std::vector<LotEvent>& events) {
    // Returns before the first write when something is wrong. keepId is for undoing a deletion,
    // where the lot and its events go back under their former ids.
    if (auto problem = lotProblem(given, m_regional))
        return BookError{BookFailure::Invalid, problem->box, problem->reason};
    Lot lot = storedForm(given);
    if (auto problem = checkEvents(lot, events, Box::LotClosed)) return *problem;
    const std::string columns = lotColumns();
    const std::string sql = keepId ? "INSERT INTO lot (" + columns + ") VALUES (" +
                                         placeholders(kFirstPlanColumn + kInputCount) + ")"
                                   : "INSERT INTO lot (" + columns.substr(4) + ") VALUES (" +
                                         placeholders(kFirstPlanColumn - 1 + kInputCount) + ")";
    Statement s(m_db, sql);
    if (keepId) s.bind(lot.id);
    bindLot(s, lot);
    if (const int code = s.run(); code != SQLITE_OK) return failure(code);
    // Read before any event is inserted, because each insert replaces the last row id.
    if (!keepId) lot.id = sqlite3_last_insert_rowid(m_db);
    std::vector<LotEvent> stored;
    stored.reserve(events.size());
    // Prepared once and reset for each event, which spares parsing the same SQL again.
    Statement event(m_db, insertEventSql(keepId));
    for (const LotEvent& given : events) {
        // Events that keep their ids were stored before and return unchanged; new ones are brought
        // to normal form first. In both cases the lot id is set to that of the row just inserted,
        // whatever the caller passed.
        LotEvent e = keepId ? given : normalizedEvent(given);
        e.lotId = lot.id;
        event.reset();
        if (keepId) event.bind(e.id);
        bindEvent(event, e);
        if (const int code = event.run(); code != SQLITE_OK) return failure(code);
        if (!keepId) e.id = sqlite3_last_insert_rowid(m_db);
        // The stored form with its final id is collected, not the given one, because undo compares
        // it with the book.
        stored.push_back(std::move(e));
    }
    if (auto problem = rememberPasture(lot.pasture)) return *problem;
    BookChange change;
    change.what = BookChange::What::AddLot;
    change.lotAfter = lot;
    change.lotEvents = std::move(stored);
    return change;
}

BookResult<BookChange> LotBook::updateLot(const Lot& given) {
    if (auto problem = lotProblem(given, m_regional))
        return BookError{BookFailure::Invalid, problem->box, problem->reason};
    const Lot lot = storedForm(given);
    // The present row is read inside the transaction, both to be sure that the lot exists and to
    // have the lotBefore that undo restores. An UPDATE of a missing id would change nothing and
    // report no error.
    auto before = this->lot(lot.id);
    if (!before) return before.error();
    auto events = this->events(lot.id);
    if (!events) return events.error();
    // Moving the start can put existing events outside the season, and closing the lot or changing
    // it otherwise can conflict with them, so both checks run on the stored events.
    if (auto problem = startProblem(lot, *events, m_regional))
        return BookError{BookFailure::Invalid, problem->box, problem->reason};
    if (auto problem = checkEvents(lot, *events, Box::LotClosed)) return *problem;
    std::string sql = "UPDATE lot SET ";
    const std::string columns = lotColumns().substr(4) + ",";
    // Builds the SET list from the column names: "name, class," becomes "name = ?, class = ?". The
    // comma added at the end lets the last name be found like the others; from then moves past the
    // comma and its space, and past the end after the last name, where find gives npos.
    for (size_t from = 0, comma; (comma = columns.find(',', from)) != std::string::npos;
         from = comma + 2)
        sql += (from == 0 ? "" : ", ") + columns.substr(from, comma - from) + " = ?";
    Statement s(m_db, sql + " WHERE id = ?");
    // The columns are bound first and the id last, because the WHERE holds the last question mark.
    bindLot(s, lot);
    s.bind(lot.id);
    if (const int code = s.run(); code != SQLITE_OK) return failure(code);
    if (auto problem = rememberPasture(lot.pasture)) return *problem;
    BookChange change;
    change.what = BookChange::What::EditLot;
    change.lotBefore = before.value();
    change.lotAfter = lot;
    return change;
}

BookResult<BookChange> LotBook::removeLot(int64_t lotId) {
    auto before = lot(lotId);
    if (!before) return before.error();
    // Read before the deletion, which takes the events along by the cascade. The returned
    // BookChange then holds what undo needs to restore them.
    auto events = this->events(lotId);
    if (!events) return events.error();
    Statement s(m_db, "DELETE FROM lot WHERE id = ?");
    s.bind(lotId);
    if (const int code = s.run(); code != SQLITE_OK) return failure(code);
    BookChange change;
    change.what = BookChange::What::DeleteLot;
    change.lotBefore = before.value();
    change.lotEvents = std::move(events.value());
    return change;
}

BookResult<BookChange> LotBook::insertEvent(const LotEvent& given, bool keepId) {
    LotEvent event = normalizedEvent(given);
    // An id passed with a new event has no meaning; the true one is set after the insert.
    if (!keepId) event.id = 0;
    auto owner = lot(event.lotId);
    if (!owner) return owner.error();
    auto events = this->events(event.lotId);
    if (!events) return events.error();
    if (auto problem = eventProblem(*owner, event, m_regional))
        return BookError{BookFailure::Invalid, problem->box, problem->reason};
    // The event joins the list before anything is stored, so the check sees the lot as it would be
    // afterwards. A refusal returns without a write.
    events.value().push_back(event);
    if (auto problem = checkEvents(*owner, *events, Box::EventHead)) return *problem;
    Statement s(m_db, insertEventSql(keepId));
    if (keepId) s.bind(event.id);
    bindEvent(s, event);
    if (const int code = s.run(); code != SQLITE_OK) return failure(code);
    if (!keepId) event.id = sqlite3_last_insert_rowid(m_db);
    BookChange change;
    change.what = BookChange::What::AddEvent;
    change.eventAfter = event;
    return change;
}

namespace {

BookResult<LotEvent> eventIn(const std::vector<LotEvent>& events, int64_t eventId) {
    for (const LotEvent& e : events)
        if (e.id == eventId) return e;
    return missing("event");
}

} // namespace

BookResult<BookChange> LotBook::updateEvent(const LotEvent& given) {
    // The lot id is taken from the stored row and replaces the one in the given event, so an edit
    // cannot move an event to another lot.
    Statement find(m_db, "SELECT lot_id FROM event WHERE id = ?");
    find.bind(given.id);
    const int found = find.step();
    if (found == SQLITE_DONE) return missing("event");
    if (found != SQLITE_ROW) return failure(found);
    LotEvent event = normalizedEvent(given);
    event.lotId = find.integer(0);
    auto owner = lot(event.lotId);
    if (!owner) return owner.error();
    auto events = this->events(event.lotId);
    if (!events) return events.error();
    auto before = eventIn(*events, event.id);
    if (!before) return before.error();
    if (auto problem = eventProblem(*owner, event, m_regional))
        return BookError{BookFailure::Invalid, problem->box, problem->reason};
    // The new version takes the old one's place in the list, so the check does not count both.
    // before was copied out earlier and keeps the old values for undo.
    std::replace_if(
        events.value().begin(), events.value().end(),
        [&](const LotEvent& e) { return e.id == event.id; }, event);
    if (auto problem = checkEvents(*owner, *events, Box::EventHead)) return *problem;
    std::string sql = "UPDATE event SET ";
    const std::string columns = std::string(kEventColumns.substr(4)) + ",";
    // Builds "lot_id = ?, kind = ?" and so on, in the same way as updateLot.
    for (size_t from = 0, comma; (comma = columns.find(',', from)) != std::string::npos;
         from = comma + 2)
        sql += (from == 0 ? "" : ", ") + columns.substr(from, comma - from) + " = ?";
    Statement s(m_db, sql + " WHERE id = ?");
    bindEvent(s, event);
    s.bind(event.id);
    if (const int code = s.run(); code != SQLITE_OK) return failure(code);
    BookChange change;
    change.what = BookChange::What::EditEvent;
    change.eventBefore = before.value();
    change.eventAfter = event;
    return change;
}

BookResult<BookChange> LotBook::removeEvent(int64_t eventId) {
    Statement find(m_db, "SELECT lot_id FROM event WHERE id = ?");
    find.bind(eventId);
    const int found = find.step();
    if (found == SQLITE_DONE) return missing("event");
    if (found != SQLITE_ROW) return failure(found);
    auto owner = lot(find.integer(0));
    if (!owner) return owner.error();
    auto events = this->events(owner->id);
    if (!events) return events.error();
    auto before = eventIn(*events, eventId);
    if (!before) return before.error();
    // The event is taken out of the list first, so the check judges the events that would remain;
    // a deletion can be refused when these no longer fit together.
    std::erase_if(events.value(), [eventId](const LotEvent& e) { return e.id == eventId; });
    if (auto problem = checkEvents(*owner, *events, Box::LotEvents)) return *problem;
    Statement s(m_db, "DELETE FROM event WHERE id = ?");
    s.bind(eventId);
    if (const int code = s.run(); code != SQLITE_OK) return failure(code);
    BookChange change;
    change.what = BookChange::What::DeleteEvent;
    change.eventBefore = before.value();
    return change;
}

BookResult<BookChange> LotBook::addLot(const Lot& lot) {
    // keepId is false, so an id in the given lot is ignored; the one assigned is in the lotAfter
    // of the result.
    return write("The lot was not saved", [&] { return insertLot(lot, false, {}); });
}
BookResult<BookChange> LotBook::addLotWithEvents(const Lot& lot,
                                                 const std::vector<LotEvent>& events) {
    return write("The lot was not saved", [&] { return insertLot(lot, false, events); });
}
BookResult<BookChange> LotBook::editLot(const Lot& lot) {
    return write("The lot was not saved", [&] { return updateLot(lot); });
}
BookResult<BookChange> LotBook::deleteLot(int64_t lotId) {
    return write("The lot was not deleted", [&] { return removeLot(lotId); });
}
BookResult<BookChange> LotBook::addEvent(const LotEvent& event) {
    return write("The event was not saved", [&] { return insertEvent(event, false); });
}
BookResult<BookChange> LotBook::editEvent(const LotEvent& event) {
    return write("The event was not saved", [&] { return updateEvent(event); });
}
BookResult<BookChange> LotBook::deleteEvent(int64_t eventId) {
    return write("The event was not deleted", [&] { return removeEvent(eventId); });
}
BookResult<BookChange> LotBook::undo(const BookChange& change) {
    // The result is the BookChange of the opposite action, so passing it to undo again restores
    // what was undone.
    return write("Nothing was undone", [&] { return undoInside(change); });
}

// ---- Undo -------------------------------------------------------------------------

namespace {

BookError changedSince() {
    return {BookFailure::Changed, {}, "another copy of HerdCalc has changed it since"};
}

} // namespace

// Runs inside the transaction of undo, so the comparison with the book and the opposite action see
// the same state. The opposite helpers make their usual checks and can still refuse.
BookResult<BookChange> LotBook::undoInside(const BookChange& change) {
    using W = BookChange::What;
    switch (change.what) {
    case W::AddLot: {
        auto now = lot(change.lotAfter->id);
        auto events = this->events(change.lotAfter->id);
        if (!now || !events) return changedSince();
        // The events are compared as well as the lot, because removing the lot would also delete
        // an event entered after it was added.
        if (*now != *change.lotAfter || *events != change.lotEvents) return changedSince();
        return removeLot(change.lotAfter->id);
    }
    case W::EditLot: {
        auto now = lot(change.lotAfter->id);
        // The lot must still be as the edit left it; otherwise restoring lotBefore would overwrite
        // a later change.
        if (!now || *now != *change.lotAfter) return changedSince();
        return updateLot(*change.lotBefore);
    }
    case W::DeleteLot: {
        // A lot found under the old id means the deletion has already been taken back. Otherwise
        // insertLot restores the lot and its events with the ids they had, so earlier changes that
        // name those ids still match.
        if (lot(change.lotBefore->id)) return changedSince();
        return insertLot(*change.lotBefore, true, change.lotEvents);
    }
    case W::AddEvent: {
        auto events = this->events(change.eventAfter->lotId);
        // A failed reading of the events and an event that is gone both end as changedSince.
        auto now =
            events ? eventIn(*events, change.eventAfter->id) : BookResult<LotEvent>(changedSince());
        if (!now || *now != *change.eventAfter) return changedSince();
        return removeEvent(change.eventAfter->id);
    }
    case W::EditEvent: {
        auto events = this->events(change.eventAfter->lotId);
        auto now =
            events ? eventIn(*events, change.eventAfter->id) : BookResult<LotEvent>(changedSince());
        // Compared with the state after the edit, while eventBefore is what gets written back.
        if (!now || *now != *change.eventAfter) return changedSince();
        return updateEvent(*change.eventBefore);
    }
    case W::DeleteEvent: {
        Statement find(m_db, "SELECT 1 FROM event WHERE id = ?");
        find.bind(change.eventBefore->id);
        // Only SQLITE_DONE shows that the id is free; a row or an error stops the undo. If the lot
        // itself has gone, insertEvent finds no owner and reports it missing.
        if (find.step() != SQLITE_DONE) return changedSince();
        return insertEvent(*change.eventBefore, true);
    }
    }
    // Reached only with a value outside the six kinds, since each case above returns.
    return changedSince();
}

} // namespace herdcalc
