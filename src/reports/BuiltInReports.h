#pragma once

#include "reports/ReportRecord.h"

#include <vector>

namespace reports {

// The eight definitions a new "PNHOLD.URP" receives, in file order.
std::vector<ReportDefinition> builtInReports();

} // namespace reports
