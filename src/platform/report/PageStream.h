#pragma once

#include "platform/report/FontDescription.h"

#include <QSizeF>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace report {

// The pages of a run kept in memory as drawing steps in inches, so that any page can be painted
// again on any device at any scale (paintPage) and thousands of pages stay small.
class PageStream {
public:
    // Positions are inches from the page's top-left corner; a text starts at (x, y) on its
    // baseline and is a slice of its page's text.
    struct TextStep {
        float x, y;
        std::uint32_t start;
        std::uint16_t font;
        std::uint16_t length;
    };
    // A line from (x1, y1) to (x2, y2), or the outline of the box with those corners. Rules
    // and texts never cover each other (nothing is shaded), so they are kept apart and painted
    // rules first.
    struct RuleStep {
        float x1, y1, x2, y2;
        bool box;
    };

    struct Page {
        std::vector<TextStep> texts;
        std::vector<RuleStep> rules;
        QString text;
    };

    // Removes the pages and the fonts.
    void clear();
    void setPageSize(QSizeF inches) { pageSize_ = inches; }
    QSizeF pageSize() const { return pageSize_; }

    int pageCount() const { return static_cast<int>(pages_.size()); }
    // Pages count from 0; a page outside the stream throws std::out_of_range.
    const Page& page(int index) const;
    int fontCount() const { return static_cast<int>(fonts_.size()); }
    const FontSpec& font(int index) const { return fonts_.at(static_cast<std::size_t>(index)); }
    // The memory the pages hold, for judging how far a stream can grow.
    std::size_t byteSize() const;

    // -- recording ------------------------------------------------------------------------------
    // The index of the font, added when the stream does not hold it yet.
    int addFont(const FontSpec& font);
    void beginPage();
    // The page is complete: its storage shrinks to what it holds.
    void endPage();
    void dropLastPage();
    // Removes the pages and keeps the fonts, for an output that sends pages off one by one.
    void clearPages() { pages_.clear(); }
    // The steps go to the last page begun; a text keeps its first 65,535 characters.
    void addText(double x, double y, int font, QStringView text);
    void addLine(double x1, double y1, double x2, double y2);
    void addBox(double left, double top, double right, double bottom);

private:
    Page& currentPage();

    QSizeF pageSize_;
    std::vector<FontSpec> fonts_;
    std::vector<Page> pages_;
};

} // namespace report
