#pragma once

// The report definition file "PNHOLD.URP": a plain sequence of 20,622-byte records, no header.
// Standard library only: the fuzz build compiles this unit with the engine alone.

#include "reports/ReportFileError.h"
#include "reports/ReportRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace reports {

inline constexpr const char* ReportFileName = "PNHOLD.URP";

// Every operation takes the program folder and opens and closes the file around itself.
// Records are addressed by index (0-based, file order). A file whose size is not a multiple of
// ReportRecordSize is read as its whole records; the operations that write drop the broken
// tail. Failures throw ReportFileError naming the file and the reason.
std::string reportFilePath(const std::string& programFolder);

// The ReportName of every record in file order (opened read-only).
std::vector<std::string> listReportNames(const std::string& programFolder);
ReportDefinition readReport(const std::string& programFolder, std::size_t index);
// Overwrites record *overwriteIndex, or appends without one; creates the file when missing.
// An overwrite index that no longer exists (the file vanished or shrank since it was read)
// appends instead. The file is rewritten safely; returns the index the definition now has.
std::size_t writeReport(const std::string& programFolder, const ReportDefinition& definition,
                        std::optional<std::size_t> overwriteIndex);
// Removes record index; later records move down by one.
void deleteReport(const std::string& programFolder, std::size_t index);

// Creates "PNHOLD.URP" with the built-in set when no file is at its path (an existing file, even
// an empty one, stays as it is), then runs convertOldReports. A failure leaves no new file and
// throws; the caller goes on, and the next start tries again.
void ensureReportFile(const std::string& programFolder);

} // namespace reports
