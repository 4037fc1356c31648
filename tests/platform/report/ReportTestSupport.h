#pragma once

#include "platform/report/FontDescription.h"
#include "platform/report/PageStream.h"
#include "platform/report/ReportEngine.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace reporttest {

// Fonts need an application object: one for the whole binary, without a display.
void ensureApplication();

class ReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
};

struct DrawnText {
    QString text;
    double x; // inches, the start of the baseline
    double y;
};

// The texts of a recorded page, in the order they were drawn.
std::vector<DrawnText> drawnTexts(const report::PageStream& stream, int page);
QStringList pageTexts(const report::PageStream& stream, int page);

// A page painted white-backed at a resolution, as the preview would show it.
QImage renderPage(const report::PageStream& stream, int page, double pixelsPerInch);

struct GroupedItem {
    QString group;
    QString text;
};

// A small report driven by the page events the way a real one is: a title in a header
// section, a body section of exactly bodyLines lines of the body font, a boxed group header
// (an empty line and the header: 2 lines, asked for with 1 more for the first item), a group
// trailer (2 lines, asked for with 1 more), owed to the next page when they do not fit, an end
// block of 5 lines moved whole to a page of its own when it does not fit, and a footer with the
// page number.
class MiniReport {
public:
    MiniReport(report::ReportEngine& engine, std::vector<GroupedItem> items, int bodyLines);

    std::vector<std::string> events;
    // Called before each item is printed, with its index.
    std::function<void(int)> beforeItem;
    report::FontSpec bodyFont{QStringLiteral("Arial"), 10};

private:
    void beforePrint();
    void header();
    bool page();
    void footer();
    bool groupHeader();
    bool groupTrailer();
    void endBlock();
    void itemCells();

    report::ReportEngine& engine_;
    std::vector<GroupedItem> items_;
    int bodyLines_;
    std::size_t next_ = 0;
    QString group_;
    int groupCount_ = 0;
    bool firstGroup_ = true;
    bool headerPending_ = false;
    bool trailerPending_ = false;
    bool endPending_ = false;
    QString trailerGroup_;
};

} // namespace reporttest
