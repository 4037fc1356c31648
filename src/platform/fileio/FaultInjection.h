#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>

// A seam through which tests make one call of the file helpers fail as the system would, so
// that every writer's handling of a full disk, a failed sync or a failed rename runs for real.
// The failure reaches the caller exactly as a real one: the same std::system_error, errno and
// file name. Unarmed, a helper pays one relaxed atomic load.
namespace fileio {

enum class FaultOperation {
    Write,    // writeAt, writeAll
    Sync,     // syncData, syncFile, syncFolderOf and the syncs of TempFile
    Truncate, // truncateFile
    Rename,   // TempFile::replaceTarget, matched by the target's path
};

// One failure, for the next call that matches it.
struct FaultPlan {
    FaultOperation operation = FaultOperation::Write;
    int error = EIO;
    // A write stores about half its data and the call after it fails, as a disk that fills up
    // in the middle of a write reports it.
    bool storesPart = false;
    std::string pathContains; // empty matches every file
    unsigned skip = 0;        // matching calls that succeed before the one that fails

    static FaultPlan shortWrite(int error = ENOSPC);
    static FaultPlan fullDisk();
    static FaultPlan failedSync(int error = EIO);
    static FaultPlan failedTruncate(int error = EIO);
    static FaultPlan failedRename(int error = EXDEV);
    FaultPlan& on(std::string pathPart);
    FaultPlan& after(unsigned calls);
};

// Arms plan in place of any other; the call it fails disarms it.
void injectFault(FaultPlan plan);
void disarmFault();
// Whether a call has failed by the plan armed last.
bool faultFired();

// Arms a plan for one scope, so that a test that stops early cannot leave it for the next.
class ScopedFault {
public:
    explicit ScopedFault(FaultPlan plan) { injectFault(std::move(plan)); }
    ~ScopedFault() { disarmFault(); }
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;

    bool fired() const { return faultFired(); }
};

namespace detail {
extern std::atomic<bool> faultArmed;
int armedFailure(FaultOperation operation, const std::string& path, std::size_t* size);
} // namespace detail

// For the helpers: 0 when the call goes ahead, else the errno it fails with. A write passes
// its size, which may come back smaller: the part the disk takes before it fails.
inline int injectedFailure(FaultOperation operation, const std::string& path,
                           std::size_t* size = nullptr) {
    if (!detail::faultArmed.load(std::memory_order_relaxed)) {
        return 0;
    }
    return detail::armedFailure(operation, path, size);
}

} // namespace fileio
