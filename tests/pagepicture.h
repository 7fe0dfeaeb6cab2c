// What a reader of a printed page sees: each page of a PDF rendered in grey
// by pdftoppm at a low resolution, and its text by pdftotext. A table cell
// filled dark (a brush that was meant to be none) or a page of ink shows up
// here whatever the texts drawn on it say.
#pragma once

#include "commandoutput.h"
#include "tempdir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace herdcalc {

struct PagePicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> grey; // row by row, 0 black, 255 white

    // The share of the page's pixels darker than the threshold.
    double darkShare(int threshold = 96) const {
        if (grey.empty()) return 0;
        const auto dark =
            std::count_if(grey.begin(), grey.end(), [&](unsigned char g) { return g < threshold; });
        return static_cast<double>(dark) / static_cast<double>(grey.size());
    }

    // The side of the largest square of near-black pixels: a letter's
    // stroke is a pixel or two at a low resolution, a cell filled black many.
    // (A chart's coloured bars are lighter than the threshold.)
    int largestDarkSquare(int threshold = 48) const {
        std::vector<int> above(static_cast<size_t>(width) + 1, 0), row(above.size(), 0);
        int largest = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(x) + 1;
                row[i] = grey[static_cast<size_t>(y * width + x)] < threshold
                             ? 1 + std::min({above[i], above[i - 1], row[i - 1]})
                             : 0;
                largest = std::max(largest, row[i]);
            }
            std::swap(above, row);
        }
        return largest;
    }
};

// Reads a binary PGM ("P5") as pdftoppm writes it.
inline PagePicture readPgm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    PagePicture picture;
    in >> magic >> picture.width >> picture.height >> maxValue;
    in.get(); // the one blank after the header
    if (magic != "P5" || maxValue != 255 || picture.width <= 0 || picture.height <= 0) return {};
    picture.grey.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    in.read(reinterpret_cast<char*>(picture.grey.data()),
            static_cast<std::streamsize>(picture.grey.size()));
    return in ? picture : PagePicture{};
}

// Every page of the PDF at the resolution given, in page order.
inline std::vector<PagePicture> renderPdfPages(const std::string& pdf, int dpi = 40) {
    TempDir dir;
    const std::string prefix = dir.file("page");
    commandOutput("pdftoppm -gray -r " + std::to_string(dpi) + " '" + pdf + "' '" + prefix + "'");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().extension() == ".pgm") files.push_back(entry.path().string());
    // page-1.pgm ... page-12.pgm: by number, not by name.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::vector<PagePicture> pages;
    for (const std::string& file : files)
        pages.push_back(readPgm(file));
    return pages;
}

} // namespace herdcalc
