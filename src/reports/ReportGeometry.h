#pragma once

// Where a run places things on a page (inches from the page's top edge, or from the bottom
// margin) and how many lines its blocks take in the body section.

namespace reports::geometry {

inline constexpr double HeaderTop = 0.5;
inline constexpr double BodyTop = 1.25;
// The body section ends this far above the bottom margin; the footer fills the lower part.
inline constexpr double BodyBottomGap = 0.75;
inline constexpr double FooterHeight = 0.5;
// A group header's box is this much wider than its text.
inline constexpr double GroupBoxPadding = 0.2;

// The lines a block prints. A group header asks for them and a record's lines more, a group
// trailer for one line more than it prints besides the record's.
inline int groupHeaderLines(bool textFile) {
    // An empty line and the boxed text; the text file draws its box as a line above and below.
    return textFile ? 4 : 2;
}
inline constexpr int TrailerReserve = 3;
inline constexpr int TotalsBlockLines = 5;
inline constexpr int StatementLines = 5;

} // namespace reports::geometry
