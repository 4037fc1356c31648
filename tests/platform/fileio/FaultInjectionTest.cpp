/*
 * Checks that a fault plan armed through ScopedFault makes the fileio helpers fail as the system
 * would. A parameterised suite runs one helper per case against a file holding ten digits and
 * checks the thrown errno, a message naming the operation and the path, that the fault reports it
 * fired, and which bytes were stored. The FaultMatching tests narrow a plan with on() and after()
 * and check that only the matching call of the matching file fails, and only once, and that a plan
 * that never fired stops matching when its ScopedFault leaves scope.
 */
#include "platform/fileio/FaultInjection.h"

#include "platform/fileio/FileIo.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <system_error>

#include <fcntl.h>

namespace {

using fileio::FaultPlan;
using fileio::ScopedFault;
using testing::HasSubstr;
using testsupport::Slurp;
using testsupport::Spit;

// One case: the plan to arm, the helper call made under it, the errno and message prefix the
// thrown system_error must carry, and the file's contents afterwards.
struct HelperFaultCase {
    const char* name;
    FaultPlan plan;
    std::function<void(int fd, const std::string& path)> call;
    int error;
    const char* what;
    const char* stored; // the file held "0123456789" before the call
};

// Google Test finds this overload by argument-dependent lookup, so a failing case prints its name
// rather than the bytes of the struct.
void PrintTo(const HelperFaultCase& c, std::ostream* out) {
    *out << c.name;
}

class HelperFault : public testing::TestWithParam<HelperFaultCase> {
protected:
    testsupport::TempFolder dir_{"pnhold-fault"};
};

TEST_P(HelperFault, FailsAsTheSystemWouldAfterStoringWhatTheSystemWould) {
    const HelperFaultCase& c = GetParam();
    const std::string path = dir_.file("DATA");
    Spit(path, "0123456789");
    // The file is written and opened before the fault is armed, so only c.call runs under the
    // plan.
    const fileio::UniqueFd fd = fileio::openFile(path, O_RDWR);
    const ScopedFault fault(c.plan);
    try {
        c.call(fd.get(), path);
        FAIL() << "the injected fault did not fail the call";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), c.error);
        // The prefix and the path must appear together, for example "Cannot write " followed by
        // the full path.
        EXPECT_THAT(error.what(), HasSubstr(std::string(c.what) + " " + path));
    }
    // Checked after the try block, so a call that failed for some other reason is still caught out
    // here.
    EXPECT_TRUE(fault.fired());
    EXPECT_EQ(Slurp(path), c.stored);
}

// Writes at an explicit offset; writeEightHere goes through writeAll at the descriptor's position,
// which for a just-opened file is also 0, so both store the same text.
void writeEightAt0(int fd, const std::string& path) {
    fileio::writeAt(fd, "abcdefgh", 8, 0, path);
}
void writeEightHere(int fd, const std::string& path) {
    fileio::writeAll(fd, "abcdefgh", path);
}
void writeOneByte(int fd, const std::string& path) {
    fileio::writeAt(fd, "a", 1, 0, path);
}

// A short write stores part of the data and then fails: eight bytes over "0123456789" leave
// "abcd456789", four of them landed, while a one-byte write stores nothing. fullDisk stores
// nothing at all. shortWrite() fails with ENOSPC unless it is given another errno, as with EIO
// here.
INSTANTIATE_TEST_SUITE_P(
    Faults, HelperFault,
    testing::Values(
        HelperFaultCase{"ShortWriteAt", FaultPlan::shortWrite(), writeEightAt0, ENOSPC,
                        "Cannot write", "abcd456789"},
        HelperFaultCase{"ShortWriteHere", FaultPlan::shortWrite(EIO), writeEightHere, EIO,
                        "Cannot write", "abcd456789"},
        HelperFaultCase{"ShortWriteOfOneByteStoresNothing", FaultPlan::shortWrite(), writeOneByte,
                        ENOSPC, "Cannot write", "0123456789"},
        HelperFaultCase{"FullDiskAt", FaultPlan::fullDisk(), writeEightAt0, ENOSPC, "Cannot write",
                        "0123456789"},
        HelperFaultCase{"FullDiskHere", FaultPlan::fullDisk(), writeEightHere, ENOSPC,
                        "Cannot write", "0123456789"},
        HelperFaultCase{"FailedDataSync", FaultPlan::failedSync(),
                        [](int fd, const std::string& path) { fileio::syncData(fd, path); }, EIO,
                        "Cannot flush", "0123456789"},
        HelperFaultCase{"FailedFileSync", FaultPlan::failedSync(),
                        [](int fd, const std::string& path) { fileio::syncFile(fd, path); }, EIO,
                        "Cannot flush", "0123456789"},
        HelperFaultCase{"FailedTruncate", FaultPlan::failedTruncate(),
                        [](int fd, const std::string& path) { fileio::truncateFile(fd, 4, path); },
                        EIO, "Cannot resize", "0123456789"}),
    [](const auto& info) { return std::string(info.param.name); });

class FaultMatching : public testing::Test {
protected:
    // O_TRUNC makes each file start empty, so the final contents show exactly which writes landed.
    fileio::UniqueFd create(const std::string& path) {
        return fileio::openFile(path, O_RDWR | O_CREAT | O_TRUNC);
    }

    testsupport::TempFolder dir_{"pnhold-fault"};
};

TEST_F(FaultMatching, OnlyTheChosenCallOfTheChosenFileFailsAndOnlyOnce) {
    const std::string other = dir_.file("OTHER.INI");
    const std::string chosen = dir_.file("CHOSEN.INI");
    const fileio::UniqueFd otherFd = create(other);
    const fileio::UniqueFd chosenFd = create(chosen);
    // Aimed at CHOSEN.INI only; after(1) lets its first write through, so the second write is the
    // one that fails.
    const ScopedFault fault(FaultPlan::fullDisk().on("CHOSEN").after(1));

    fileio::writeAt(otherFd.get(), "1", 1, 0, other);   // another file
    fileio::writeAt(chosenFd.get(), "1", 1, 0, chosen); // the chosen file's first write
    fileio::syncFile(chosenFd.get(), chosen);           // another operation
    EXPECT_FALSE(fault.fired());
    EXPECT_THROW(fileio::writeAt(chosenFd.get(), "2", 1, 1, chosen), std::system_error);
    EXPECT_TRUE(fault.fired());
    // Once fired, the plan is spent: the same write now succeeds at offset 1. The failed write
    // stored nothing, so the file reads "13".
    fileio::writeAt(chosenFd.get(), "3", 1, 1, chosen);
    EXPECT_EQ(Slurp(chosen), "13");
}

TEST_F(FaultMatching, LeavingTheScopeDisarmsAFaultThatNeverFired) {
    const std::string path = dir_.file("DATA");
    const fileio::UniqueFd fd = create(path);
    {
        // Aimed at a name that DATA never matches, so the write below goes through and the plan
        // never fires.
        const ScopedFault fault(FaultPlan::fullDisk().on("ELSEWHERE"));
        fileio::writeAll(fd.get(), "a", path);
        EXPECT_FALSE(fault.fired());
    }
    // After the scope ends, even a write naming ELSEWHERE goes through. writeAll continues from
    // the descriptor's position, so the file reads "ab".
    fileio::writeAll(fd.get(), "b", fileio::folderOf(path) + "/ELSEWHERE");
    EXPECT_EQ(Slurp(path), "ab");
}

} // namespace
