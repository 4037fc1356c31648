/*
 * Support for tests of report definition files. named builds a blank definition that only its name
 * identifies. ReportFolderTest gives each test its own temporary folder, paths to PNHOLD.URP and
 * HOME.URP inside it, raw byte reads and writes, and writeRecords, which encodes definitions into
 * PNHOLD.URP. textAt, int16At and byteAt read values out of raw bytes at given offsets, and
 * describe renders a report line as short text, so expectations need not rely on the decoder.
 */
#pragma once

#include "reports/ReportRecord.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace reporttest {

// A definition with every line blank, told apart by its name.
inline reports::ReportDefinition named(const std::string& name) {
    // Width 90 gives the blank lines a fixed page width to sit in.
    reports::ReportDefinition d;
    d.ReportName = name;
    d.ReportWidth = 90;
    d.TotalsLine = reports::blankLine();
    d.BodyLines.fill(reports::blankLine());
    return d;
}

// A private folder that receives the report files.
class ReportFolderTest : public testing::Test {
protected:
    std::string urp() const { return folder_ + "/PNHOLD.URP"; }
    std::string homeUrp() const { return folder_ + "/HOME.URP"; }

    // Binary mode with istreambuf_iterator keeps every byte, newlines and blanks included,
    // untranslated. A file that cannot be opened yields an empty string.
    static std::string readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary stream truncates any existing file and is flushed and closed at the end of the
    // statement.
    static void writeBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Records are concatenated in the order given with nothing between them, replacing PNHOLD.URP.
    // An empty list leaves an empty file.
    void writeRecords(const std::vector<std::string>& names) const {
        std::string bytes;
        for (const std::string& name : names) {
            bytes += reports::encodeReport(named(name));
        }
        writeBytes(urp(), bytes);
    }

    // temp_ is declared before folder_ so that it is constructed first; folder_ reads temp_.path()
    // during its own initialisation.
    testsupport::TempFolder temp_{"report-file"};
    std::string folder_{temp_.path()};
};

// ---- helpers to state expectations independently of the encoder ---------------------------------

inline std::string textAt(const std::string& bytes, std::size_t offset) {
    // A length-prefixed string: the byte at offset gives the count and the text follows it. For
    // example, "\x03abc" at offset 0 yields "abc". substr stops at the end of bytes if the count
    // runs past it.
    return bytes.substr(offset + 1, static_cast<unsigned char>(bytes[offset]));
}
inline int int16At(const std::string& bytes, std::size_t offset) {
    // Little-endian and signed: the bytes 0x34 0x12 give 0x1234, which is 4660, while 0xFF 0xFF
    // becomes -1 through the int16_t cast.
    return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[offset]) |
                                     static_cast<unsigned char>(bytes[offset + 1]) << 8);
}
inline int byteAt(const std::string& bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes[offset]);
}

// A line as the report tables write it: field "Name(n)w", label "'text'w", filler "Fw".
inline std::string describe(const reports::ReportLine& line) {
    std::ostringstream out;
    // Only the parts counted by usedParts are written, with single spaces between them. For
    // example, field Item number 1 of width 20, label "Cost:" of width 6 and a filler of width 3
    // give "Item(1)20 'Cost:'6 F3". int{} prints FieldNumber as a number even if it has a
    // character type.
    for (int k = 0; k < reports::usedParts(line); ++k) {
        const reports::ReportPart& part = line[static_cast<std::size_t>(k)];
        out << (k > 0 ? " " : "");
        if (part.PartName == "<FILLER>") {
            out << "F";
        } else if (part.PartName == "<LABEL>") {
            out << "'" << part.LabelName << "'";
        } else {
            out << part.PartName << "(" << int{part.FieldNumber} << ")";
        }
        out << part.FieldWidth;
    }
    return out.str();
}

} // namespace reporttest
