/*
 * Records report pages compactly. A font table is shared by all pages, and each page holds
 * float-positioned text runs and rules, with the characters of all its runs in one string
 * addressed by offset and length. Drawing calls go to the last page, and one is created if none
 * was begun. endPage trims spare capacity, and byteSize estimates memory from capacities.
 */
#include "platform/report/PageStream.h"

#include "platform/report/ReportError.h"

#include <algorithm>
#include <limits>

namespace report {

void PageStream::clear() {
    fonts_.clear();
    pages_.clear();
}

const PageStream::Page& PageStream::page(int index) const {
    return pages_.at(static_cast<std::size_t>(index));
}

std::size_t PageStream::byteSize() const {
    // Capacities rather than sizes, so reserved but unused room counts too. The font table is not
    // counted.
    std::size_t bytes = pages_.capacity() * sizeof(Page);
    for (const Page& page : pages_)
        bytes += page.texts.capacity() * sizeof(TextStep) +
                 page.rules.capacity() * sizeof(RuleStep) +
                 static_cast<std::size_t>(page.text.capacity()) * sizeof(QChar);
    return bytes;
}

int PageStream::addFont(const FontSpec& font) {
    // An equal spec already in the table returns its index, so each distinct font is stored once.
    const auto found = std::find(fonts_.begin(), fonts_.end(), font);
    if (found != fonts_.end())
        return static_cast<int>(found - fonts_.begin());
    // Font indices are stored as 16 bits. At 65,536 fonts a new one, which would need index 65536,
    // is refused; at 65,535 the new one gets index 65535.
    if (fonts_.size() > std::numeric_limits<std::uint16_t>::max())
        throw ReportError("A report cannot use more than 65,536 different fonts.");
    fonts_.push_back(font);
    return static_cast<int>(fonts_.size() - 1);
}

void PageStream::beginPage() {
    pages_.emplace_back();
}

void PageStream::endPage() {
    // Nothing to trim when no page was begun.
    if (pages_.empty())
        return;
    Page& page = pages_.back();
    page.texts.shrink_to_fit();
    page.rules.shrink_to_fit();
    page.text.squeeze();
}

void PageStream::dropLastPage() {
    if (!pages_.empty())
        pages_.pop_back();
}

PageStream::Page& PageStream::currentPage() {
    // Drawing before any beginPage starts a page implicitly.
    if (pages_.empty())
        pages_.emplace_back();
    return pages_.back();
}

void PageStream::addText(double x, double y, int font, QStringView text) {
    // Even at the smallest font the characters past this many lie metres beyond any paper.
    constexpr qsizetype longest = std::numeric_limits<std::uint16_t>::max();
    // An empty run records no step.
    if (text.isEmpty())
        return;
    Page& page = currentPage();
    // A run keeps at most 65,535 characters, since its length is stored in 16 bits; its start is a
    // 32-bit offset into the page's string.
    const QStringView kept = text.left(longest);
    page.texts.push_back(
        {static_cast<float>(x), static_cast<float>(y), static_cast<std::uint32_t>(page.text.size()),
         static_cast<std::uint16_t>(font), static_cast<std::uint16_t>(kept.size())});
    page.text.append(kept);
}

void PageStream::addLine(double x1, double y1, double x2, double y2) {
    currentPage().rules.push_back({static_cast<float>(x1), static_cast<float>(y1),
                                   static_cast<float>(x2), static_cast<float>(y2), false});
}

void PageStream::addBox(double left, double top, double right, double bottom) {
    currentPage().rules.push_back({static_cast<float>(left), static_cast<float>(top),
                                   static_cast<float>(right), static_cast<float>(bottom), true});
}

} // namespace report
