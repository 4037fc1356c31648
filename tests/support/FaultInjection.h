#pragma once

#include "platform/fileio/FaultInjection.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// One way a write can fail, for tables of cases.
struct FaultCase {
    const char* name;
    fileio::FaultPlan plan;

    // What the writer must report, as the system words it.
    std::string reason() const { return std::strerror(plan.error); }
};

inline void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

// Test names that say which fault a case injects.
struct FaultName {
    template <typename Info> std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

// The failures a safe write must survive, armed on every file whose path holds pathPart, which
// covers the target and the temporary file beside it.
inline FaultCase shortWriteOn(const std::string& pathPart) {
    return {"ShortWrite", fileio::FaultPlan::shortWrite().on(pathPart)};
}
inline FaultCase failedSyncOn(const std::string& pathPart) {
    return {"FailedSync", fileio::FaultPlan::failedSync().on(pathPart)};
}
inline FaultCase failedRenameOn(const std::string& pathPart) {
    return {"FailedRename", fileio::FaultPlan::failedRename(EXDEV).on(pathPart)};
}
inline FaultCase fullDiskOn(const std::string& pathPart) {
    return {"FullDisk", fileio::FaultPlan::fullDisk().on(pathPart)};
}

// The names in a folder, sorted: a failed write must leave no temporary file behind.
inline std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testsupport
