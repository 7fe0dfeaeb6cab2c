// A document of the Analysis window made for paper: a title line, blocks of
// text, tables whose header repeats on each page, pictures drawn as vectors,
// and a footer with the program's version and the page. Drawn with QPainter
// on any paged device (a printer, a PDF), on its default page.
#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPagedPaintDevice;

namespace herdcalc {

class AnalysisDocument {
public:
    // Begins the document; failed() says whether it could.
    AnalysisDocument(QPagedPaintDevice& device, const QString& title);
    bool failed() const { return m_failed; }

    void textLine(const QString& text, bool bold = false);
    void space();
    // Columns share the width by their widest text; right-aligned but the
    // first and those marked left.
    void table(const QStringList& headers, const std::vector<QStringList>& rows,
               const std::vector<bool>& leftAligned = {});
    // A picture of that height (in text lines) across the page.
    void picture(int lines, const std::function<void(QPainter&, const QRectF&)>& paint);
    // Ends the document: false when the device fails.
    bool finish();

    // How many pages were begun (tests).
    int pages() const { return m_page; }

private:
    void startPage();
    void newPageIfShort(double height);
    void footer();

    QPagedPaintDevice& m_device;
    QPainter m_painter;
    QString m_title;
    QFont m_font;
    QRectF m_area;
    double m_line = 0;
    double m_y = 0;
    int m_page = 0;
    bool m_failed = false;
};

} // namespace herdcalc
