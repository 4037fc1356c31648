/*
 * Copies one file onto another through a temporary file that replaces the target only after every
 * block has been written and synced, so the target path never holds a half-written copy. Problems
 * found before the temporary file exists answer false. Failures after that become InOutError,
 * worded by IoMessage as "Cannot read" for the source and "Cannot write" for the target.
 */
#include "model/FileCopy.h"

#include "platform/fileio/FileIo.h"
#include "platform/fileio/TempFile.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace model {

namespace {

// Builds the message from an errno value: the verb, the quoted file name, then the system's text
// for the error and a full stop.
std::string IoMessage(const char* verb, const std::string& file, int error) {
    return std::string("Cannot ") + verb + " \"" + file + "\": " + std::strerror(error) + ".";
}

} // namespace

bool CopyWholeFile(const std::string& source, const std::string& target) {
    fileio::UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceInfo {};
    if (!in.valid() || ::fstat(in.get(), &sourceInfo) != 0 || S_ISDIR(sourceInfo.st_mode))
        return false;

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A target marked read-only is refused even for a user whom the system would let write it.
    if (exists &&
        (S_ISDIR(old.st_mode) || ::access(target.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0))
        return false;
    // A temporary file that cannot be created counts as a target that cannot be created, so the
    // answer is false rather than an exception.
    std::optional<fileio::TempFile> out;
    try {
        out.emplace(target);
    } catch (const std::system_error&) {
        return false;
    }
    try {
        // An existing target keeps its permission bits, special bits included; without this the
        // replacement would carry the temporary file's mode.
        out->setMode(exists ? old.st_mode & 07777 : fileio::newFileMode());
        char block[2048];
        for (;;) {
            std::size_t got = 0;
            try {
                got = fileio::readSome(in.get(), block, sizeof block, source);
            } catch (const std::system_error& error) {
                throw InOutError(IoMessage("read", source, error.code().value()));
            }
            // A read of zero bytes is the end of the source.
            if (got == 0)
                break;
            // A short write is retried; one that stores nothing is a full disk, not the end.
            fileio::writeAll(out->fd(), std::string_view(block, got), out->path());
        }
        out->sync();
        out->close();
        out->replaceTarget();
    } catch (const std::system_error& error) {
        throw InOutError(IoMessage("write", target, error.code().value()));
    }
    // After the rename, the folder is synced where the platform allows it, so the new directory
    // entry reaches the disk too.
    fileio::syncFolderOfIfPossible(target);
    return true;
}

} // namespace model
