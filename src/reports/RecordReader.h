/*
 * Decodes fields from a raw report record held as a string_view, which it does not own, so the
 * bytes must outlive the reader. Texts are stored as a length byte followed by their characters,
 * numbers as little-endian bytes. The font and line readers take whole blocks at offsets relative
 * to their start.
 */
#pragma once

#include "reports/ReportLayout.h"
#include "reports/ReportRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace reports::layout {

// The fields of a record that is long enough for every offset asked for; the caller checks the
// size once.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    std::string text(std::size_t offset, std::size_t capacity) const {
        // A length byte of 5 with capacity 30 gives the 5 characters after that byte; a length
        // byte of 200 is cut to 30.
        const std::size_t length = std::min<std::size_t>(byte(offset), capacity);
        return std::string(bytes_.substr(offset + 1, length));
    }
    bool flag(std::size_t offset) const { return byte(offset) != 0; }
    std::uint8_t byte(std::size_t offset) const {
        return static_cast<std::uint8_t>(bytes_[offset]);
    }
    std::int16_t int16(std::size_t offset) const {
        return static_cast<std::int16_t>(littleEndian(offset, 2));
    }
    std::int32_t int32(std::size_t offset) const {
        return static_cast<std::int32_t>(littleEndian(offset, 4));
    }
    double real64(std::size_t offset) const {
        const std::uint64_t bits = littleEndian(offset, 8);
        double value = 0;
        // memcpy moves the 64 bits into the double unchanged, with no value conversion.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    FontBlock font(std::size_t offset) const {
        FontBlock font;
        font.Name = text(offset, FontNameCapacity);
        font.Size = int16(offset + FontSize);
        font.Bold = flag(offset + FontBold);
        font.Italic = flag(offset + FontItalic);
        font.Underline = flag(offset + FontUnderline);
        font.StrikeOut = flag(offset + FontStrikeOut);
        font.Color = int32(offset + FontColor);
        return font;
    }
    ReportLine line(std::size_t offset) const {
        ReportLine line;
        for (std::size_t k = 0; k < line.size(); ++k) {
            ReportPart& part = line[k];
            const std::size_t at = offset + k * PartSize;
            part.PartName = text(at, PartNameCapacity);
            // Filler and label parts read as field number 0 whatever byte is stored.
            part.FieldNumber = isFillerOrLabel(part.PartName) ? 0 : byte(at + PartFieldNumber);
            part.FieldWidth = int16(at + PartFieldWidth);
            part.LabelName = text(at + PartLabelName, LabelNameCapacity);
        }
        return line;
    }

private:
    std::uint64_t littleEndian(std::size_t offset, int size) const {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            // Bytes 0x34 0x12 give 0x1234: each byte is shifted 8 bits further than the one
            // before.
            value |= std::uint64_t{byte(offset + static_cast<std::size_t>(i))} << (8 * i);
        }
        return value;
    }
    std::string_view bytes_;
};

} // namespace reports::layout
