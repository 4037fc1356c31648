#include "reports/OldReportFile.h"

#include "model/ItemSchema.h"
#include "platform/fileio/FileIo.h"
#include "platform/text/AsciiCase.h"
#include "reports/CheckedFile.h"
#include "reports/RecordReader.h"
#include "reports/ReportFile.h"
#include "reports/ReportLayout.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace reports {

using namespace layout;
using files::CheckedFile;

namespace {

// What the conversion carries over from the old record; its name and width lie where the new
// record has them.
constexpr std::size_t OldOffColumnHeaders = 83;
constexpr std::size_t OldOffPageNumbers = 84;
constexpr std::size_t OldOffUseTotals = 85;
constexpr std::size_t OldOffNumLines = 86;
constexpr std::size_t OldOffTotalsLine = 88;
constexpr std::size_t OldOffTitles = 1588;
constexpr std::size_t OldOffBodyLines = 1831;
static_assert(OldOffBodyLines + BodyLineCount * LineSize == OldReportRecordSize);

constexpr std::array<const char*, 7> OldBuiltInNames = {
    "90 Column 1 Line Report",   "120 Column 2 Line Report", "Full Report",
    "Statistics/Summary Report", "120 Column 1 Line Report", "120 Column 4 Line Report",
    "1 Line Warranty Report"};

bool isOldBuiltIn(std::string_view record) {
    const std::size_t length = static_cast<std::uint8_t>(record[0]);
    for (const char* name : OldBuiltInNames) {
        if (length == std::strlen(name) && record.substr(1, length) == name) {
            return true;
        }
    }
    return false;
}

// The position (from 1) of name among names, 0 when absent.
template <typename Names> std::uint8_t numberAmong(const Names& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text::equalsIgnoringAsciiCase(name, names[i])) {
            return static_cast<std::uint8_t>(i + 1);
        }
    }
    return 0;
}

std::array<std::string_view, model::ItemFieldCount> itemTableNames() {
    std::array<std::string_view, model::ItemFieldCount> names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = model::ItemFields[i].tableName;
    }
    return names;
}

// The old part's byte 31 is not a field number; the number is found from the part's name, in
// the item fields for report lines and in the total field list for the totals line.
template <typename Names> void renumberFields(ReportLine& line, const Names& names) {
    for (ReportPart& part : line) {
        part.FieldNumber = isFillerOrLabel(part.PartName) ? 0 : numberAmong(names, part.PartName);
    }
}

ReportDefinition convertOldRecord(std::string_view old) {
    const RecordReader in(old);
    ReportDefinition d;
    d.ReportName = in.text(OffReportName, ReportNameCapacity);
    d.ReportWidth = in.int16(OffReportWidth);
    d.ColumnHeaders = in.flag(OldOffColumnHeaders);
    d.PageNumbers = in.flag(OldOffPageNumbers);
    d.UseTotals = in.flag(OldOffUseTotals);
    d.NumLines = in.int16(OldOffNumLines);
    d.TotalsLine = in.line(OldOffTotalsLine);
    renumberFields(d.TotalsLine, TotalFieldNames);
    d.Title1 = in.text(OldOffTitles, TitleCapacity);
    d.Title2 = in.text(OldOffTitles + TitleCapacity + 1, TitleCapacity);
    d.Title3 = in.text(OldOffTitles + 2 * (TitleCapacity + 1), TitleCapacity);
    const auto names = itemTableNames();
    for (std::size_t l = 0; l < d.BodyLines.size(); ++l) {
        d.BodyLines[l] = in.line(OldOffBodyLines + l * LineSize);
        renumberFields(d.BodyLines[l], names);
    }

    d.DateOnPage = true;
    d.TopMargin = d.BottomMargin = d.LeftMargin = d.RightMargin = 0.5;
    d.Level1Group = true;
    const auto size = static_cast<std::int16_t>(d.ReportWidth == 90 ? 10 : 8);
    d.TitleFont = d.ColumnFont = d.FootnoteFont =
        FontBlock{.Name = "Courier New", .Size = size, .Bold = true};
    d.BodyFont = d.SpareFont = FontBlock{.Name = "Courier New", .Size = size};
    return d;
}

} // namespace

std::size_t convertOldReports(const std::string& programFolder) {
    const std::string oldPath = files::pathIn(programFolder, OldReportFileName);
    const std::string path = reportFilePath(programFolder);
    std::optional<CheckedFile> old;
    std::optional<CheckedFile> current;
    try {
        old.emplace(oldPath, O_RDONLY);
        // Without a file to receive them the old definitions stay for the next start.
        current.emplace(path, O_RDWR);
    } catch (const ReportFileError&) {
        return 0;
    }

    // All or nothing: the new file replaces the old one only with every definition converted,
    // so a failure leaves both files as they were and the next start tries again.
    const std::uint64_t oldCount = old->recordCount(OldReportRecordSize);
    std::size_t added = 0;
    if (oldCount > 0) {
        const std::uint64_t count = current->recordCount(ReportRecordSize);
        files::replaceFile(
            path, fileio::modeForReplacing(path), [&](CheckedFile& target, std::uint64_t& length) {
                std::string record(ReportRecordSize, '\0');
                for (std::uint64_t j = 0; j < count; ++j) {
                    current->readAt(j * ReportRecordSize, record.data(), record.size());
                    target.writeAt(length, record.data(), record.size());
                    length += ReportRecordSize;
                }
                std::string oldRecord(OldReportRecordSize, '\0');
                for (std::uint64_t i = 0; i < oldCount; ++i) {
                    old->readAt(i * OldReportRecordSize, oldRecord.data(), oldRecord.size());
                    if (isOldBuiltIn(oldRecord)) {
                        continue;
                    }
                    record = encodeReport(convertOldRecord(oldRecord));
                    target.writeAt(length, record.data(), record.size());
                    length += ReportRecordSize;
                    ++added;
                }
            });
    }
    old.reset();
    current.reset();
    if (::unlink(oldPath.c_str()) != 0 && errno != ENOENT) {
        files::failIo(oldPath, "cannot delete the converted file", errno);
    }
    fileio::syncFolderOfIfPossible(oldPath);
    return added;
}

} // namespace reports
