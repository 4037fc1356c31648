// The page in progress: section and cursor, fonts, cells and the printing operations.
#include "platform/report/ReportEngine.h"

#include "platform/report/PageStream.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace report {
namespace {

// Lengths that are not numbers or are negative count as nothing.
double length(double value) {
    // For example, NaN gives 0, -1 gives 0 and 2.5 stays 2.5.
    return std::isfinite(value) ? std::max(value, 0.0) : 0.0;
}

} // namespace

void ReportEngine::setSection(double top, double bottom) {
    sectionTop_ = top;
    sectionBottom_ = bottom;
    // The cursor only moves down. With a new top of 1.0, a cursor at 3.0 stays put, while one at
    // 0.5 moves to 1.0.
    cursorY_ = std::max(cursorY_, top);
}

void ReportEngine::home() {
    cursorX_ = MarginLeft;
    cursorY_ = sectionTop_;
    cellIndex_ = -1;
    cellOpen_ = false;
}

void ReportEngine::newLine() {
    // Uses the current font's line height, so changing the font before newLine changes the spacing
    // of this step.
    cursorY_ += lineHeight();
    cursorX_ = MarginLeft;
    cellIndex_ = -1;
    cellOpen_ = false;
    keepResponsive();
}

int ReportEngine::linesLeft() const {
    const double height = lineHeight();
    // An aborted run reports 0 so that body loops end.
    if (aborted_ || height <= 0)
        return 0;
    // A line that ends exactly on the bottom still fits, whatever the rounding of the sum.
    const double lines = std::floor((sectionBottom_ - cursorY_) / height + 1e-9);
    // This also catches NaN. Example: bottom 10, cursor 9.5 and height 0.2 give floor(2.5) = 2.
    if (!(lines > 0))
        return 0;
    return lines >= INT_MAX ? INT_MAX : static_cast<int>(lines);
}

void ReportEngine::setFont(const FontSpec& font) {
    // A linear search: each distinct spec is measured once for the engine's lifetime.
    const auto known = std::find_if(measures_.begin(), measures_.end(),
                                    [&](const auto& measure) { return measure->spec() == font; });
    if (known != measures_.end()) {
        measure_ = known->get();
    } else {
        measures_.push_back(std::make_unique<FontMeasure>(font));
        measure_ = measures_.back().get();
    }
    // The font may not be in the page stream yet, so its stream index is looked up again at the
    // next drawText.
    streamFont_ = -1;
}

QString ReportEngine::fitText(const QString& text, double width) const {
    if (measure_->width(text) <= width)
        return text;
    // The longest start of the text that fits: widths grow with every character added.
    int fits = 0;
    int tooLong = static_cast<int>(text.size());
    // Keeps width(fits) <= width < width(tooLong). For 10 characters of which 6 fit: middle 5
    // fits, 7 is too long, 6 fits, and the search ends at 6.
    while (tooLong - fits > 1) {
        const int middle = fits + (tooLong - fits) / 2;
        if (measure_->width(text, middle) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    // Steps back one character when the cut would leave the first half of a surrogate pair.
    if (fits > 0 && text[fits - 1].isHighSurrogate())
        --fits;
    return text.left(fits);
}

void ReportEngine::clearTabs() {
    cells_.clear();
    cellIndex_ = -1;
    cellOpen_ = false;
}

void ReportEngine::setTab(const TabStop& tab) {
    double left = MarginLeft;
    // An explicit position wins. Otherwise the cell follows the previous cell's right edge, and
    // the first cell starts at the left margin.
    if (tab.position && std::isfinite(*tab.position))
        left = *tab.position;
    else if (!cells_.empty())
        left = cells_.back().left + cells_.back().width;
    cells_.push_back(
        {left, length(tab.width), length(tab.margin), tab.justify, tab.boxes & BoxAll});
}

double ReportEngine::tabInnerWidth(int index) const {
    if (index < 0 || index >= tabCount())
        return 0;
    const Cell& cell = cells_[static_cast<std::size_t>(index)];
    // For example, a cell 1.0 wide with a margin of 0.6 gives 0 rather than -0.2.
    return std::max(cell.width - 2 * cell.margin, 0.0);
}

void ReportEngine::print(const QString& text) {
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = text.indexOf(u'\t', start);
        const qsizetype end = tab < 0 ? text.size() : tab;
        if (end > start)
            placeText(start == 0 && tab < 0 ? text : text.mid(start, end - start));
        if (tab < 0)
            return;
        enterNextCell();
        start = tab + 1;
    }
}

void ReportEngine::enterNextCell() {
    ++cellIndex_;
    if (cellIndex_ >= tabCount()) {
        // Past the last cell the text simply follows the cursor.
        cellOpen_ = false;
        return;
    }
    const Cell& cell = cells_[static_cast<std::size_t>(cellIndex_)];
    // A cell's sides are ruled when the tab enters it, even if no text follows.
    ruleCell(cell);
    cellOpen_ = true;
    // Text after this cell, or past the last one, continues from the cell's right edge.
    cursorX_ = cell.left + cell.width;
}

void ReportEngine::placeText(const QString& text) {
    // Outside a cell the cursor advances even when nothing is drawn, so the layout stays the same
    // in an aborted or stream-less run.
    if (!cellOpen_) {
        const double width = measure_->width(text);
        drawText(cursorX_, text);
        cursorX_ += width;
        return;
    }
    // Only the first piece of text after a tab goes into the cell.
    cellOpen_ = false;
    if (!drawing())
        return;
    const Cell& cell = cells_[static_cast<std::size_t>(cellIndex_)];
    switch (cell.justify) {
    case Justify::Left:
        drawText(cell.left + cell.margin, text);
        break;
    case Justify::Center:
        // Centring uses the whole cell width and ignores the margin.
        drawText(cell.left + (cell.width - measure_->width(text)) / 2, text);
        break;
    case Justify::Right:
        // For example, left 1, width 2, margin 0.1 and a text 0.5 wide give x = 2.4.
        drawText(cell.left + cell.width - cell.margin - measure_->width(text), text);
        break;
    }
}

void ReportEngine::printLeft(const QString& text) {
    // Places the text without moving the cursor.
    drawText(MarginLeft, text);
}

void ReportEngine::printCenter(const QString& text) {
    if (drawing())
        drawText((MarginLeft + pageWidth() - MarginRight - measure_->width(text)) / 2, text);
}

void ReportEngine::printRight(const QString& text) {
    if (drawing())
        drawText(pageWidth() - MarginRight - measure_->width(text), text);
}

void ReportEngine::printCenterAt(const QString& text, double x) {
    if (drawing())
        drawText(x - measure_->width(text) / 2, text);
}

int ReportEngine::streamFont() {
    // The font is added to the stream only once something is drawn with it.
    if (streamFont_ < 0)
        streamFont_ = pages_->addFont(measure_->spec());
    return streamFont_;
}

void ReportEngine::drawText(double x, const QString& text) {
    if (drawing() && !text.isEmpty())
        pages_->addText(x, cursorY_ + measure_->baselineOffset(), streamFont(), text);
}

void ReportEngine::ruleCell(const Cell& cell) {
    if (!drawing() || cell.boxes == BoxNone)
        return;
    const double left = cell.left;
    const double right = cell.left + cell.width;
    const double top = cursorY_;
    const double bottom = cursorY_ + lineHeight();
    // A fully boxed cell is one box step instead of four lines.
    if (cell.boxes == BoxAll) {
        pages_->addBox(left, top, right, bottom);
        return;
    }
    if (cell.boxes & BoxLeft)
        pages_->addLine(left, top, left, bottom);
    if (cell.boxes & BoxRight)
        pages_->addLine(right, top, right, bottom);
    if (cell.boxes & BoxTop)
        pages_->addLine(left, top, right, top);
    if (cell.boxes & BoxBottom)
        pages_->addLine(left, bottom, right, bottom);
}

} // namespace report
