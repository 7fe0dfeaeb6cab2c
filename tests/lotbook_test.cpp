/*
 * Runs the lot book against real SQLite files and checks what is on disk after success, refusal,
 * failure and a killed process. Most tests begin with a book of one lot and one purchase, make a
 * change through the book, then read it back through the book or through a separate SQLite
 * connection. Changes return a record that undo accepts. Later tests make a folder read-only, fill
 * a disk, cap the file size, hold the write lock from a child process and kill writers, expecting
 * stored data to stay whole.
 */
#include "lotbook.h"
#include "lotevents.h"
#include "otherprocess.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace herdcalc;
using namespace herdcalc::testing;

namespace {

const TRegionalSettings kUs = TRegionalSettings::usEnglish();
constexpr CalendarDate kStart{2026, 4, 1};

// Reads in binary so that a comparison before and after covers the exact bytes.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A query's rows as text, by a connection of the test's own.
std::vector<std::string> query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    // Opened without the create flag, so a missing file gives no rows and is not brought into
    // being by the check.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
        // Only the first column is kept, and NULL becomes empty text. If the statement did not
        // compile, s is null, the first step returns an error and the result is empty.
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(s, 0);
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

// A failed open is recorded as a test failure with the book's own message, and the result is then
// null.
std::unique_ptr<LotBook> openBook(const std::string& path) {
    auto book = LotBook::open(path, kUs);
    EXPECT_TRUE(book) << (book ? "" : book.error().message);
    return book ? std::move(book.value()) : nullptr;
}

// A book with one lot of 100 head bought on its first day.
struct BookFixture {
    // The order of these members matters: each initializer uses the ones above it. Destruction
    // runs the other way, so the book is closed before its folder object goes.
    TempDir dir;
    std::string path = dir.file("herdcalc-lots.db");
    std::unique_ptr<LotBook> book = openBook(path);
    Lot lot = addedLot(*book);
    int64_t lotId = lot.id;

    // Static, so that tests without the fixture can fill a book too. It returns the lot as the
    // book stored it, with the id that the lot passed in does not have.
    static Lot addedLot(LotBook& book) {
        Lot lot = lotOf("Spring steers", kStart, defaultScreen(), Ranges::Today, false);
        lot.pasture = "native range";
        auto added = book.addLot(lot);
        EXPECT_TRUE(added);
        LotEvent purchase = purchaseOf(kStart, 100, 450, 250);
        // The event needs the lot's id, which is known only once the lot has been added.
        purchase.lotId = added->lotAfter->id;
        EXPECT_TRUE(book.addEvent(purchase));
        return *added->lotAfter;
    }
    // Only builds the bill, dated 1 May 2026; the caller saves it.
    LotEvent fuel(int64_t cents) const {
        LotEvent e = costOf({2026, 5, 1}, CostCategory::Fuel, cents);
        e.lotId = lotId;
        return e;
    }
    // Starts at 1, for the purchase made by addedLot.
    size_t eventCount() const { return book->events(lotId)->size(); }
};

class LotBookTest : public ::testing::Test, public BookFixture {};

} // namespace

TEST_F(LotBookTest, ANewBookHasItsVersionRollbackJournalAndNoJournalLeft) {
    EXPECT_EQ(book->version(), lotBookSchema().back().version);
    EXPECT_EQ(query(path, "PRAGMA user_version"), (std::vector<std::string>{"1"}));
    // Write-ahead logging is recorded in the database file, so this second connection would report
    // it. In "delete" mode the journal is removed at commit, and one left behind would mean an
    // unfinished transaction.
    EXPECT_EQ(query(path, "PRAGMA journal_mode"), (std::vector<std::string>{"delete"}));
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

TEST_F(LotBookTest, TextWithQuotesSemicolonsAndSqlWordsIsStoredAsTyped) {
    Lot odd = lot;
    // Each text would end its SQL string and start a statement of its own if it were pasted into
    // the SQL. The values must come back unchanged, and the tables must still be there to read.
    odd.name = "Bob's \"best\"; DROP TABLE lot; --";
    odd.pasture = "O'Brien's north'); DELETE FROM event; --";
    odd.plan.caseName = "x' OR '1'='1";
    ASSERT_TRUE(book->editLot(odd));
    LotEvent death = headOf(EventKind::Death, {2026, 5, 2}, 1, "\"; UPDATE lot SET closed = 1; --");
    death.lotId = lotId;
    death.note = "Grösse ü 'quoted' %s %d \\ NULL; SELECT * FROM lot;";
    auto added = book->addEvent(death);
    ASSERT_TRUE(added);
    EXPECT_EQ(*book->lot(lotId), odd);
    const auto events = *book->events(lotId);
    // The purchase of 1 April comes first, so the death on 2 May is at index 1.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], *added->eventAfter);
    EXPECT_EQ(events[1].note, death.note);
    EXPECT_EQ(events[1].detail, death.detail);
    // The pasture used last heads the list.
    EXPECT_EQ(book->pastureNames()->front(), odd.pasture);
}

TEST_F(LotBookTest, ARefusedEventNamesItsBoxAndSavesNothing) {
    // One more than the 100 bought. The count is checked against the events already stored, not
    // only the new one.
    LotEvent sale = saleOf({2026, 8, 29}, 101, 76500, 230);
    sale.lotId = lotId;
    auto refused = book->addEvent(sale);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().failure, BookFailure::Invalid);
    EXPECT_EQ(refused.error().box, Box::EventHead);
    EXPECT_EQ(refused.error().message, "Head: 1 more head sold or dead than bought by 29 Aug 2026 "
                                       "(100 bought, 101 sold, 0 dead).");
    EXPECT_EQ(eventCount(), 1u);
    // Closing a lot with head on hand is refused on the lot's box.
    Lot closed = lot;
    // All 100 head are still on hand here. The same rule that names the head box for an event
    // names the closed box when the lot is edited.
    closed.closed = true;
    auto close = book->editLot(closed);
    ASSERT_FALSE(close);
    EXPECT_EQ(close.error().box, Box::LotClosed);
    EXPECT_FALSE(book->lot(lotId)->closed);
    // Deleting the purchase under a sale is refused on the list.
    sale.head = 100;
    // Selling exactly 100 is allowed. The purchase is now the first event, and deleting it would
    // leave 100 sold with none bought.
    ASSERT_TRUE(book->addEvent(sale));
    auto removed = book->deleteEvent(book->events(lotId)->front().id);
    ASSERT_FALSE(removed);
    EXPECT_EQ(removed.error().box, Box::LotEvents);
    EXPECT_EQ(eventCount(), 2u);
}

TEST_F(LotBookTest, FilterByYearClassSourceAndPasture) {
    Lot other = lotOf("Fall heifers", {2025, 9, 1}, defaultScreen(), Ranges::Designed, false);
    other.cattleClass = CattleClass::Heifers;
    other.source = CattleSource::RanchDirect;
    other.pasture = "wheat";
    ASSERT_TRUE(book->addLot(other));
    struct Case {
        LotFilter filter;
        std::vector<std::string> names;
    };
    // A filter left at its defaults restricts nothing, so the first case lists both lots. Each of
    // the others sets one field and must leave one lot.
    LotFilter byYear, byClass, bySource, byPasture;
    byYear.year = 2025;
    byClass.cattleClass = CattleClass::Steers;
    bySource.source = CattleSource::RanchDirect;
    byPasture.pasture = "native range";
    for (const Case& c : {Case{{}, {"Fall heifers", "Spring steers"}},
                          Case{byYear, {"Fall heifers"}}, Case{byClass, {"Spring steers"}},
                          Case{bySource, {"Fall heifers"}}, Case{byPasture, {"Spring steers"}}}) {
        std::vector<std::string> names;
        for (const Lot& l : *book->lots(c.filter))
            names.push_back(l.name);
        EXPECT_EQ(names, c.names);
    }
    // The years come from the lots' start dates in rising order, while the pastures come with the
    // newest first.
    EXPECT_EQ(*book->years(), (std::vector<int>{2025, 2026}));
    EXPECT_EQ(*book->pastureNames(), (std::vector<std::string>{"wheat", "native range"}));
}

TEST_F(LotBookTest, UndoAndRedoOfEveryKindOfChange) {
    auto added = book->addEvent(fuel(5000));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->description(), "Add cost");
    // Undo returns a change of its own, so undoing that one is the redo. No separate redo call
    // exists in these tests.
    auto undone = book->undo(*added);
    ASSERT_TRUE(undone);
    EXPECT_EQ(eventCount(), 1u);
    auto redone = book->undo(*undone);
    ASSERT_TRUE(redone);
    // The id has to survive, because the change still held in added finds its event by it.
    EXPECT_EQ(book->events(lotId)->back(), *added->eventAfter); // the same id

    LotEvent changed = *added->eventAfter;
    changed.cost = 7000;
    auto edit = book->editEvent(changed);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(book->undo(*edit));
    EXPECT_EQ(book->events(lotId)->back().cost, 5000);

    // The change for a deleted lot carries its events as well: undoing it brings back the purchase
    // and the fuel bill, hence 2.
    auto gone = book->deleteLot(lotId);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(book->lots()->empty());
    ASSERT_TRUE(book->undo(*gone));
    EXPECT_EQ(*book->lot(lotId), lot);
    EXPECT_EQ(eventCount(), 2u);
}

TEST_F(LotBookTest, UndoRefusesWhatAnotherCopyChangedSince) {
    auto added = book->addEvent(fuel(5000));
    ASSERT_TRUE(added);
    // A second connection to the same file stands for another running copy.
    auto other = openBook(path);
    LotEvent theirs = *added->eventAfter;
    theirs.cost = 9000;
    ASSERT_TRUE(other->editEvent(theirs));
    // Undoing the addition would remove the event and the other copy's edit with it. The stored
    // event no longer equals the one this change left, so undo is refused and the cost of 9000
    // stays.
    auto undone = book->undo(*added);
    ASSERT_FALSE(undone);
    EXPECT_EQ(undone.error().failure, BookFailure::Changed);
    EXPECT_EQ(undone.error().message,
              "Nothing was undone (another copy of HerdCalc has changed it since).");
    EXPECT_EQ(book->events(lotId)->back().cost, 9000);
}

TEST_F(LotBookTest, AnotherCopysChangeIsNoticed) {
    auto other = openBook(path);
    EXPECT_FALSE(other->changedElsewhere());
    ASSERT_TRUE(book->addEvent(fuel(100)));
    // Asking also marks the change as seen: the first call answers true and the next one false
    // until something else is written elsewhere.
    EXPECT_TRUE(other->changedElsewhere());
    EXPECT_FALSE(other->changedElsewhere());
    ASSERT_TRUE(other->addEvent(fuel(200)));
    EXPECT_FALSE(other->changedElsewhere()); // its own change
    EXPECT_TRUE(book->changedElsewhere());
}

TEST_F(LotBookTest, ContentsReadEveryLotAndEvent) {
    ASSERT_TRUE(book->addEvent(fuel(100)));
    const auto contents = book->contents();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->lots.size(), 1u);
    EXPECT_EQ(contents->events.size(), 2u);
}

// ---- Files that are not books -----------------------------------------------------

TEST(LotBookFiles, AFileThatIsNotADatabaseIsLeftAsItIs) {
    TempDir dir;
    const std::string path = dir.file("herdcalc-lots.db");
    std::string text;
    // 200 lines of 44 bytes make 8,800 bytes, far past SQLite's 100-byte header, so the file is
    // refused for its content and not for being short. An empty file would count as a new
    // database.
    for (int i = 0; i < 200; ++i)
        text += "These are not the lots you are looking for.\n";
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // book is opened.
    std::ofstream(path) << text;
    auto book = LotBook::open(path, kUs);
    ASSERT_FALSE(book);
    EXPECT_EQ(book.error().failure, BookFailure::NotABook);
    EXPECT_EQ(book.error().message, "The lot book herdcalc-lots.db cannot be opened: the file is "
                                    "not a lot book, or it is damaged.");
    EXPECT_EQ(fileBytes(path), text);
}

TEST(LotBookFiles, AnotherProgramsDatabaseIsLeftAsItIs) {
    TempDir dir;
    const std::string path = dir.file("herdcalc-lots.db");
    query(path, "CREATE TABLE t (x)");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // This is a valid SQLite file whose user_version is 0, just like a new one, so the version
    // alone cannot tell it from an empty book.
    sqlite3_exec(db, "CREATE TABLE theirs (x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = fileBytes(path);
    auto book = LotBook::open(path, kUs);
    ASSERT_FALSE(book);
    EXPECT_EQ(book.error().failure, BookFailure::NotABook);
    EXPECT_EQ(fileBytes(path), before);
}

TEST(LotBookFiles, ANewerBookIsNeverWritten) {
    TempDir dir;
    const std::string path = dir.file("herdcalc-lots.db");
    { BookFixture::addedLot(*openBook(path)); }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Raises only the version number, the mark by which a newer book is recognized; the tables
    // stay as version 1 made them.
    sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = fileBytes(path);
    struct stat was;
    ::stat(path.c_str(), &was);
    auto book = LotBook::open(path, kUs);
    ASSERT_FALSE(book);
    EXPECT_EQ(book.error().failure, BookFailure::NewerBook);
    EXPECT_EQ(book.error().message,
              "The lot book herdcalc-lots.db cannot be opened: a newer HerdCalc wrote it (book "
              "version 7; this one knows up to 1), so it was left as it is.");
    struct stat now;
    ::stat(path.c_str(), &now);
    EXPECT_EQ(fileBytes(path), before);
    // Writing the same bytes back would pass the comparison above but would move the modification
    // time.
    EXPECT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

TEST(LotBookFiles, AnOlderBookIsCopiedThenBroughtUpToDateInOneTransaction) {
    TempDir dir;
    const std::string path = dir.file("herdcalc-lots.db");
    { BookFixture::addedLot(*openBook(path)); }
    std::vector<SchemaStep> newer = lotBookSchema();
    newer.push_back({2, "ALTER TABLE lot ADD COLUMN buyer TEXT NOT NULL DEFAULT ''"});
    std::vector<SchemaStep> broken = newer;
    // The first statement succeeds and the second fails on a missing table. Column a must
    // therefore vanish again with the rollback, and the version must stay at 1.
    broken.back().sql = "ALTER TABLE lot ADD COLUMN a TEXT; ALTER TABLE nonsense ADD COLUMN b";

    auto failed = LotBook::open(path, kUs, broken);
    ASSERT_FALSE(failed);
    EXPECT_EQ(query(path, "PRAGMA user_version"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(query(path, "SELECT count(*) FROM pragma_table_info('lot') WHERE name = 'a'"),
              (std::vector<std::string>{"0"}));

    // Clears any copy the failed attempt left, so the backup read below can only come from the
    // upgrade that succeeds.
    std::filesystem::remove(path + ".v1.backup");
    auto book = LotBook::open(path, kUs, newer);
    ASSERT_TRUE(book) << book.error().message;
    EXPECT_EQ((*book)->version(), 2);
    EXPECT_EQ((*book)->lots()->size(), 1u);
    const std::string backup = path + ".v1.backup";
    // The copy still says version 1, which shows it was taken before the new step ran.
    EXPECT_EQ(query(backup, "PRAGMA user_version"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(query(backup, "SELECT name FROM lot"), (std::vector<std::string>{"Spring steers"}));
    EXPECT_EQ(query(backup, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
}

// ---- A folder or disk that takes no more --------------------------------------------

namespace {

// The folder made read-only even for root (immutable), for the guard's life.
class ReadOnlyFolder {
public:
    // Root is not held back by permission bits, so for root the folder gets the immutable flag;
    // others take away write permission with mode 0555. Not every file system supports the flag,
    // so the outcome is kept for done().
    explicit ReadOnlyFolder(const std::filesystem::path& folder) : m_folder(folder.string()) {
        if (::geteuid() == 0)
            m_done = std::system(("chattr +i '" + m_folder + "' 2>/dev/null").c_str()) == 0;
        else
            m_done = ::chmod(m_folder.c_str(), 0555) == 0;
    }
    // Gives the folder back its write access, without which its files could not be deleted. It
    // does nothing if the constructor changed nothing.
    ~ReadOnlyFolder() {
        if (!m_done) return;
        if (::geteuid() == 0)
            (void)!std::system(("chattr -i '" + m_folder + "'").c_str());
        else
            ::chmod(m_folder.c_str(), 0755);
    }
    bool done() const { return m_done; }

private:
    std::string m_folder;
    bool m_done = false;
};

} // namespace

TEST(LotBookFolders, AReadOnlyFolderIsReadAndItsRefusalSaid) {
    TempDir dir;
    const std::string folder = dir.file("books");
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/herdcalc-lots.db";
    // The book is created, filled and closed while the folder still takes new files.
    const Lot lot = BookFixture::addedLot(*openBook(path));
    const std::string before = fileBytes(path);
    // The book file itself keeps its permissions. What fails is creating the journal beside it,
    // which SQLite needs for a write but not for a read. Declared after dir, the guard is undone
    // first.
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.done()) GTEST_SKIP() << "no way to make a folder read-only here";

    auto book = openBook(path);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->lots()->size(), 1u);
    LotEvent e = costOf({2026, 5, 1}, CostCategory::Fuel, 100);
    e.lotId = lot.id;
    auto refused = book->addEvent(e);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().failure, BookFailure::ReadOnly);
    // The system's reason follows where SQLite kept it.
    EXPECT_EQ(refused.error().message.substr(0, 69),
              "The event was not saved (the lot book or its folder cannot be written");
    EXPECT_EQ(fileBytes(path), before);

    // A new book needs a new file in the folder, so here the open itself is refused.
    auto none = LotBook::open(folder + "/another.db", kUs);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().failure, BookFailure::ReadOnly);
}

TEST(LotBookFolders, AFullDiskKeepsTheBookAsItWas) {
    TempDir dir;
    const std::string mountPoint = dir.file("small");
    std::filesystem::create_directory(mountPoint);
    // Mounting needs privileges that a normal user lacks, hence the skip. The small size lets the
    // filler use up the space quickly.
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "mounting a small tmpfs is refused here (the file-size limit test stands "
                        "in): "
                     << std::strerror(errno);
    {
        const std::string path = mountPoint + "/herdcalc-lots.db";
        auto book = openBook(path);
        const Lot lot = BookFixture::addedLot(*book);
        {
            // Writes 4 KB blocks until one fails. The inner scope closes the file before the book
            // is tried.
            std::ofstream filler(mountPoint + "/filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), block.size()))
                ;
        }
        LotEvent e = costOf({2026, 5, 1}, CostCategory::Fuel, 100);
        e.lotId = lot.id;
        // A short event might fit into free room in pages the book already has; 20,000 characters
        // force it to ask for more space.
        e.note = std::string(20000, 'n');
        auto refused = book->addEvent(e);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().failure, BookFailure::DiskFull);
        EXPECT_EQ(refused.error().message,
                  "The event was not saved (disk full: No space left on device).");
        EXPECT_EQ(book->events(lot.id)->size(), 1u);
        EXPECT_EQ(query(path, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
        // Frees the space while the same book stays open, so the retry also shows that the failed
        // write left the connection usable.
        std::filesystem::remove(mountPoint + "/filler");
        EXPECT_TRUE(book->addEvent(e)); // the entry kept in the form saves once there is room
    }
    ::umount2(mountPoint.c_str(), MNT_DETACH);
}

TEST(LotBookFolders, TheFileSizeLimitIsAFullDiskToo) {
    TempDir dir;
    const std::string path = dir.file("herdcalc-lots.db");
    auto book = openBook(path);
    const Lot lot = BookFixture::addedLot(*book);
    LotEvent e = costOf({2026, 5, 1}, CostCategory::Fuel, 100);
    e.lotId = lot.id;
    e.note = std::string(100000, 'n');
    {
        // The limit equals the present size, so existing pages can be rewritten but the file
        // cannot grow, and the long note needs it to. The limit ends with this block, before the
        // checks and the retry.
        FileSizeLimit limit(std::filesystem::file_size(path));
        auto refused = book->addEvent(e);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().failure, BookFailure::DiskFull);
        EXPECT_EQ(refused.error().message,
                  "The event was not saved (disk full: the file would exceed the size limit).");
    }
    EXPECT_EQ(book->events(lot.id)->size(), 1u);
    EXPECT_EQ(query(path, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
    EXPECT_TRUE(book->addEvent(e));
}

// ---- Two copies and a killed one ----------------------------------------------------

namespace {

// Another copy of the program in the middle of a write transaction, in a
// child process that lets go when told (or after ten seconds).
class ForeignWriter {
public:
    // Two pipes link the processes: ready tells the parent whether the child got the lock, and
    // m_release tells the child to stop. If a pipe cannot be made, no child is started and
    // holding() stays false.
    explicit ForeignWriter(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0) return;
        m_child = ::fork();
        if (m_child == 0) {
            sqlite3* db = nullptr;
            // The child opens a connection of its own, since SQLite connections must not be
            // carried across a fork. BEGIN IMMEDIATE takes the write lock at once, and the insert
            // is never committed.
            sqlite3_open(path.c_str(), &db);
            const int code =
                sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO pasture_name VALUES ('theirs', 99);",
                             nullptr, nullptr, nullptr);
            (void)!::write(ready[1], code == SQLITE_OK ? "y" : "n", 1);
            // The time limit ends the child even if the parent never tells it to stop.
            pollfd wait{m_release[0], POLLIN, 0};
            ::poll(&wait, 1, 10000);
            // Leaves without running the destructors and exit handlers copied from the test
            // process. The open transaction is dropped.
            _exit(0);
        }
        char byte = 0;
        // The read blocks until the child has reported, so the lock is already held when the
        // constructor returns.
        m_holding = m_child > 0 && ::read(ready[0], &byte, 1) == 1 && byte == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    // Ends the child even when a failed assertion leaves the test early.
    ~ForeignWriter() { release(); }
    bool holding() const { return m_holding; }
    // Waits for the child to exit, so its lock is gone on return. Setting m_child to -1 makes a
    // second call, such as the destructor's, do nothing.
    void release() {
        if (m_child <= 0) return;
        (void)!::write(m_release[1], "x", 1);
        ::waitpid(m_child, nullptr, 0);
        ::close(m_release[0]);
        ::close(m_release[1]);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_release[2] = {-1, -1};
    bool m_holding = false;
};

} // namespace

TEST_F(LotBookTest, AWriteThatWaitsOverTwoSecondsSaysSoAndKeepsTheEntry) {
    ForeignWriter other(path);
    ASSERT_TRUE(other.holding());
    const LotEvent entry = fuel(4200);
    // The child holds the write lock throughout, so this call waits out its time limit before it
    // is refused. With a rollback journal such a lock stops other writers but not readers.
    auto refused = book->addEvent(entry);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().failure, BookFailure::Busy);
    EXPECT_EQ(refused.error().message,
              "The event was not saved (another copy of HerdCalc kept the lot book busy for more "
              "than 2 seconds). Try again in a moment.");
    EXPECT_TRUE(book->lots()); // reading goes on meanwhile
    other.release();
    EXPECT_TRUE(book->addEvent(entry));
    // The purchase and one bill: the refused attempt stored nothing that the retry could double.
    EXPECT_EQ(eventCount(), 2u);
}

namespace {

// A book in memory-backed storage where there is some: a killed process
// leaves what it wrote in the system's page cache on any file system, so a
// torn transaction is the same test there, without waiting for the disk.
struct LotBookKilledWriter : ::testing::Test {
    // mkdtemp replaces the X's in place, so it needs a writable string. The path and lotId below
    // depend on this member and must stay after it.
    std::filesystem::path folder = [] {
        std::string pattern =
            std::filesystem::is_directory("/dev/shm")
                ? "/dev/shm/herdcalc-kill-XXXXXX"
                : (std::filesystem::temp_directory_path() / "herdcalc-kill-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    std::string path = (folder / "herdcalc-lots.db").string();
    // The book is closed again when the initializer ends, so the processes forked later inherit no
    // open connection.
    int64_t lotId = [this] {
        auto book = openBook(path);
        return BookFixture::addedLot(*book).id;
    }();
    ~LotBookKilledWriter() override { std::filesystem::remove_all(folder); }
    LotEvent fuel(int64_t cents) const {
        LotEvent e = costOf({2026, 5, 1}, CostCategory::Fuel, cents);
        e.lotId = lotId;
        return e;
    }
};

} // namespace

TEST_F(LotBookKilledWriter, AWriterKilledTwoHundredTimesLosesNoReportedEvent) {
    std::set<int64_t> reported;
    // A fixed seed gives the same series of pauses in each run.
    std::mt19937 pause(42);
    for (int kill = 0; kill < 200; ++kill) {
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(reports[0]);
            // Opened after the fork, so the connection belongs to this child alone. Failures leave
            // through _exit with different codes and never return into the test framework.
            auto mine = LotBook::open(path, kUs);
            if (!mine) _exit(2);
            // A lot of its own with its purchase, then its bills, each
            // reported once committed: the check of each stays small.
            Lot lot = lotOf("Killed " + std::to_string(kill), kStart, defaultScreen(),
                            Ranges::Today, false);
            auto added = (*mine)->addLotWithEvents(lot, {purchaseOf(kStart, 100, 450, 250)});
            if (!added) _exit(3);
            int64_t id = added->lotEvents.front().id;
            // The id is sent only after the commit. Eight bytes go through a pipe in one piece, so
            // the parent cannot read half an id.
            if (::write(reports[1], &id, sizeof id) != sizeof id) _exit(4);
            for (int64_t n = 1;; ++n) {
                LotEvent e = fuel(n);
                // fuel() fills in the fixture's lot; the bill belongs to the lot this child made.
                e.lotId = added->lotAfter->id;
                e.note = "kill " + std::to_string(kill);
                auto saved = (*mine)->addEvent(e);
                // An event that was refused is not reported, and the loop goes on with the next.
                if (!saved) continue;
                id = saved->eventAfter->id;
                if (::write(reports[1], &id, sizeof id) != sizeof id) _exit(4);
            }
        }
        ::close(reports[1]);
        int64_t id = 0;
        // Blocks until the child's first commit is reported, so the kill never lands before there
        // is something to lose. The pause of 0 to 6 ms then varies the point in a transaction at
        // which it strikes.
        if (::read(reports[0], &id, sizeof id) == sizeof id) reported.insert(id);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 6000)(pause));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        // Ids written before the kill are still in the pipe. The read ends only because the parent
        // closed its own writing end above and the child is gone.
        while (::read(reports[0], &id, sizeof id) == sizeof id)
            reported.insert(id);
        ::close(reports[0]);
    }
    // At least the purchase of each of the 200 rounds.
    EXPECT_GE(reported.size(), 200u);
    EXPECT_EQ(query(path, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
    auto book = openBook(path);
    std::set<int64_t> stored;
    const BookContents contents = *book->contents();
    for (const LotEvent& e : contents.events)
        stored.insert(e.id);
    // Checked in one direction only: a child killed between its commit and its report leaves a
    // stored event that was never reported.
    for (int64_t id : reported)
        EXPECT_TRUE(stored.count(id)) << "reported event " << id << " is missing";
}

TEST_F(LotBookTest, ALotWithItsEventsIsSavedWholeOrNotAtAll) {
    Lot closed = lotOf("Brought in", {2025, 4, 1}, defaultScreen(), Ranges::Designed, true);
    // 50 bought and 49 sold leave one on hand, which a closed lot may not have. The refusal must
    // leave the lot out too, so the count stays at the fixture's 1.
    std::vector<LotEvent> events = {purchaseOf({2025, 4, 1}, 50, 500, 240),
                                    saleOf({2025, 8, 1}, 49, 80000, 220)};
    auto refused = book->addLotWithEvents(closed, events);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().box, Box::LotClosed);
    EXPECT_EQ(book->lots()->size(), 1u);
    // One death closes the gap: 49 + 1 = 50. It is added after the sale although it is dated
    // before it.
    events.push_back(headOf(EventKind::Death, {2025, 6, 1}, 1));
    auto added = book->addLotWithEvents(closed, events);
    ASSERT_TRUE(added) << added.error().message;
    const int64_t id = added->lotAfter->id;
    // The book returns events in sorted order, so the saved ones are sorted before comparing; the
    // June death moves ahead of the August sale.
    EXPECT_EQ(*book->events(id), [&] {
        std::vector<LotEvent> stored = added->lotEvents;
        sortEvents(stored);
        return stored;
    }());
    for (const LotEvent& e : added->lotEvents)
        EXPECT_EQ(e.lotId, id);
}
