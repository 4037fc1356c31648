#pragma once

// One report definition and its record of 20,622 bytes. Standard library only: the fuzz build
// compiles this unit with the engine alone.

#include "reports/ReportFileError.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace reports {

inline constexpr std::size_t ReportRecordSize = 20622;
inline constexpr int PartsPerLine = 20;
inline constexpr int BodyLineCount = 12;

inline constexpr const char* FillerPartName = "<FILLER>";
inline constexpr const char* LabelPartName = "<LABEL>";

// Capacities of the length-prefixed texts; longer texts are cut when written.
inline constexpr std::size_t ReportNameCapacity = 30;
inline constexpr std::size_t FontNameCapacity = 50;
inline constexpr std::size_t TitleCapacity = 80;
inline constexpr std::size_t PartNameCapacity = 30;
inline constexpr std::size_t LabelNameCapacity = 40;

// The fields a totals line can sum; a totals part's FieldNumber is its position here (1 to 4).
inline constexpr std::array<const char*, 4> TotalFieldNames = {"Cost", "Value", "Replacement Cost",
                                                               "Quantity"};

struct FontBlock {
    std::string Name;
    std::int16_t Size = 0; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    std::int32_t Color = 0; // 0x00BBGGRR
    friend bool operator==(const FontBlock&, const FontBlock&) = default;
};

struct ReportPart {
    std::string PartName;         // FillerPartName, LabelPartName or a field's name
    std::uint8_t FieldNumber = 0; // field parts: 1 to 22 (report lines) or 1 to 4 (totals line)
    std::int16_t FieldWidth = 0;  // a width of 0 or less ends the line
    std::string LabelName;        // label parts only
    friend bool operator==(const ReportPart&, const ReportPart&) = default;
};

using ReportLine = std::array<ReportPart, PartsPerLine>;

struct ReportDefinition {
    std::string ReportName;
    std::int16_t ReportWidth = 0; // 90, 120 or 150
    FontBlock TitleFont;
    FontBlock ColumnFont;
    FontBlock BodyFont;
    FontBlock SpareFont; // written like the others, never read
    FontBlock FootnoteFont;
    bool ColumnHeaders = false;
    bool PageNumbers = false;
    bool LandOrient = false;
    bool DateOnPage = false;
    bool UseTotals = false;
    std::int16_t NumLines = 0; // report lines printed per record
    ReportLine TotalsLine;
    double TopMargin = 0;
    double BottomMargin = 0;
    double LeftMargin = 0;
    double RightMargin = 0;
    bool VertLines = false;
    bool HorzLines = false;
    std::string Title1;
    std::string Title2;
    std::string Title3;
    std::array<ReportLine, BodyLineCount> BodyLines;
    bool Level1Group = false;
    bool Level2Group = false;
    friend bool operator==(const ReportDefinition&, const ReportDefinition&) = default;
};

// The record's bytes: exactly ReportRecordSize. Texts longer than their capacity are cut; the
// bytes behind a text and the reserved tail are written as 0.
std::string encodeReport(const ReportDefinition& definition);
// Needs at least ReportRecordSize bytes (only the first record is read; fewer throw
// ReportFileError). A length byte above its text's capacity is taken as the capacity.
ReportDefinition decodeReport(std::string_view bytes);

// Part 1 a filler of width 150, then 19 fillers of width 0: the line of a new definition.
ReportLine blankLine();
// The parts a line holds: those before the first whose FieldWidth is 0 or less.
int usedParts(const ReportLine& line);

} // namespace reports
