/*
 * Checks the fileio helpers against real files in a per-test temporary folder. Reads come short
 * only at the end of the file, writes and resizes land exactly, and a write the kernel cuts short
 * under a lowered file-size limit keeps the stored part but is reported as a failure. Each
 * helper's failure carries the system's errno and a message naming the operation and the path the
 * caller gave, and the parameterised cases also check that the file's old contents survive. A last
 * test checks how paths split into folder and name.
 */
#include "platform/fileio/FileIo.h"

#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/resource.h>

namespace {

using testing::HasSubstr;
using testsupport::Slurp;
using testsupport::Spit;

class FileIo : public testing::Test {
protected:
    std::string file(const char* name) const { return dir_.file(name); }
    // Writes the bytes through the test support first, then opens the file with the given flags.
    fileio::UniqueFd withBytes(const std::string& path, const std::string& bytes, int flags) {
        Spit(path, bytes);
        return fileio::openFile(path, flags);
    }

    testsupport::TempFolder dir_{"pnhold-fileio"};
};

TEST_F(FileIo, ReadsComeShortOnlyAtTheEndOfTheFile) {
    const std::string path = file("TEN");
    const fileio::UniqueFd fd = withBytes(path, "0123456789", O_RDONLY);
    struct Case {
        std::uint64_t offset;
        std::size_t size;
        const char* expected;
    };
    char buffer[16];
    // Reading 16 bytes at offset 7 returns only the 3 that exist. At or past the end, 0 comes back
    // with no error, even at offset 1000.
    for (const Case& c : {Case{0, 10, "0123456789"}, Case{3, 4, "3456"}, Case{7, 16, "789"},
                          Case{10, 1, ""}, Case{1000, 4, ""}}) {
        SCOPED_TRACE(c.offset);
        const std::size_t got = fileio::readAt(fd.get(), buffer, c.size, c.offset, path);
        EXPECT_EQ(std::string(buffer, got), c.expected);
    }

    std::string whole;
    // readSome reads from the descriptor's own position, which the readAt calls left at 0, and
    // returns 0 at the end: 4, 4 and 2 bytes, then the loop stops.
    while (std::size_t got = fileio::readSome(fd.get(), buffer, 4, path)) {
        whole.append(buffer, got);
    }
    EXPECT_EQ(whole, "0123456789");
}

TEST_F(FileIo, WritesAndResizesReachTheFileExactly) {
    const std::string path = file("GROWN");
    fileio::UniqueFd fd = fileio::openFile(path, O_RDWR | O_CREAT);
    fileio::writeAll(fd.get(), "abc", path);
    fileio::writeAll(fd.get(), "def", path);
    fileio::writeAt(fd.get(), "XY", 2, 1, path);
    fileio::writeAt(fd.get(), "Z", 1, 8, path); // past the end: the gap reads as zeros
    EXPECT_EQ(Slurp(path), std::string("aXYdef\0\0Z", 9));
    EXPECT_EQ(fileio::fileSize(fd.get(), path), 9u);

    // Shrinking to 4 drops "ef", the zero gap and "Z".
    fileio::truncateFile(fd.get(), 4, path);
    EXPECT_EQ(Slurp(path), "aXYd");
    // Growing again pads with zero bytes; the dropped text does not come back.
    fileio::truncateFile(fd.get(), 6, path);
    EXPECT_EQ(Slurp(path), std::string("aXYd\0\0", 6));
    EXPECT_EQ(fileio::fileSize(fd.get(), path), 6u);
}

// Lowers the largest file this process may write, so that the kernel itself stores part of a
// write that crosses the limit and refuses the rest with EFBIG.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit is lowered. Its default action ends the process, so
    // without this the oversized write would kill the test instead of failing with EFBIG.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Restores the limit before the handler, the reverse of the order the constructor changed them
    // in.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // Not copyable, so the saved limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(FileIo, WriteThatTheSystemCutsShortKeepsThePartAndReportsTheRefusal) {
    const std::string path = file("LIMITED");
    fileio::UniqueFd fd = fileio::openFile(path, O_RDWR | O_CREAT);
    {
        // With a 4-byte limit, the eight-byte write at offset 0 stores "abcd" and the kernel
        // refuses the rest. writeAt must throw rather than report the partial write as done.
        const FileSizeLimit limit(4);
        try {
            fileio::writeAt(fd.get(), "abcdefgh", 8, 0, path);
            FAIL() << "a write past the file-size limit was reported as done";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().value(), EFBIG);
            EXPECT_THAT(error.what(), HasSubstr("Cannot write " + path));
        }
    }
    EXPECT_EQ(Slurp(path), "abcd");
}

struct FailureCase {
    const char* name;
    // Makes the call fail on its own terms, given a file that holds "old".
    std::function<void(const std::string& path)> call;
    int error;
    const char* what;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// Combines the folder fixture with the parameter, so each case gets its own file named OLD.
class FileIoFailure : public FileIo, public testing::WithParamInterface<FailureCase> {};

TEST_P(FileIoFailure, CarriesTheSystemsReasonAndNamesTheFile) {
    const FailureCase& c = GetParam();
    const std::string path = file("OLD");
    Spit(path, "old");
    try {
        c.call(path);
        FAIL() << "the call did not fail";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), c.error);
        EXPECT_THAT(error.what(), HasSubstr(std::string(c.what) + " " + path));
    }
    // Every failing call must leave "old" as it was.
    EXPECT_EQ(Slurp(path), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FileIoFailure,
    testing::Values(
        FailureCase{
            "Open",
            [](const std::string& path) { fileio::openFile(path, O_RDWR | O_CREAT | O_EXCL); },
            EEXIST, "Cannot open"},
        FailureCase{"Read",
                    [](const std::string& path) {
                        // Opened write-only, so reading through this descriptor fails with EBADF.
                        const fileio::UniqueFd fd = fileio::openFile(path, O_WRONLY);
                        char buffer[4];
                        fileio::readAt(fd.get(), buffer, sizeof buffer, 0, path);
                    },
                    EBADF, "Cannot read"},
        FailureCase{"Write",
                    [](const std::string& path) {
                        // Opened read-only, so writing through it fails with EBADF.
                        const fileio::UniqueFd fd = fileio::openFile(path, O_RDONLY);
                        fileio::writeAt(fd.get(), "new", 3, 0, path);
                    },
                    EBADF, "Cannot write"},
        FailureCase{"WriteToAFullDevice",
                    [](const std::string& path) {
                        // The helpers name the file the caller gives, whatever the descriptor.
                        const fileio::UniqueFd fd = fileio::openFile("/dev/full", O_WRONLY);
                        // The system's /dev/full refuses every write with ENOSPC.
                        fileio::writeAll(fd.get(), "new", path);
                    },
                    ENOSPC, "Cannot write"},
        FailureCase{"Resize",
                    [](const std::string& path) {
                        // A truncate through a descriptor not open for writing fails with EINVAL,
                        // as this case expects.
                        const fileio::UniqueFd fd = fileio::openFile(path, O_RDONLY);
                        fileio::truncateFile(fd.get(), 0, path);
                    },
                    EINVAL, "Cannot resize"},
        FailureCase{"Examine", [](const std::string& path) { fileio::fileSize(-1, path); }, EBADF,
                    "Cannot examine"},
        FailureCase{"Sync", [](const std::string& path) { fileio::syncData(-1, path); }, EBADF,
                    "Cannot flush"},
        FailureCase{"SyncFolder",
                    [](const std::string& path) { fileio::syncFolderOf(path + "/inside"); },
                    ENOTDIR, "Cannot open"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileIo, CloseGivesUpTheDescriptorAndReportsAFailure) {
    const std::string path = file("CLOSED");
    fileio::UniqueFd fd = fileio::openFile(path, O_RDWR | O_CREAT);
    const int raw = fd.get();
    fileio::closeFile(fd, path);
    EXPECT_FALSE(fd.valid());
    EXPECT_EQ(::fcntl(raw, F_GETFD), -1);

    // The descriptor number was already closed above, so this handle wraps a number that is no
    // longer open.
    fileio::UniqueFd stale(raw); // no longer open, so closing it fails
    try {
        fileio::closeFile(stale, path);
        FAIL() << "closing a descriptor that was not open succeeded";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code().value(), EBADF);
        EXPECT_THAT(error.what(), HasSubstr("Cannot close " + path));
    }
    // Even a failed close leaves the handle invalid, so its destructor does not close that number
    // a second time.
    EXPECT_FALSE(stale.valid());
}

TEST(FilePaths, SplitIntoFolderAndName) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // A file at the root has folder "/", a bare name has folder ".", and the name part never keeps
    // a slash.
    for (const Case& c :
         {Case{"/home/me/PNHOLD.INI", "/home/me", "PNHOLD.INI"},
          Case{"/PNHOLD.INI", "/", "PNHOLD.INI"}, Case{"PNHOLD.INI", ".", "PNHOLD.INI"},
          Case{"data/ITEMS.DBF", "data", "ITEMS.DBF"}}) {
        EXPECT_EQ(fileio::folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(fileio::fileNameOf(c.path), c.name) << c.path;
    }
}

} // namespace
