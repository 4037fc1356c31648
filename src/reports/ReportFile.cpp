/*
 * Reads and rewrites the report definition file as fixed-size records through CheckedFile's
 * positioned reads and writes. Listing and reading open the file read-only. Every change goes
 * through replaceFile, whose callback writes the new contents record by record while advancing the
 * shared length. writeReport and deleteReport copy each kept record from the old file.
 * ensureReportFile seeds a missing file from the built-in definitions before converting old
 * reports.
 */
#include "reports/ReportFile.h"

#include "platform/fileio/FileIo.h"
#include "reports/BuiltInReports.h"
#include "reports/CheckedFile.h"
#include "reports/OldReportFile.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>

namespace reports {

using files::CheckedFile;
using files::failIo;

std::string reportFilePath(const std::string& programFolder) {
    return files::pathIn(programFolder, ReportFileName);
}

std::vector<std::string> listReportNames(const std::string& programFolder) {
    const CheckedFile file(reportFilePath(programFolder), O_RDONLY);
    const std::uint64_t count = file.recordCount(ReportRecordSize);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    // The buffer holds the length byte and the longest name. The length byte is clamped to
    // ReportNameCapacity, so a damaged byte cannot take characters past the buffer.
    char name[ReportNameCapacity + 1];
    for (std::uint64_t i = 0; i < count; ++i) {
        file.readAt(i * ReportRecordSize, name, sizeof name);
        const std::size_t length =
            std::min<std::size_t>(static_cast<std::uint8_t>(name[0]), ReportNameCapacity);
        names.emplace_back(name + 1, length);
    }
    return names;
}

ReportDefinition readReport(const std::string& programFolder, std::size_t index) {
    // Reading needs no write access: a read-only copy of the file still prints.
    const CheckedFile file(reportFilePath(programFolder), O_RDONLY);
    // An index at or past the whole-record count is reported as missing, numbered from 1 for the
    // user.
    if (index >= file.recordCount(ReportRecordSize)) {
        failIo(file.path(), "there is no report definition " + std::to_string(index + 1));
    }
    std::string bytes(ReportRecordSize, '\0');
    file.readAt(index * ReportRecordSize, bytes.data(), bytes.size());
    return decodeReport(bytes);
}

std::size_t writeReport(const std::string& programFolder, const ReportDefinition& definition,
                        std::optional<std::size_t> overwriteIndex) {
    // The whole file is rewritten beside the old one, so a full disk or a crash never leaves a
    // record half old and half new.
    const std::string path = reportFilePath(programFolder);
    std::optional<CheckedFile> source;
    if (files::fileExists(path))
        source.emplace(path, O_RDONLY);
    const std::uint64_t count = source ? source->recordCount(ReportRecordSize) : 0;
    // A missing or out-of-range overwrite index becomes count, which appends. For example, count 5
    // with overwrite index 7 stores the new record as index 5.
    const std::uint64_t index = overwriteIndex && *overwriteIndex < count ? *overwriteIndex : count;
    const std::string bytes = encodeReport(definition);
    const mode_t mode = source ? fileio::modeForReplacing(path) : fileio::newFileMode();
    files::replaceFile(path, mode, [&](CheckedFile& target, std::uint64_t& length) {
        std::string record(ReportRecordSize, '\0');
        // A broken tail record is unreadable anyway and is left behind.
        for (std::uint64_t j = 0; j < std::max(count, index + 1); ++j) {
            if (j == index) {
                target.writeAt(length, bytes.data(), bytes.size());
            } else {
                source->readAt(j * ReportRecordSize, record.data(), record.size());
                target.writeAt(length, record.data(), record.size());
            }
            // length advances by one record after each write and gives the next write's offset.
            length += ReportRecordSize;
        }
    });
    return static_cast<std::size_t>(index);
}

void deleteReport(const std::string& programFolder, std::size_t index) {
    const std::string path = reportFilePath(programFolder);
    const CheckedFile source(path, O_RDONLY);
    const std::uint64_t count = source.recordCount(ReportRecordSize);
    if (index >= count) {
        failIo(path, "there is no report definition " + std::to_string(index + 1));
    }
    files::replaceFile(path, fileio::modeForReplacing(path),
                       [&](CheckedFile& target, std::uint64_t& length) {
                           std::string record(ReportRecordSize, '\0');
                           // The loop skips index, so later records land one position lower and
                           // the new length is count - 1 records.
                           for (std::uint64_t j = 0; j < count; ++j) {
                               if (j == index) {
                                   continue;
                               }
                               source.readAt(j * ReportRecordSize, record.data(), record.size());
                               target.writeAt(length, record.data(), record.size());
                               length += ReportRecordSize;
                           }
                       });
}

void ensureReportFile(const std::string& programFolder) {
    const std::string path = reportFilePath(programFolder);
    if (!files::fileExists(path)) {
        files::replaceFile(path, fileio::newFileMode(),
                           [](CheckedFile& target, std::uint64_t& length) {
                               for (const ReportDefinition& definition : builtInReports()) {
                                   const std::string bytes = encodeReport(definition);
                                   target.writeAt(length, bytes.data(), bytes.size());
                                   length += bytes.size();
                               }
                           });
    }
    // convertOldReports runs on every call, whether or not the file was just created.
    convertOldReports(programFolder);
}

} // namespace reports
