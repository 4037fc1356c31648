/*
 * Support code for the report engine tests: a single offscreen GUI application, helpers that read
 * back or paint a recorded page stream, and MiniReport, a sample report driven through the
 * engine's callbacks. drawnTexts slices each recorded text step out of its page's shared text, and
 * pageTexts keeps only the strings. MiniReport's constructor installs its handlers on the engine,
 * so a run calls beforePrint once, then header, page and footer for each page, and then the after
 * handler. page() is the only method that moves through the items; groupHeader, groupTrailer and
 * endBlock either print their block or set a pending flag, and that pending block is printed on
 * the next page.
 */
#include "ReportTestSupport.h"

#include "platform/report/PagePainter.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace reporttest {

// An existing QT_QPA_PLATFORM is kept, so a test run can still choose a real display. Otherwise
// the offscreen platform lets fonts work without one.
void ensureApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because the application keeps referring to them for its whole life.
    // The function-local static application is built only on the first call, so every test suite
    // can call this.
    static int argc = 1;
    static char name[] = "test_platform_report";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

// Every text of a page is stored in the page's single text string, and each step gives a start and
// a length into it. For example, a step with start 5 and length 4 yields the four characters at
// positions 5 to 8, drawn at the step's x and y.
std::vector<DrawnText> drawnTexts(const report::PageStream& stream, int page) {
    std::vector<DrawnText> texts;
    const report::PageStream::Page& recorded = stream.page(page);
    for (const report::PageStream::TextStep& step : recorded.texts)
        texts.push_back({recorded.text.mid(step.start, step.length), step.x, step.y});
    return texts;
}

QStringList pageTexts(const report::PageStream& stream, int page) {
    QStringList texts;
    for (const DrawnText& text : drawnTexts(stream, page))
        texts << text.text;
    return texts;
}

QImage renderPage(const report::PageStream& stream, int page, double pixelsPerInch) {
    const QSizeF inches = stream.pageSize();
    // Rounding up keeps a partial last pixel. For example, 8.5 inches at 96 pixels per inch gives
    // exactly 816 pixels, while 8.27 inches gives 793.92, which becomes 794.
    QImage image(static_cast<int>(std::ceil(inches.width() * pixelsPerInch)),
                 static_cast<int>(std::ceil(inches.height() * pixelsPerInch)),
                 QImage::Format_RGB32);
    // The painter draws only what the stream holds, so the white fill serves as the paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    report::paintPage(painter, stream, page, {pixelsPerInch, false});
    return image;
}

MiniReport::MiniReport(report::ReportEngine& engine, std::vector<GroupedItem> items, int bodyLines)
    : engine_(engine), items_(std::move(items)), bodyLines_(bodyLines) {
    // The handlers capture this. Each new MiniReport built on the same engine replaces the
    // handlers of the one before it, and the report must stay alive for as long as the engine runs
    // it.
    engine_.OnBeforePrint = [this] { beforePrint(); };
    engine_.OnPrintHeader = [this] { header(); };
    engine_.OnPrintPage = [this] { return page(); };
    engine_.OnPrintFooter = [this] { footer(); };
    engine_.OnAfterPrint = [this] { events.push_back("after"); };
}

// The state is reset here rather than in the constructor, so the same report can be executed
// again, as the cancel test does after its abort.
void MiniReport::beforePrint() {
    events.push_back("before");
    engine_.MarginLeft = 1;
    engine_.MarginRight = 1;
    next_ = 0;
    group_.clear();
    groupCount_ = 0;
    firstGroup_ = true;
    // Nothing is owed at the start of a run. firstGroup_ makes the trailer that comes before the
    // first group a no-op.
    headerPending_ = trailerPending_ = endPending_ = false;
}

void MiniReport::header() {
    events.push_back("header " + std::to_string(engine_.pageNumber()));
    // The header section ends at 1.25 inches, where page() starts the body section.
    engine_.setSection(0.5, 1.25);
    engine_.home();
    engine_.setFont({QStringLiteral("Arial"), 14, true});
    engine_.printCenterAt(QStringLiteral("Title"), engine_.pageWidth() / 2);
    engine_.newLine();
}

// This sets a single tab stop for the item column. groupHeader replaces it with its own centred
// stop, so it calls this again afterwards.
void MiniReport::itemCells() {
    engine_.clearTabs();
    engine_.setTab(report::TabStop::next(3, report::Justify::Left, report::BoxAll));
}

// The body section starts at 1.25 inches and is exactly bodyLines_ lines of the body font tall.
// linesLeft therefore counts down from bodyLines_. Traced with 30 items and 10 lines: page 1 has
// the Kitchen header (2 lines) and items 1 to 8. Page 2 has items 9 to 15 and the Kitchen trailer,
// and the Garage header is owed. Page 3 has that header and items 16 to 23. Page 4 has items 24 to
// 30, and the end block is owed. Page 5 has the end block.
bool MiniReport::page() {
    events.push_back("page " + std::to_string(engine_.pageNumber()));
    engine_.setFont(bodyFont);
    engine_.setSection(1.25, 1.25 + bodyLines_ * engine_.lineHeight());
    engine_.home();
    itemCells();
    bool stop = false;
    // Blocks owed from the previous page are printed first, before the next item is considered.
    while (engine_.linesLeft() >= 1 && next_ < items_.size() && !stop) {
        if (trailerPending_)
            stop = groupTrailer();
        if (headerPending_)
            stop = groupHeader();
        const GroupedItem& item = items_[next_];
        // A change of group closes the old group under its own name. For this, trailerGroup_ keeps
        // the old name while group_ moves on to the new one.
        if (item.group != group_) {
            trailerGroup_ = group_;
            group_ = item.group;
            stop = groupTrailer();
            // If the trailer did not fit, the new group's header is also deferred, so the next
            // page prints the trailer and then the header, in that order.
            if (stop)
                headerPending_ = true;
            else
                stop = groupHeader();
        }
        if (stop)
            break;
        if (beforeItem)
            beforeItem(static_cast<int>(next_));
        engine_.print("\t" + item.text);
        engine_.newLine();
        ++groupCount_;
        ++next_;
    }
    // The end block is tried only after the last item. It can then be owed to a page on which the
    // loop prints nothing.
    if (next_ == items_.size())
        endBlock();
    // The result stays true while items remain or the end block is still owed. In the 30-item
    // trace it first turns false on page 5.
    return !(next_ == items_.size() && !endPending_);
}

bool MiniReport::groupHeader() {
    // Three lines are needed: the blank line and the group line, plus one line for the first item,
    // so a header is never left alone at the bottom of a page.
    if (engine_.linesLeft() < 3) {
        headerPending_ = true;
        return true;
    }
    engine_.newLine();
    engine_.clearTabs();
    engine_.setTab(report::TabStop::at(2.0, 2, report::Justify::Center, report::BoxAll));
    engine_.print("\tGroup " + group_);
    engine_.newLine();
    // The item tab stop is restored so the following items print in their own column.
    itemCells();
    headerPending_ = false;
    return false;
}

bool MiniReport::groupTrailer() {
    // No trailer is printed for the empty group that comes before the first one.
    if (firstGroup_) {
        firstGroup_ = false;
        trailerPending_ = false;
        return false;
    }
    // The two trailer lines plus one more are needed. With exactly 3 lines left the trailer prints
    // and leaves 1 line, which is why the Kitchen trailer still fits on page 2.
    if (engine_.linesLeft() < 3) {
        trailerPending_ = true;
        return true;
    }
    // groupCount_ counts the items printed since the last trailer, so the Kitchen trailer reads
    // 15.
    engine_.printLeft("Totals " + trailerGroup_ + ": " + QString::number(groupCount_));
    engine_.newLine();
    engine_.newLine();
    groupCount_ = 0;
    trailerPending_ = false;
    return false;
}

// The block's five lines are the last group's totals, a blank line, the grand total, a blank line
// and End. It prints only when all five fit, and otherwise the whole block moves on.
void MiniReport::endBlock() {
    if (engine_.linesLeft() < 5) {
        endPending_ = true;
        return;
    }
    engine_.clearTabs();
    const QStringList lines = {"Totals " + group_ + ": " + QString::number(groupCount_), "",
                               "Grand total: " + QString::number(items_.size()), "", "End"};
    for (const QString& line : lines) {
        engine_.printLeft(line);
        engine_.newLine();
    }
    endPending_ = false;
}

void MiniReport::footer() {
    events.push_back("footer " + std::to_string(engine_.pageNumber()));
    // The footer band runs from one inch to half an inch above the bottom edge of the page.
    engine_.setSection(engine_.pageHeight() - 1, engine_.pageHeight() - 0.5);
    engine_.home();
    engine_.setFont({QStringLiteral("Arial"), 8});
    engine_.printLeft("Page " + QString::number(engine_.pageNumber()));
    engine_.printRight(QStringLiteral("Footer"));
    engine_.newLine();
}

} // namespace reporttest
