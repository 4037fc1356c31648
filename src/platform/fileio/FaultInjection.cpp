/*
 * Holds at most one armed failure plan behind a mutex and decides, for each helper call reported
 * through detail::armedFailure, whether it goes ahead, shrinks or fails. injectFault replaces the
 * plan and raises the atomic flag that the inline check in the header reads; fire and disarmFault
 * lower it again. A plan first lets its skip count of matching calls through, then fails one; a
 * short-write plan instead halves one write and fails the next write to any file. faultFired
 * reports whether the plan armed last has failed a call.
 */
#include "platform/fileio/FaultInjection.h"

#include <mutex>
#include <optional>
#include <utility>

namespace fileio {

namespace detail {
std::atomic<bool> faultArmed{false};
} // namespace detail

namespace {

struct Armed {
    FaultPlan plan;
    bool partStored = false; // a short write has stored its part; the next write fails
};

std::mutex guard;
std::optional<Armed> armed;
// Cleared only by injectFault, so it stays readable after disarmFault or the end of a ScopedFault.
bool fired = false;

// An empty pathContains matches every path; otherwise any path holding it as a substring matches.
bool matches(const FaultPlan& plan, FaultOperation operation, const std::string& path) {
    return operation == plan.operation &&
           (plan.pathContains.empty() || path.find(plan.pathContains) != std::string::npos);
}

FaultPlan failing(FaultOperation operation, int error) {
    FaultPlan plan;
    plan.operation = operation;
    plan.error = error;
    return plan;
}

// Called with guard held and armed set; consumes the plan and hands back the errno the helper
// throws.
int fire() {
    const int error = armed->plan.error;
    armed.reset();
    detail::faultArmed.store(false, std::memory_order_relaxed);
    fired = true;
    return error;
}

} // namespace

FaultPlan FaultPlan::shortWrite(int error) {
    FaultPlan plan = failing(FaultOperation::Write, error);
    plan.storesPart = true;
    return plan;
}

FaultPlan FaultPlan::fullDisk() {
    return failing(FaultOperation::Write, ENOSPC);
}

FaultPlan FaultPlan::failedSync(int error) {
    return failing(FaultOperation::Sync, error);
}

FaultPlan FaultPlan::failedTruncate(int error) {
    return failing(FaultOperation::Truncate, error);
}

FaultPlan FaultPlan::failedRename(int error) {
    return failing(FaultOperation::Rename, error);
}

FaultPlan& FaultPlan::on(std::string pathPart) {
    pathContains = std::move(pathPart);
    return *this;
}

FaultPlan& FaultPlan::after(unsigned calls) {
    skip = calls;
    return *this;
}

void injectFault(FaultPlan plan) {
    std::lock_guard lock(guard);
    armed = Armed{std::move(plan)};
    fired = false;
    detail::faultArmed.store(true, std::memory_order_relaxed);
}

void disarmFault() {
    std::lock_guard lock(guard);
    armed.reset();
    detail::faultArmed.store(false, std::memory_order_relaxed);
}

bool faultFired() {
    std::lock_guard lock(guard);
    return fired;
}

namespace detail {

int armedFailure(FaultOperation operation, const std::string& path, std::size_t* size) {
    std::lock_guard lock(guard);
    if (!armed) {
        return 0;
    }
    // Once part of a write is stored, the next Write call fails whatever its path and skip; other
    // operations pass untouched.
    if (armed->partStored) {
        return operation == FaultOperation::Write ? fire() : 0;
    }
    if (!matches(armed->plan, operation, path)) {
        return 0;
    }
    // With after(2), two matching calls succeed and the third meets the failure.
    if (armed->plan.skip > 0) {
        --armed->plan.skip;
        return 0;
    }
    // A write too small to split stores nothing, as a disk with no room left at all.
    if (armed->plan.storesPart && size != nullptr && *size / 2 > 0) {
        *size /= 2;
        armed->partStored = true;
        return 0;
    }
    return fire();
}

} // namespace detail

} // namespace fileio
