// Every export of the Analysis window on a full disk and over the file-size
// limit, with and without an earlier file of that name: the whole new file
// or the earlier one as it was (or none), and a report that names the file
// and the reason. Never an empty or cut file reported as saved.
#include "analysiswindow.h"
#include "casefile.h"
#include "comparetab.h"
#include "filesaving.h"
#include "formfixture.h"
#include "otherprocess.h"
#include "tempdir.h"

#include <QPixmap>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace herdcalc {

namespace {

struct Export {
    const char* name;
    const char* file;
    void (*save)(AnalysisWindow& window);
};

const Export kExports[] = {
    {"ReportAsPdf", "report.pdf", [](AnalysisWindow& w) { w.saveReportPdf(); }},
    {"CaseAsCsv", "case.csv", [](AnalysisWindow& w) { w.saveCaseCsv(); }},
    {"WhatIfCsv", "whatif.csv", [](AnalysisWindow& w) { w.saveWhatIfCsv(); }},
    {"ComparisonCsv", "comparison.csv", [](AnalysisWindow& w) { w.saveComparisonCsv(); }},
    {"ChartImage", "chart.png", [](AnalysisWindow& w) { w.saveChartImage(); }},
};

void PrintTo(const Export& exported, std::ostream* out) {
    *out << exported.name;
}

const std::string kEarlier = "an earlier file of that name\n";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes until the file system refuses another byte.
void fillUp(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::vector<char> block(65536, 'f');
    for (size_t size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    ::close(fd);
}

} // namespace

class ExportTest : public FormTest, public ::testing::WithParamInterface<std::tuple<Export, bool>> {
protected:
    void SetUp() override {
        FormTest::SetUp();
        leaveSplash();
        form->analysisButtonClick();
        window = form->analysisWindow();
        window->setErrorReporter(
            [this](const QString&, const QString& text) { saveReports << text; });
        window->setSaveFileChooser(
            [this](QWidget*, const QString&, const QString&, const QString&) { return savePath; });
        window->compare().readCases();
        window->compare().waitForReading();
        window->compare().choose({0});
        QApplication::processEvents();
    }

    const Export& exported() const { return std::get<0>(GetParam()); }
    bool withEarlierFile() const { return std::get<1>(GetParam()); }

    // Makes the file the export is to replace, or none, in the folder.
    std::string prepare(const std::string& folder) {
        const std::string path = folder + "/" + exported().file;
        if (withEarlierFile()) std::ofstream(path, std::ios::binary) << kEarlier;
        savePath = QString::fromStdString(path);
        return path;
    }

    // The export failed: it said so for that file and left what was there.
    void expectUntouched(const std::string& path, const std::vector<std::string>& othersBefore) {
        if (withEarlierFile())
            EXPECT_EQ(fileText(path), kEarlier);
        else
            EXPECT_FALSE(std::filesystem::exists(path));
        std::vector<std::string> expected = othersBefore;
        if (withEarlierFile()) expected.push_back(exported().file);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(filesIn(std::filesystem::path(path).parent_path()), expected);
    }

    AnalysisWindow* window = nullptr;
    QStringList saveReports;
};

// A small tmpfs filled to the last byte; then, with room again, the same
// export writes the whole file.
TEST_P(ExportTest, FullDiskKeepsTheEarlierFileAndSaysWhy) {
    TempDir dir;
    const std::string mountPoint = dir.file("small");
    std::filesystem::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "mounting a small tmpfs is refused here: " << std::strerror(errno);
    const std::string path = prepare(mountPoint);
    fillUp(mountPoint + "/filler");
    exported().save(*window);
    ASSERT_EQ(saveReports.size(), 1);
    EXPECT_EQ(saveReports[0], savePath + " was not saved: disk full: No space left on device");
    expectUntouched(path, {"filler"});

    std::filesystem::remove(mountPoint + "/filler");
    saveReports.clear();
    exported().save(*window);
    EXPECT_TRUE(saveReports.isEmpty()) << saveReports.join('|').toStdString();
    EXPECT_NE(fileText(path), kEarlier);
    EXPECT_GT(std::filesystem::file_size(path), 64u);
    ::umount2(mountPoint.c_str(), MNT_DETACH);
}

// Over the file-size limit (ulimit -f): the write fails part-way with EFBIG,
// the program is not ended, and the earlier file stays. The limit is set
// in this process for the export alone: a forked child cannot paint, since
// the painter's worker threads stay behind in the parent.
TEST_P(ExportTest, FileSizeLimitKeepsTheEarlierFileAndSaysWhy) {
    TempDir dir;
    const std::string path = prepare(dir.path().string());
    {
        const FileSizeLimit limit(64);
        exported().save(*window);
    }
    EXPECT_EQ(saveReports, QStringList{savePath + " was not saved: disk full: the file would "
                                                  "exceed the size limit"});
    expectUntouched(path, {});
}

INSTANTIATE_TEST_SUITE_P(EveryExport, ExportTest,
                         ::testing::Combine(::testing::ValuesIn(kExports), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "ReplacingAFile" : "NewFile");
                         });

// A name typed without its extension is saved with it, where the program's
// own Open dialog and the desktop find it again; a name that has it stays.
TEST_F(FormTest, EveryExportAddsItsExtensionToANameTypedWithoutIt) {
    leaveSplash();
    form->analysisButtonClick();
    AnalysisWindow* window = form->analysisWindow();
    QStringList reports;
    window->setErrorReporter([&](const QString&, const QString& text) { reports << text; });
    TempDir dir;
    QString typed;
    window->setSaveFileChooser(
        [&](QWidget*, const QString&, const QString&, const QString&) { return typed; });
    for (const Export& exported : kExports) {
        const std::string extension = std::filesystem::path(exported.file).extension().string();
        const std::string name = std::string("Season 2026 ") + exported.name;
        typed = QString::fromStdString(dir.file(name.c_str()));
        exported.save(*window);
        EXPECT_TRUE(std::filesystem::exists(dir.file((name + extension).c_str()))) << name;
        EXPECT_FALSE(std::filesystem::exists(typed.toStdString())) << name;

        const std::string upper = name + " upper" + extension;
        std::string upperTyped = upper;
        std::transform(upperTyped.end() - long(extension.size()), upperTyped.end(),
                       upperTyped.end() - long(extension.size()), ::toupper);
        typed = QString::fromStdString(dir.file(upperTyped.c_str()));
        exported.save(*window);
        EXPECT_TRUE(std::filesystem::exists(typed.toStdString())) << upperTyped;
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join('|').toStdString();
}

TEST(WithSuffixTest, AddsTheSuffixOnlyWhereTheNameLacksIt) {
    const struct {
        const char* path;
        const char* suffix;
        const char* expected;
    } cases[] = {
        {"/home/u/Season 2026", "herdop", "/home/u/Season 2026.herdop"},
        {"/home/u/Season 2026.herdop", "herdop", "/home/u/Season 2026.herdop"},
        {"/home/u/Season 2026.HERDOP", "herdop", "/home/u/Season 2026.HERDOP"},
        {"/home/u/plan v1.2", "csv", "/home/u/plan v1.2.csv"},
        {"/home/u/plan.pdf", "csv", "/home/u/plan.pdf.csv"},
        {"", "csv", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withSuffix(c.path, c.suffix), c.expected) << c.path;
}

// A picture that cannot be encoded is a failure to report, never an empty
// PNG file saved as if it were the chart.
TEST(PngBytesTest, APictureThatCannotBeEncodedIsAFailure) {
    EXPECT_FALSE(pngBytes(QPixmap()));
    QPixmap picture(4, 3);
    picture.fill(Qt::white);
    const std::optional<QByteArray> png = pngBytes(picture);
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->startsWith("\x89PNG"));
}

} // namespace herdcalc
