#include "casefile.h"
#include "otherprocess.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <random>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace herdcalc {

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A record as another program left it: the name, then leftover filler bytes.
std::vector<uint8_t> foreignRecord(const std::string& name, int32_t first, uint8_t filler) {
    TCaseRecord r{name, defaultScreen()};
    r.positions.NoHead = first;
    RecordBytes bytes = encodeCase(r);
    for (size_t i = 1 + name.size(); i < 32; ++i)
        bytes[i] = filler;
    return {bytes.begin(), bytes.end()};
}

// 250 bytes: records A and B as another program left them, then 10 bytes.
std::vector<uint8_t> twoRecordsAndAFragment() {
    std::vector<uint8_t> bytes = foreignRecord("A", 1, 0xAA);
    const auto b = foreignRecord("B", 2, 0xBB);
    bytes.insert(bytes.end(), b.begin(), b.end());
    bytes.insert(bytes.end(), 10, 0x5A);
    return bytes;
}

int openDescriptors() {
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    while (readdir(dir))
        ++count;
    closedir(dir);
    return count;
}

} // namespace

class CaseFileTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.file("herdcalc.dat");
    CaseFile file{path};

    TCaseRecord record(const std::string& name, int32_t noHead = 100) {
        TCaseRecord r{name, defaultScreen()};
        r.positions.NoHead = noHead;
        return r;
    }
};

TEST_F(CaseFileTest, MissingFileIsCreatedEmpty) {
    file.openCaseFile();
    EXPECT_EQ(file.caseCount(), 0);
    EXPECT_TRUE(file.readCaseNames().empty());
    file.appendCase(record("A"));
    EXPECT_EQ(fileBytes(path).size(), 120u);
    EXPECT_EQ(file.readCase(0), record("A"));
}

TEST_F(CaseFileTest, RecordLayout) {
    TCaseRecord r{"Spring steers", TInputSet{}};
    r.positions.NoHead = 1000;
    r.positions.deprec = -1;
    const RecordBytes b = encodeCase(r);
    EXPECT_EQ(b[0], 13);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 14), "Spring steers");
    for (size_t i = 14; i < 32; ++i)
        EXPECT_EQ(b[i], 0) << i; // zero filler
    EXPECT_EQ((std::vector<uint8_t>{b[32], b[33], b[34], b[35]}),
              (std::vector<uint8_t>{0xE8, 0x03, 0x00, 0x00}));
    EXPECT_EQ((std::vector<uint8_t>{b[116], b[117], b[118], b[119]}),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(decodeCase(b.data()), r);
}

TEST_F(CaseFileTest, LongNamesAreCutAt30Bytes) {
    const RecordBytes b = encodeCase(record(std::string(31, 'x') + "yz"));
    EXPECT_EQ(b[0], 30);
    EXPECT_EQ(b[31], 0);
    EXPECT_EQ(decodeCase(b.data()).caseName, std::string(30, 'x'));

    RecordBytes bad = b; // a length byte the program never writes
    bad[0] = 200;
    bad[31] = 'Z';
    EXPECT_EQ(decodeCase(bad.data()).caseName, std::string(30, 'x'));
}

TEST_F(CaseFileTest, TrailingFragmentIsNeverReadAndAppendWritesOverIt) {
    writeBytes(path, twoRecordsAndAFragment());
    file.openCaseFile();
    EXPECT_EQ(file.caseCount(), 2);
    EXPECT_EQ(file.readCaseNames(), (std::vector<std::string>{"A", "B"}));
    EXPECT_THROW(file.readCase(2), CaseFileError);
    file.appendCase(record("C"));
    EXPECT_EQ(fileBytes(path).size(), 360u);
    EXPECT_EQ(file.readCase(2), record("C"));
}

TEST_F(CaseFileTest, DeleteLastCutsTheFragmentToo) {
    writeBytes(path, twoRecordsAndAFragment());
    file.openCaseFile();
    file.deleteCase(1);
    EXPECT_EQ(fileBytes(path), foreignRecord("A", 1, 0xAA));
}

struct DeleteCase {
    int deleted;
    std::vector<int> kept; // indexes of A, B, C that remain, in order
};

class DeleteRecords : public CaseFileTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteRecords, MovesTheOthersByteForByte) {
    const std::vector<std::vector<uint8_t>> records = {
        foreignRecord("A", 1, 0xAA), foreignRecord("B", 2, 0xBB), foreignRecord("C", 3, 0xCC)};
    std::vector<uint8_t> all;
    for (const auto& r : records)
        all.insert(all.end(), r.begin(), r.end());
    writeBytes(path, all);
    file.openCaseFile();
    file.deleteCase(GetParam().deleted);
    std::vector<uint8_t> expected;
    for (int k : GetParam().kept)
        expected.insert(expected.end(), records[k].begin(), records[k].end());
    EXPECT_EQ(fileBytes(path), expected);
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, DeleteRecords,
                         ::testing::Values(DeleteCase{0, {1, 2}}, DeleteCase{1, {0, 2}},
                                           DeleteCase{2, {0, 1}}));

TEST_F(CaseFileTest, NamesCompareByteForByte) {
    file.openCaseFile();
    for (const char* name : {"Steers", "steers", "Steers ", "Steers"})
        file.appendCase(record(name));
    EXPECT_EQ(file.findCases("Steers"), (std::vector<RecordNumber>{0, 3}));
    EXPECT_EQ(file.findCases("steers"), (std::vector<RecordNumber>{1}));
    EXPECT_EQ(file.findCases("Steers "), (std::vector<RecordNumber>{2}));
    EXPECT_TRUE(file.findCases("CLICK TO CLOSE").empty());
}

TEST_F(CaseFileTest, ClosedFileErrors) {
    auto expectNotOpen = [this](auto operation) {
        try {
            operation();
            ADD_FAILURE() << "no error";
        } catch (const CaseFileError& e) {
            EXPECT_EQ(std::string(e.what()), path + ": file not open");
        }
    };
    for (int round = 0; round < 2; ++round) {
        expectNotOpen([&] { file.caseCount(); });
        expectNotOpen([&] { file.readCase(0); });
        expectNotOpen([&] { file.readCaseNames(); });
        expectNotOpen([&] { file.findCases("A"); });
        expectNotOpen([&] { file.appendCase(record("A")); });
        expectNotOpen([&] { file.deleteCase(0); });
        expectNotOpen([&] { file.closeCaseFile(); });
        file.openCaseFile(); // and after closing again
        file.closeCaseFile();
    }
}

TEST_F(CaseFileTest, ReopeningClosesTheEarlierHandle) {
    file.openCaseFile();
    const int open = openDescriptors();
    file.openCaseFile();
    file.openCaseFile();
    EXPECT_EQ(openDescriptors(), open);
}

TEST_F(CaseFileTest, DirectoryOfThatNameIsAnErrorAndStaysADirectory) {
    std::filesystem::create_directory(path);
    try {
        file.openCaseFile();
        ADD_FAILURE() << "no error";
    } catch (const CaseFileError& e) {
        EXPECT_EQ(std::string(e.what()), path + ": cannot open: Is a directory");
    }
    EXPECT_FALSE(file.isOpen());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(CaseFileTest, Windows1252Names) {
    EXPECT_EQ(nameToFileBytes("Müller Öko-Weide"), "M\xFCller \xD6ko-Weide");
    EXPECT_EQ(nameToFileBytes("Weide 5 €"), "Weide 5 \x80");
    EXPECT_EQ(nameToFileBytes("日本 cattle"), "?? cattle");
    EXPECT_EQ(nameFromFileBytes("M\xFCller \xD6ko-Weide"), "Müller Öko-Weide");
    EXPECT_EQ(nameFromFileBytes("\x80\x81"), "€?");
    // Without the code page: ASCII kept, one "?" a character, never a byte too many.
    EXPECT_EQ(convertName("Müller 日本 €", "UTF-8", "NO-SUCH-CODE-PAGE"), "M?ller ?? ?");
    EXPECT_EQ(convertName("M\xFCller \x80", "NO-SUCH-CODE-PAGE", "UTF-8"), "M?ller ?");
    file.openCaseFile();
    file.appendCase(record(nameToFileBytes("Müller Öko-Weide €")));
    EXPECT_EQ(nameFromFileBytes(file.readCase(0).caseName), "Müller Öko-Weide €");
    EXPECT_EQ(fileBytes(path)[0], 18);
}

TEST_F(CaseFileTest, RandomBytesListAndLoadWithoutHarm) {
    std::mt19937 random(7);
    std::vector<uint8_t> bytes(120 * 50 + 33);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random());
    writeBytes(path, bytes);
    file.openCaseFile();
    const auto names = file.readCaseNames();
    ASSERT_EQ(names.size(), 50u);
    for (int n = 0; n < 50; ++n) {
        EXPECT_LE(names[n].size(), 30u);
        EXPECT_EQ(file.readCase(n).caseName, names[n]);
        nameFromFileBytes(names[n]);
    }
}

// A full file system during an append: the earlier records stay whole and
// the partial record is a fragment that the next append writes over.
TEST_F(CaseFileTest, FullFileSystemDuringAppendLosesNoCase) {
    file.openCaseFile();
    file.appendCase(record("A", 1));
    file.appendCase(record("B", 2));
    const auto before = fileBytes(path);

    {
        const FileSizeLimit limit(300);
        EXPECT_THROW(file.appendCase(record("C", 3)), CaseFileError);
    }

    // No piece of the failed record is left: other programs meet whole records.
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(file.caseCount(), 2);
    file.appendCase(record("D", 4));
    EXPECT_EQ(fileBytes(path).size(), 360u);
    EXPECT_EQ(file.readCaseNames(), (std::vector<std::string>{"A", "B", "D"}));
}

// On a full 4 KB file system the 35th record fits only in part: the save
// fails and the file keeps its 34 whole records, nothing after them.
TEST_F(CaseFileTest, FullFileSystemLeavesNoPieceOfARecord) {
    const std::string mountPoint = dir.file("small");
    std::filesystem::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=4k") != 0)
        GTEST_SKIP() << "mounting a small tmpfs is refused here: " << std::strerror(errno);
    {
        CaseFile small(mountPoint + "/herdcalc.dat");
        small.openCaseFile();
        for (int k = 0; k < 34; ++k)
            small.appendCase(record("R" + std::to_string(k), k + 1));
        const auto before = fileBytes(mountPoint + "/herdcalc.dat");
        try {
            small.appendCase(record("Over", 35));
            ADD_FAILURE() << "the save past the end of the disk was reported as done";
        } catch (const CaseFileError& e) {
            EXPECT_NE(std::string(e.what()).find("disk full"), std::string::npos) << e.what();
        }
        EXPECT_EQ(fileBytes(mountPoint + "/herdcalc.dat"), before);
        EXPECT_EQ(small.caseCount(), 34);
    }
    ::umount2(mountPoint.c_str(), MNT_DETACH);
}

// Another program deletes or replaces the file between "Files" and the
// save: the append goes to the file the name names, never to an unlinked one.
struct Replacement {
    const char* what;
    void (*act)(const std::string& path);
};

class FileTakenAway : public CaseFileTest, public ::testing::WithParamInterface<Replacement> {};

TEST_P(FileTakenAway, AppendAndDeleteFollowTheName) {
    file.openCaseFile();
    file.appendCase(record("A", 1));
    GetParam().act(path);
    file.appendCase(record("B", 2));
    file.appendCase(record("C", 3));
    file.deleteCase(file.findCases("C").front());
    CaseFile other(path);
    other.openCaseFile();
    const auto names = other.readCaseNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "B");
    EXPECT_EQ(other.readCase(other.caseCount() - 1).positions.NoHead, 2);
}

INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, FileTakenAway,
                         ::testing::Values(Replacement{"Deleted",
                                                       [](const std::string& p) {
                                                           std::filesystem::remove(p);
                                                       }},
                                           Replacement{"ReplacedByACopy",
                                                       [](const std::string& p) {
                                                           std::filesystem::copy_file(p, p + ".x");
                                                           std::filesystem::rename(p + ".x", p);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.what); });

// Two running copies appending and deleting at once: every append that
// returned is in the file exactly once, byte for byte, and nothing is torn.
TEST_F(CaseFileTest, TwoProcessesAppendAndDeleteSafely) {
    constexpr int kRounds = 150;
    auto work = [this](char who) {
        CaseFile mine(path);
        // What is tested is that no record is torn or lost, not how long a
        // busy machine keeps the other waiting.
        mine.setLockWait(std::chrono::seconds(60));
        mine.openCaseFile();
        for (int i = 0; i < kRounds; ++i) {
            TCaseRecord kept{std::string(1, who) + std::to_string(i), defaultScreen()};
            kept.positions.NoHead = i;
            kept.positions.deprec = who;
            mine.appendCase(kept);
            mine.appendCase({std::string(1, who) + "tmp", defaultScreen()});
            if (!mine.deleteFirstCase(std::string(1, who) + "tmp")) return false;
        }
        return true;
    };
    file.openCaseFile();
    file.closeCaseFile();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(work('B') ? 0 : 1);
    const bool parentOk = work('A');
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(parentOk);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), 2u * kRounds * kRecordSize);
    std::map<std::string, int> seen;
    for (size_t at = 0; at < bytes.size(); at += kRecordSize) {
        const TCaseRecord r = decodeCase(bytes.data() + at);
        TCaseRecord expected{r.caseName, defaultScreen()};
        expected.positions.NoHead = std::atoi(r.caseName.c_str() + 1);
        expected.positions.deprec = r.caseName[0];
        const RecordBytes encoded = encodeCase(expected);
        EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), bytes.begin() + at))
            << "torn record " << at / kRecordSize;
        ++seen[r.caseName];
    }
    EXPECT_EQ(seen.size(), 2u * kRounds);
    for (const auto& [name, count] : seen)
        EXPECT_EQ(count, 1) << name;
}

// Under a file-size limit the program is not ended by SIGXFSZ: the save
// reports a full disk and the earlier records stay.
TEST_F(CaseFileTest, FileSizeLimitReportsLikeAFullDisk) {
    file.openCaseFile();
    file.appendCase(record("A", 1));
    file.closeCaseFile();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ignoreFileSizeSignal();
        rlimit limit{200, 200};
        setrlimit(RLIMIT_FSIZE, &limit);
        CaseFile f(path);
        f.openCaseFile();
        try {
            f.appendCase(record("B", 2));
        } catch (const CaseFileError& e) {
            _exit(std::string(e.what()).find(": disk full") != std::string::npos ? 0 : 2);
        }
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    file.openCaseFile();
    EXPECT_EQ(file.readCaseNames(), std::vector<std::string>{"A"});
}

// A sparse file of 2^32 + 2 records: counted in full, refused by the lists
// with a clear error, and a save goes after the last record.
TEST_F(CaseFileTest, MoreRecordsThanAnIntCounts) {
    constexpr RecordNumber kCount = (RecordNumber{1} << 32) + 2;
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
        ASSERT_GE(fd, 0);
        const RecordBytes last = encodeCase(record("Last", 7));
        ASSERT_EQ(::pwrite(fd, last.data(), kRecordSize, (kCount - 1) * kRecordSize),
                  static_cast<ssize_t>(kRecordSize));
        ::close(fd);
    }
    file.openCaseFile();
    EXPECT_EQ(file.caseCount(), kCount);
    try {
        file.readCaseNames();
        ADD_FAILURE() << "no error";
    } catch (const CaseFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  path + ": 4294967298 records are more than the lists can show");
    }
    file.appendCase(record("New", 8));
    EXPECT_EQ(file.caseCount(), kCount + 1);
    EXPECT_EQ(file.readCase(kCount - 1), record("Last", 7));
    EXPECT_EQ(file.readCase(kCount), record("New", 8));
}

} // namespace herdcalc

namespace herdcalc {

// Reading for a comparison never creates, writes or cuts the file, also
// while another handle holds it open for writing.
TEST_F(CaseFileTest, ReadOnlyOpenNeverChangesTheFile) {
    CaseFile reader(path);
    EXPECT_FALSE(reader.openForReading()); // no file: none is made
    EXPECT_FALSE(std::filesystem::exists(path));

    writeBytes(path, twoRecordsAndAFragment());
    const auto before = fileBytes(path);
    const auto modified = std::filesystem::last_write_time(path);
    file.openCaseFile(); // the Files page holds it open
    ASSERT_TRUE(reader.openForReading());
    const std::vector<TCaseRecord> cases = reader.readCases();
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[0].caseName, "A");
    EXPECT_EQ(cases[1].positions.NoHead, 2);
    EXPECT_THROW(reader.appendCase(record("X")), CaseFileError);
    EXPECT_THROW(reader.deleteCase(0), CaseFileError);
    reader.closeCaseFile();
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(std::filesystem::last_write_time(path), modified);
}

} // namespace herdcalc

namespace herdcalc {

// A FIFO or a folder named herdcalc.dat is refused at once, for reading and
// for writing alike; nothing waits for a writer that never comes. The check
// runs in a child that an alarm ends, so that a wait fails instead of hanging.
TEST_F(CaseFileTest, SpecialFilesAreRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(5);
        int refused = 0;
        for (bool forReading : {true, false}) {
            CaseFile f(path);
            try {
                forReading ? (void)f.openForReading() : f.openCaseFile();
            } catch (const CaseFileError& e) {
                if (std::string(e.what()) == path + ": cannot open: not a regular file") ++refused;
            }
        }
        _exit(refused == 2 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status))
        << "waited on the FIFO until ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    CaseFile reader(path);
    try {
        reader.openForReading();
        ADD_FAILURE() << "no error";
    } catch (const CaseFileError& e) {
        EXPECT_EQ(std::string(e.what()), path + ": cannot open: Is a directory");
    }
}

// Another program holds an exclusive lock: every operation waits a short
// while only, then is refused with a clear message and changes nothing; once
// the lock is gone the same operations work. The holder lets go after 10 s
// in any case, so that an operation that waits for it fails the test.
TEST_F(CaseFileTest, AnotherProgramsLockIsWaitedForAShortWhileOnly) {
    file.openCaseFile();
    file.appendCase(record("A", 1));
    const auto before = fileBytes(path);
    ForeignLock lock(path);
    ASSERT_TRUE(lock.held());

    file.setLockWait(std::chrono::milliseconds(200));
    const std::string inUse = "herdcalc.dat is in use by another program; try again.";
    auto expectInUse = [&](const char* what, auto operation) {
        try {
            operation();
            ADD_FAILURE() << what << ": no error";
        } catch (const CaseFileError& e) {
            EXPECT_EQ(std::string(e.what()), inUse) << what;
        }
    };
    expectInUse("append", [&] { file.appendCase(record("B", 2)); });
    expectInUse("delete", [&] { file.deleteCase(0); });
    expectInUse("names", [&] { file.readCaseNames(); });
    expectInUse("listing", [&] { file.readListing(); });
    expectInUse("find", [&] { file.findCases("A"); });
    EXPECT_EQ(fileBytes(path), before);

    lock.release();
    file.appendCase(record("B", 2));
    EXPECT_EQ(file.readCaseNames(), (std::vector<std::string>{"A", "B"}));
}

// A delete moves the later records in large blocks: records on both sides
// of a block's edge arrive byte for byte, in order, filler included.
TEST_F(CaseFileTest, DeleteMovesManyRecordsInBlocks) {
    constexpr int kRecords = 20000; // more than two blocks
    std::vector<uint8_t> all;
    for (int n = 0; n < kRecords; ++n) {
        const auto bytes = foreignRecord("R" + std::to_string(n), n, static_cast<uint8_t>(n));
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    all.insert(all.end(), 7, 0x5A); // a fragment, cut with the rest
    writeBytes(path, all);
    file.openCaseFile();
    file.deleteCase(3);
    std::vector<uint8_t> expected(all.begin(), all.begin() + 3 * kRecordSize);
    expected.insert(expected.end(), all.begin() + 4 * kRecordSize,
                    all.begin() + kRecords * kRecordSize);
    EXPECT_EQ(fileBytes(path), expected);
}

// The listing tells names that several records bear apart by their place
// among them, in file order; a name borne once stays as it is.
TEST_F(CaseFileTest, ListingNumbersNamesBorneSeveralTimes) {
    file.openCaseFile();
    for (const char* name : {"Steers", "Heifers", "Steers", "steers", "Steers"})
        file.appendCase(record(name));
    const CaseListing listing = file.readListing();
    ASSERT_EQ(listing.size(), 5u);
    std::vector<std::string> labels;
    for (size_t n = 0; n < listing.size(); ++n)
        labels.push_back(listing.label(n));
    EXPECT_EQ(labels, (std::vector<std::string>{"Steers (1)", "Heifers", "Steers (2)", "steers",
                                                "Steers (3)"}));
    EXPECT_EQ(listing.find("Steers", 2), 2u);
    EXPECT_EQ(listing.find("Heifers", 0), 1u);
    EXPECT_EQ(listing.find("Steers", 4), listing.size());
    EXPECT_EQ(listing.record(4), record("Steers"));

    EXPECT_EQ(file.deleteCaseNamed("Steers", 2), 2);
    EXPECT_EQ(file.readCaseNames(),
              (std::vector<std::string>{"Steers", "Heifers", "steers", "Steers"}));
    EXPECT_EQ(file.deleteCaseNamed("Steers", 3), std::nullopt);
}

} // namespace herdcalc
