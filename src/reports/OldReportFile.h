#pragma once

// "HOME.URP", the report definition file of the earlier release, which the program converts
// once and then deletes.

#include <cstddef>
#include <string>

namespace reports {

inline constexpr std::size_t OldReportRecordSize = 19831;
inline constexpr const char* OldReportFileName = "HOME.URP";

// Appends the definitions of "HOME.URP", except the earlier release's own reports, to
// "PNHOLD.URP" and deletes "HOME.URP". When "PNHOLD.URP" is missing or cannot be written,
// "HOME.URP" is kept for the next start and nothing is appended. Returns how many were added.
std::size_t convertOldReports(const std::string& programFolder);

} // namespace reports
