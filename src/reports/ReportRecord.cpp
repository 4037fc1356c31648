/*
 * Converts a ReportDefinition to and from its fixed-size record using the offsets of ReportLayout.
 * encodeReport starts from a buffer of zeros and lets RecordWriter place each field at its offset,
 * so any byte not written stays 0. decodeReport checks the size first and then reads the same
 * fields in the same order through RecordReader. blankLine and usedParts share one rule: a line
 * ends at the first part whose width is not positive.
 */
#include "reports/ReportRecord.h"

#include "reports/RecordReader.h"
#include "reports/ReportLayout.h"

#include <algorithm>
#include <cstring>

namespace reports {

using namespace layout;

namespace {

// Writes into a buffer that already has its final size and never grows it, so every offset plus
// the value's size must lie within ReportRecordSize.
class RecordWriter {
public:
    explicit RecordWriter(std::string& bytes) : bytes_(bytes) {}

    void text(std::size_t offset, const std::string& value, std::size_t capacity) {
        // One length byte is followed by at most capacity characters. A 45-character title with
        // capacity 80 stores 45; a 35-character report name stores 30.
        const std::size_t length = std::min(value.size(), capacity);
        bytes_[offset] = static_cast<char>(length);
        value.copy(&bytes_[offset + 1], length);
    }
    void flag(std::size_t offset, bool value) { bytes_[offset] = value ? 1 : 0; }
    void byte(std::size_t offset, std::uint8_t value) { bytes_[offset] = static_cast<char>(value); }
    void int16(std::size_t offset, std::int16_t value) {
        littleEndian(offset, static_cast<std::uint16_t>(value), 2);
    }
    void int32(std::size_t offset, std::int32_t value) {
        littleEndian(offset, static_cast<std::uint32_t>(value), 4);
    }
    void real64(std::size_t offset, double value) {
        // The double's bit pattern is copied unchanged and then stored low byte first, like the
        // integers.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        littleEndian(offset, bits, 8);
    }
    void font(std::size_t offset, const FontBlock& font) {
        text(offset, font.Name, FontNameCapacity);
        int16(offset + FontSize, font.Size);
        flag(offset + FontBold, font.Bold);
        flag(offset + FontItalic, font.Italic);
        flag(offset + FontUnderline, font.Underline);
        flag(offset + FontStrikeOut, font.StrikeOut);
        int32(offset + FontColor, font.Color);
    }
    void line(std::size_t offset, const ReportLine& line) {
        for (std::size_t k = 0; k < line.size(); ++k) {
            const ReportPart& part = line[k];
            const std::size_t at = offset + k * PartSize;
            text(at, part.PartName, PartNameCapacity);
            // Fillers and labels get a field number of 0, whatever the part holds.
            byte(at + PartFieldNumber, isFillerOrLabel(part.PartName) ? 0 : part.FieldNumber);
            int16(at + PartFieldWidth, part.FieldWidth);
            text(at + PartLabelName, part.LabelName, LabelNameCapacity);
        }
    }

private:
    // Least significant byte first: an int16 of 300 becomes the bytes 0x2C then 0x01. A negative
    // value is stored as its two's complement through the unsigned cast.
    void littleEndian(std::size_t offset, std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes_[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        }
    }
    std::string& bytes_;
};

} // namespace

std::string encodeReport(const ReportDefinition& d) {
    std::string bytes(ReportRecordSize, '\0');
    RecordWriter out(bytes);
    out.text(OffReportName, d.ReportName, ReportNameCapacity);
    out.int16(OffReportWidth, d.ReportWidth);
    out.font(OffTitleFont, d.TitleFont);
    out.font(OffColumnFont, d.ColumnFont);
    out.font(OffBodyFont, d.BodyFont);
    // The spare font is written like the others, so a record that is read and written again keeps
    // it.
    out.font(OffSpareFont, d.SpareFont);
    out.font(OffFootnoteFont, d.FootnoteFont);
    out.flag(OffColumnHeaders, d.ColumnHeaders);
    out.flag(OffPageNumbers, d.PageNumbers);
    out.flag(OffLandOrient, d.LandOrient);
    out.flag(OffDateOnPage, d.DateOnPage);
    out.flag(OffUseTotals, d.UseTotals);
    out.int16(OffNumLines, d.NumLines);
    out.line(OffTotalsLine, d.TotalsLine);
    out.real64(OffTopMargin, d.TopMargin);
    out.real64(OffBottomMargin, d.BottomMargin);
    out.real64(OffLeftMargin, d.LeftMargin);
    out.real64(OffRightMargin, d.RightMargin);
    out.flag(OffVertLines, d.VertLines);
    out.flag(OffHorzLines, d.HorzLines);
    out.text(OffTitle1, d.Title1, TitleCapacity);
    out.text(OffTitle2, d.Title2, TitleCapacity);
    out.text(OffTitle3, d.Title3, TitleCapacity);
    for (std::size_t l = 0; l < d.BodyLines.size(); ++l) {
        out.line(OffBodyLines + l * LineSize, d.BodyLines[l]);
    }
    out.flag(OffLevel1Group, d.Level1Group);
    out.flag(OffLevel2Group, d.Level2Group);
    return bytes;
}

ReportDefinition decodeReport(std::string_view bytes) {
    // The size check comes before any read, so a short buffer throws ReportFileError with
    // InputOutput rather than being read.
    if (bytes.size() < ReportRecordSize) {
        throw ReportFileError(ReportFileError::Reason::InputOutput,
                              "A report definition needs " + std::to_string(ReportRecordSize) +
                                  " bytes, not " + std::to_string(bytes.size()));
    }
    const RecordReader in(bytes);
    ReportDefinition d;
    d.ReportName = in.text(OffReportName, ReportNameCapacity);
    d.ReportWidth = in.int16(OffReportWidth);
    d.TitleFont = in.font(OffTitleFont);
    d.ColumnFont = in.font(OffColumnFont);
    d.BodyFont = in.font(OffBodyFont);
    d.SpareFont = in.font(OffSpareFont);
    d.FootnoteFont = in.font(OffFootnoteFont);
    d.ColumnHeaders = in.flag(OffColumnHeaders);
    d.PageNumbers = in.flag(OffPageNumbers);
    d.LandOrient = in.flag(OffLandOrient);
    d.DateOnPage = in.flag(OffDateOnPage);
    d.UseTotals = in.flag(OffUseTotals);
    d.NumLines = in.int16(OffNumLines);
    d.TotalsLine = in.line(OffTotalsLine);
    d.TopMargin = in.real64(OffTopMargin);
    d.BottomMargin = in.real64(OffBottomMargin);
    d.LeftMargin = in.real64(OffLeftMargin);
    d.RightMargin = in.real64(OffRightMargin);
    d.VertLines = in.flag(OffVertLines);
    d.HorzLines = in.flag(OffHorzLines);
    d.Title1 = in.text(OffTitle1, TitleCapacity);
    d.Title2 = in.text(OffTitle2, TitleCapacity);
    d.Title3 = in.text(OffTitle3, TitleCapacity);
    for (std::size_t l = 0; l < d.BodyLines.size(); ++l) {
        d.BodyLines[l] = in.line(OffBodyLines + l * LineSize);
    }
    d.Level1Group = in.flag(OffLevel1Group);
    d.Level2Group = in.flag(OffLevel2Group);
    return d;
}

ReportLine blankLine() {
    ReportLine line;
    line.fill(ReportPart{FillerPartName, 0, 0, ""});
    // Only the first part has a width, so usedParts gives 1 and the new line is one filler across
    // 150 characters.
    line[0].FieldWidth = 150;
    return line;
}

int usedParts(const ReportLine& line) {
    int count = 0;
    // Counting stops at the first part whose width is 0 or less, so later parts are ignored even
    // if they have widths. A full line gives PartsPerLine.
    while (count < PartsPerLine && line[static_cast<std::size_t>(count)].FieldWidth > 0) {
        ++count;
    }
    return count;
}

} // namespace reports
