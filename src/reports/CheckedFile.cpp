/*
 * Wraps the fileio descriptor calls so that each failure becomes a ReportFileError. The error's
 * message names the path, what failed and, when an errno value is known, its text. A CheckedFile
 * either owns a descriptor it opened or borrows one owned elsewhere. replaceFile uses the borrowed
 * form over a temporary file: it hands the file to the caller's writer, then syncs it, closes it
 * and renames it over the target.
 */
#include "reports/CheckedFile.h"

#include "platform/fileio/FileIo.h"
#include "platform/fileio/TempFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace reports::files {

namespace {

[[noreturn]] void fail(ReportFileError::Reason reason, const std::string& path,
                       std::string_view what, int error = 0) {
    // The message reads as the quoted path, a colon, and the what; a nonzero error adds a second
    // colon and strerror's text.
    std::string message = "\"" + path + "\": ";
    message += what;
    if (error != 0) {
        message += ": ";
        message += std::strerror(error);
    }
    throw ReportFileError(reason, message);
}

} // namespace

// pathIn("data", n) and pathIn("data/", n) both give "data/" followed by n; an empty folder gives
// n alone.
std::string pathIn(const std::string& folder, const char* name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool fileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 || errno != ENOENT;
}

void failIo(const std::string& path, std::string_view what, int error) {
    fail(ReportFileError::Reason::InputOutput, path, what, error);
}

CheckedFile::CheckedFile(std::string path, int flags) : path_(std::move(path)) {
    try {
        // Non-blocking so that a named pipe in the file's place cannot hang the open.
        owned_ = fileio::openFile(path_, flags | O_NONBLOCK, 0666);
    } catch (const std::system_error& error) {
        fail(ReportFileError::Reason::CannotOpen, path_, "cannot open the file",
             error.code().value());
    }
    // fd_ mirrors the owned descriptor so that the other methods work the same way on owned and
    // borrowed files.
    fd_ = owned_.get();
    struct stat status {};
    // Checking the open descriptor, not the path, tests the very object that was opened. Closing
    // it before the throw leaves the object holding nothing.
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        owned_.reset();
        fd_ = -1;
        fail(ReportFileError::Reason::CannotOpen, path_, "not a regular file");
    }
    // Blocking mode is restored only after the file is known to be regular; if F_GETFL fails, the
    // non-blocking flag stays set.
    const int current = ::fcntl(fd_, F_GETFL);
    if (current >= 0) {
        ::fcntl(fd_, F_SETFL, current & ~O_NONBLOCK);
    }
}

std::uint64_t CheckedFile::size() const {
    try {
        return fileio::fileSize(fd_, path_);
    } catch (const std::system_error& error) {
        failIo(path_, "cannot read the file's size", error.code().value());
    }
}

void CheckedFile::readAt(std::uint64_t offset, char* buffer, std::size_t length) const {
    std::size_t got = 0;
    try {
        got = fileio::readAt(fd_, buffer, length, offset, path_);
    } catch (const std::system_error& error) {
        failIo(path_, "read failed", error.code().value());
    }
    if (got < length) {
        failIo(path_, "the file ends inside a record");
    }
}

void CheckedFile::writeAt(std::uint64_t offset, const char* buffer, std::size_t length) {
    try {
        fileio::writeAt(fd_, buffer, length, offset, path_);
    } catch (const std::system_error& error) {
        failIo(path_, "write failed", error.code().value());
    }
}

void CheckedFile::truncate(std::uint64_t length) {
    try {
        fileio::truncateFile(fd_, length, path_);
    } catch (const std::system_error& error) {
        failIo(path_, "cannot shorten the file", error.code().value());
    }
}

void CheckedFile::sync() {
    try {
        fileio::syncFile(fd_, path_);
    } catch (const std::system_error& error) {
        failIo(path_, "sync failed", error.code().value());
    }
}

void CheckedFile::close() {
    // Cleared first, so fd_ no longer names the descriptor even when the close throws.
    fd_ = -1;
    try {
        fileio::closeFile(owned_, path_);
    } catch (const std::system_error& error) {
        failIo(path_, "close failed", error.code().value());
    }
}

void replaceFile(const std::string& target, mode_t mode,
                 const std::function<void(CheckedFile&, std::uint64_t& length)>& write) {
    std::optional<fileio::TempFile> temporary;
    try {
        temporary.emplace(target);
    } catch (const std::system_error& error) {
        failIo(target, "cannot create a temporary file beside it", error.code().value());
    }
    // The temporary file is removed on every failure, so the messages name the file the user
    // knows: the one being replaced.
    try {
        temporary->setMode(mode);
    } catch (const std::system_error& error) {
        failIo(target, "cannot set the file's permissions", error.code().value());
    }
    // Borrowed: the temporary file keeps ownership and closes the descriptor itself below.
    CheckedFile file(target, temporary->fd(), CheckedFile::Borrow{});
    std::uint64_t length = 0;
    write(file, length);
    // The sync runs before the rename, so the new contents are on disk before they take the
    // target's name.
    file.sync();
    try {
        temporary->close();
    } catch (const std::system_error& error) {
        failIo(target, "close failed", error.code().value());
    }
    try {
        temporary->replaceTarget();
    } catch (const std::system_error& error) {
        failIo(target, "cannot replace the file", error.code().value());
    }
    fileio::syncFolderOfIfPossible(target);
}

} // namespace reports::files
