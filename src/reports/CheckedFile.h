#pragma once

// The file access the report definition file and the earlier release's file share: every
// failure throws ReportFileError naming the file and the reason.

#include "platform/fileio/UniqueFd.h"
#include "reports/ReportFileError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace reports::files {

// name in folder; an empty folder is the current one.
std::string pathIn(const std::string& folder, const char* name);
// Whether something is at path; a path that cannot be examined counts as taken.
bool fileExists(const std::string& path);

// what is a view so that no allocation runs between a failing call and the reading of errno.
[[noreturn]] void failIo(const std::string& path, std::string_view what, int error = 0);

// One open file of fixed-size records.
class CheckedFile {
public:
    // Opens a regular file; a missing file, a folder or a device throws CannotOpen.
    CheckedFile(std::string path, int flags);
    struct Borrow {};
    // Works on a descriptor that stays owned by someone else.
    CheckedFile(std::string path, int fd, Borrow) : path_(std::move(path)), fd_(fd) {}
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    const std::string& path() const { return path_; }

    std::uint64_t size() const;
    std::uint64_t recordCount(std::size_t recordSize) const { return size() / recordSize; }
    // Reads exactly length bytes; a file that ends sooner is damaged.
    void readAt(std::uint64_t offset, char* buffer, std::size_t length) const;
    void writeAt(std::uint64_t offset, const char* buffer, std::size_t length);
    void truncate(std::uint64_t length);
    void sync();
    void close();

private:
    std::string path_;
    fileio::UniqueFd owned_;
    int fd_ = -1;
};

// Replaces the file at target by what write() puts into a temporary file beside it, synced
// before the rename, so a failure or a crash leaves the old file (or no file) as it was.
void replaceFile(const std::string& target, mode_t mode,
                 const std::function<void(CheckedFile&, std::uint64_t& length)>& write);

} // namespace reports::files
