#pragma once

// Offsets and sizes of the report definition record, shared by its codec and by the conversion
// of the earlier release's records, which keep the same part and line layout.

#include "reports/ReportRecord.h"

#include <cstddef>
#include <string>

namespace reports::layout {

constexpr std::size_t FontBlockSize = 61;
constexpr std::size_t PartSize = 75;
constexpr std::size_t LineSize = PartSize * PartsPerLine;

constexpr std::size_t OffReportName = 0;
constexpr std::size_t OffReportWidth = 31;
constexpr std::size_t OffTitleFont = 33;
constexpr std::size_t OffColumnFont = 94;
constexpr std::size_t OffBodyFont = 155;
constexpr std::size_t OffSpareFont = 216;
constexpr std::size_t OffFootnoteFont = 277;
constexpr std::size_t OffColumnHeaders = 338;
constexpr std::size_t OffPageNumbers = 339;
constexpr std::size_t OffLandOrient = 340;
constexpr std::size_t OffDateOnPage = 341;
constexpr std::size_t OffUseTotals = 342;
constexpr std::size_t OffNumLines = 343;
constexpr std::size_t OffTotalsLine = 345;
constexpr std::size_t OffTopMargin = 1845;
constexpr std::size_t OffBottomMargin = 1853;
constexpr std::size_t OffLeftMargin = 1861;
constexpr std::size_t OffRightMargin = 1869;
constexpr std::size_t OffVertLines = 1877;
constexpr std::size_t OffHorzLines = 1878;
constexpr std::size_t OffTitle1 = 1879;
constexpr std::size_t OffTitle2 = 1960;
constexpr std::size_t OffTitle3 = 2041;
constexpr std::size_t OffBodyLines = 2122;
constexpr std::size_t OffLevel1Group = 20122;
constexpr std::size_t OffLevel2Group = 20123;
constexpr std::size_t OffReserved = 20124;
static_assert(OffBodyLines + BodyLineCount * LineSize == OffLevel1Group);
static_assert(OffReserved + 498 == ReportRecordSize);
static_assert(OffColumnFont - OffTitleFont == FontBlockSize);
static_assert(OffTotalsLine + LineSize == OffTopMargin);

// Offsets in the font block and the part.
constexpr std::size_t FontSize = 51, FontBold = 53, FontItalic = 54, FontUnderline = 55,
                      FontStrikeOut = 56, FontColor = 57;
constexpr std::size_t PartFieldNumber = 31, PartFieldWidth = 32, PartLabelName = 34;

// Fillers and labels carry no field number: whatever their byte holds counts as 0.
inline bool isFillerOrLabel(const std::string& partName) {
    return partName == FillerPartName || partName == LabelPartName;
}

} // namespace reports::layout
