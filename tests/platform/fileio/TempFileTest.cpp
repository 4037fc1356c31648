/*
 * Checks TempFile, which writes a replacement beside its target and puts it in place only at
 * commit. The tests show that the target keeps its old contents until commit, that an abandoned or
 * failed replacement leaves no extra file in the folder, that a replacement keeps the old file's
 * permission bits while an unfinished one is 0600, that the folder is synced after the rename, and
 * that errors name the target. replaceWith follows the writers' order: open, setMode from
 * modeForReplacing, write, commit.
 */
#include "platform/fileio/TempFile.h"

#include "platform/fileio/FaultInjection.h"
#include "platform/fileio/FileIo.h"
#include "support/FaultInjection.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <system_error>

#include <sys/stat.h>

namespace {

using fileio::FaultPlan;
using fileio::ScopedFault;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::FaultCase;
using testsupport::FileNamesIn;
using testsupport::Slurp;
using testsupport::Spit;

// Keeps the permission and special bits only. If stat fails, the zeroed struct yields 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

class TempFileTest : public testing::Test {
protected:
    std::string target() const { return dir_.file("TARGET.TXT"); }

    // A whole-file replacement as the program's writers make it.
    void replaceWith(const std::string& text) {
        fileio::TempFile file(target());
        file.setMode(fileio::modeForReplacing(target()));
        fileio::writeAll(file.fd(), text, file.path());
        file.commit();
    }

    testsupport::TempFolder dir_{"pnhold-tempfile"};
};

TEST_F(TempFileTest, TargetChangesOnlyAtCommitAndNothingElseRemains) {
    Spit(target(), "old");
    fileio::TempFile file(target());
    EXPECT_EQ(fileio::folderOf(file.path()), dir_.path()); // a rename never crosses devices
    fileio::writeAll(file.fd(), "new", file.path());
    EXPECT_EQ(Slurp(target()), "old");

    file.commit();
    EXPECT_EQ(Slurp(target()), "new");
    EXPECT_THAT(FileNamesIn(dir_.path()), ElementsAre("TARGET.TXT"));
    // After commit, takeFd hands over a descriptor that now refers to the target, so writing "N"
    // at offset 0 turns "new" into "New".
    const fileio::UniqueFd fd = file.takeFd(); // now the target's own descriptor
    fileio::writeAt(fd.get(), "N", 1, 0, target());
    EXPECT_EQ(Slurp(target()), "New");
}

TEST_F(TempFileTest, AbandonedFileIsRemovedAndTheTargetKept) {
    Spit(target(), "old");
    {
        fileio::TempFile file(target());
        fileio::writeAll(file.fd(), "new", file.path());
        file.sync();
        // Closed without a commit; leaving the scope removes the temporary file.
        file.close();
    }
    EXPECT_EQ(Slurp(target()), "old");
    EXPECT_THAT(FileNamesIn(dir_.path()), ElementsAre("TARGET.TXT"));
}

TEST_F(TempFileTest, ReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask) {
    Spit(target(), "old");
    ::chmod(target().c_str(), 0604);
    replaceWith("new");
    EXPECT_EQ(modeOf(target()), 0604u);

    const fileio::TempFile unfinished(dir_.file("NEW.TXT"));
    EXPECT_EQ(modeOf(unfinished.path()), 0600u); // private until it is complete

    // The umask is process-wide, so it is restored right after use. With 027, a new file gets 0666
    // & ~027 = 0640.
    const mode_t saved = ::umask(027);
    const mode_t fresh = fileio::modeForReplacing(dir_.file("NEW.TXT"));
    ::umask(saved);
    EXPECT_EQ(fresh, 0640u);
}

TEST_F(TempFileTest, FolderIsSyncedAfterTheRenameWhichAFailureThereDoesNotUndo) {
    Spit(target(), "old");
    // The file's own sync comes first; the one after it is the folder's.
    const ScopedFault fault(FaultPlan::failedSync().on(dir_.path()).after(1));
    // Does not throw even though the folder sync fails, and the target already holds the new text.
    replaceWith("new");
    EXPECT_TRUE(fault.fired());
    EXPECT_EQ(Slurp(target()), "new");
}

TEST_F(TempFileTest, ItsOwnFailuresNameTheTargetRatherThanAFileThatVanishes) {
    // Each plan fails the commit of an empty temporary file. The message must show the target's
    // path, not the temporary name that is removed on failure.
    for (const FaultPlan& plan : {FaultPlan::failedSync(), FaultPlan::failedRename()}) {
        const ScopedFault fault(plan);
        fileio::TempFile file(target());
        try {
            file.commit();
            ADD_FAILURE() << "the commit was reported as done";
        } catch (const std::system_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(target()));
        }
    }
}

class TempFileFault : public TempFileTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(TempFileFault, LeavesTheOldTargetWholeAndNoOtherFile) {
    Spit(target(), "old contents");
    ::chmod(target().c_str(), 0640);
    const ScopedFault fault(GetParam().plan);
    try {
        replaceWith(std::string(10000, 'n'));
        FAIL() << "the replacement was reported as done";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), GetParam().plan.error);
        EXPECT_THAT(error.what(), HasSubstr("TARGET.TXT"));
    }
    EXPECT_EQ(Slurp(target()), "old contents");
    EXPECT_EQ(modeOf(target()), 0640u);
    EXPECT_THAT(FileNamesIn(dir_.path()), ElementsAre("TARGET.TXT"));
}

// Every case is aimed at the TARGET name, so each fault hits a file of the replacement.
INSTANTIATE_TEST_SUITE_P(
    Faults, TempFileFault,
    testing::Values(testsupport::shortWriteOn("TARGET"), testsupport::failedSyncOn("TARGET"),
                    testsupport::failedRenameOn("TARGET"),
                    FaultCase{"RenameRefused", FaultPlan::failedRename(EACCES).on("TARGET")},
                    testsupport::fullDiskOn("TARGET")),
    testsupport::FaultName());

} // namespace
