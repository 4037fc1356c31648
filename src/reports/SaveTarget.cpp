#include "reports/SaveTarget.h"

#include "reports/CheckedFile.h"
#include "reports/ReportFile.h"

#include <fcntl.h>
#include <vector>

namespace reports {

SaveTarget saveTargetAt(const std::string& programFolder, std::size_t index,
                        const std::string& openingName) {
    if (!files::fileExists(reportFilePath(programFolder)))
        return {};
    const std::vector<std::string> names = listReportNames(programFolder);
    if (index >= names.size())
        return {};
    if (names[index] == openingName)
        return {TargetState::Unchanged, {}};
    return {TargetState::Replaced, names[index]};
}

void requireWritableReportFile(const std::string& programFolder) {
    const std::string path = reportFilePath(programFolder);
    // The file is replaced whole by a rename, which its own permissions would not stop.
    if (files::fileExists(path))
        files::CheckedFile(path, O_RDWR);
}

} // namespace reports
