#include "filewrite.h"
#include "otherprocess.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace herdcalc {

namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> filesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(WriteFailureReason, DiskFullInTheCaseFilesWords) {
    EXPECT_EQ(writeFailureReason(EFBIG), "disk full: the file would exceed the size limit");
    EXPECT_EQ(writeFailureReason(ENOSPC), "disk full: No space left on device");
    EXPECT_EQ(writeFailureReason(EDQUOT), "disk full: Disk quota exceeded");
    EXPECT_EQ(writeFailureReason(EIO), "cannot write: Input/output error");
}

// A replaced file keeps its permissions; through a symbolic link the link's
// target is replaced and the link stays.
TEST(SaveFileAtomically, ReplacesWholeKeepingPermissionsAndLinks) {
    TempDir dir;
    const std::string path = dir.file("out.csv");
    EXPECT_EQ(saveFileAtomically(path, "first"), "");
    EXPECT_EQ(fileText(path), "first");
    ::chmod(path.c_str(), 0640);
    EXPECT_EQ(saveFileAtomically(path, "second"), "");
    EXPECT_EQ(fileText(path), "second");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const std::string link = dir.file("link.csv");
    std::filesystem::create_symlink(path, link);
    EXPECT_EQ(saveFileAtomically(link, "third"), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(fileText(path), "third");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"link.csv", "out.csv"}));
}

// A link whose target does not exist yet: the target is made and the link
// stays a link, as for a target that exists (also through a relative link
// and a chain of two).
TEST(SaveFileAtomically, ALinkToAMissingFileMakesItsTarget) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_symlink(dir.file("sub/target.csv"), dir.file("absolute.csv"));
    std::filesystem::create_symlink("sub/relative-target.csv", dir.file("relative.csv"));
    std::filesystem::create_symlink("relative.csv", dir.file("chain.csv"));
    EXPECT_EQ(saveFileAtomically(dir.file("absolute.csv"), "one"), "");
    EXPECT_EQ(saveFileAtomically(dir.file("chain.csv"), "two"), "");
    for (const char* link : {"absolute.csv", "relative.csv", "chain.csv"})
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file(link))) << link;
    EXPECT_EQ(fileText(dir.file("sub/target.csv")), "one");
    EXPECT_EQ(fileText(dir.file("sub/relative-target.csv")), "two");
}

// A name as long as a name may be (255 bytes) is saved: the temporary file
// beside it has a short name of its own.
TEST(SaveFileAtomically, TheLongestNameIsSaved) {
    TempDir dir;
    for (size_t length : {240u, 255u}) {
        const std::string path = dir.file(std::string(length - 4, 'n').append(".csv").c_str());
        EXPECT_EQ(saveFileAtomically(path, "long"), "") << length;
        EXPECT_EQ(fileText(path), "long");
    }
}

// Over the file-size limit the write fails part-way: the earlier file is
// as it was and no temporary file is left.
TEST(SaveFileAtomically, AFailedWriteLeavesTheEarlierFile) {
    TempDir dir;
    const std::string path = dir.file("out.csv");
    writeText(path, "earlier");
    std::string reason;
    {
        const FileSizeLimit limit(100);
        reason = saveFileAtomically(path, std::string(1000, 'x'));
    }
    EXPECT_EQ(reason, "disk full: the file would exceed the size limit");
    EXPECT_EQ(fileText(path), "earlier");
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"out.csv"});

    EXPECT_EQ(saveFileAtomically(dir.file("missing/out.csv"), "x"), "No such file or directory");
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_EQ(saveFileAtomically(dir.file("folder"), "x"), "Is a directory");
}

} // namespace herdcalc
