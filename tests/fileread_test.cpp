#include "fileread.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace herdcalc {

// What is not a regular file is refused at once: a named pipe without a
// writer would otherwise block the window for ever, a device never ends.
TEST(ReadRegularFile, RefusesWhatIsNotARegularFileWithoutWaiting) {
    TempDir dir;
    const std::string fifo = dir.file("report.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(20); // a read that blocks ends the test instead of hanging it
    struct Case {
        std::string path;
        std::string failure;
    };
    const Case cases[] = {
        {fifo, "it is not a regular file"},
        {dir.path().string(), "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {dir.file("missing.herdop"), "cannot read: No such file or directory"},
    };
    for (const Case& c : cases) {
        const FileRead read = readRegularFile(c.path, 1000);
        EXPECT_EQ(read.failure, c.failure) << c.path;
        EXPECT_EQ(read.bytes, "") << c.path;
        EXPECT_FALSE(read.tooLarge) << c.path;
    }
    ::alarm(0);
}

TEST(ReadRegularFile, ReadsAWholeFileUpToTheLimit) {
    TempDir dir;
    const std::string path = dir.file("report.txt");
    std::ofstream(path, std::ios::binary) << std::string(1000, 'x');
    EXPECT_EQ(readRegularFile(path, 1000).bytes, std::string(1000, 'x'));
    EXPECT_EQ(readRegularFile(path, 1000).failure, "");

    const FileRead large = readRegularFile(path, 999);
    EXPECT_TRUE(large.tooLarge);
    EXPECT_EQ(large.failure, "it is larger than the limit");
    EXPECT_EQ(large.bytes, "");
}

} // namespace herdcalc
