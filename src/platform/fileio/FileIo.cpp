/*
 * Wraps POSIX file calls so that each retries on EINTR where it loops and turns failure into
 * std::system_error carrying errno and a message of a verb and the path. The write, truncate and
 * sync helpers first ask injectedFailure, so an armed plan fails them with the same exception a
 * real error gives. A short-write plan shrinks the chunk passed to the system call, and the write
 * loop comes back for the rest, which the plan then fails. Path splitting and the permission bits
 * for new or replacing files complete the set.
 */
#include "platform/fileio/FileIo.h"

#include "platform/fileio/FaultInjection.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fileio {

namespace {

// errno is taken before the message is built, so no allocation can change it.
[[noreturn]] void fail(const char* what, const std::string& path, int error = errno) {
    throw std::system_error(error, std::generic_category(), std::string(what) + " " + path);
}

} // namespace

// O_CLOEXEC is added to every open so descriptors are not inherited by child processes; EINTR
// reopens.
UniqueFd openFile(const std::string& path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        fail("Cannot open", path);
    }
    return UniqueFd(fd);
}

// Returns fewer than size bytes only when end of file is reached; pread leaves the descriptor's
// offset unchanged.
std::size_t readAt(int fd, void* buffer, std::size_t size, std::uint64_t offset,
                   const std::string& path) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("Cannot read", path);
        }
        // End of file: the count read so far is the result, possibly 0.
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void writeAt(int fd, const void* data, std::size_t size, std::uint64_t offset,
             const std::string& path) {
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        std::size_t part = size - done;
        // part may come back halved, say 4096 to 2048: those bytes are written and the next turn
        // of the loop meets the plan's failure.
        if (int error = injectedFailure(FaultOperation::Write, path, &part)) {
            fail("Cannot write", path, error);
        }
        ssize_t n = ::pwrite(fd, in + done, part, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("Cannot write", path);
        }
        // A zero-byte pwrite for a nonzero request would otherwise loop for ever, so it is
        // reported as EIO.
        if (n == 0) {
            fail("Cannot write", path, EIO);
        }
        done += static_cast<std::size_t>(n);
    }
}

// One read only, so the result may be shorter than size; 0 means end of file.
std::size_t readSome(int fd, void* buffer, std::size_t size, const std::string& path) {
    for (;;) {
        ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            fail("Cannot read", path);
        }
    }
}

void writeAll(int fd, std::string_view data, const std::string& path) {
    while (!data.empty()) {
        std::size_t part = data.size();
        if (int error = injectedFailure(FaultOperation::Write, path, &part)) {
            fail("Cannot write", path, error);
        }
        ssize_t n = ::write(fd, data.data(), part);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("Cannot write", path);
        }
        // A zero-byte write would loop for ever; it is reported as a full disk.
        if (n == 0) {
            fail("Cannot write", path, ENOSPC);
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::uint64_t fileSize(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        fail("Cannot examine", path);
    }
    return static_cast<std::uint64_t>(st.st_size);
}

void truncateFile(int fd, std::uint64_t size, const std::string& path) {
    // The injected check comes before the real call, so a test sees the file untouched.
    if (int error = injectedFailure(FaultOperation::Truncate, path)) {
        fail("Cannot resize", path, error);
    }
    int rc;
    do {
        rc = ::ftruncate(fd, static_cast<off_t>(size));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        fail("Cannot resize", path);
    }
}

void syncData(int fd, const std::string& path) {
    if (int error = injectedFailure(FaultOperation::Sync, path)) {
        fail("Cannot flush", path, error);
    }
    if (::fdatasync(fd) != 0) {
        fail("Cannot flush", path);
    }
}

void syncFile(int fd, const std::string& path) {
    if (int error = injectedFailure(FaultOperation::Sync, path)) {
        fail("Cannot flush", path, error);
    }
    if (::fsync(fd) != 0) {
        fail("Cannot flush", path);
    }
}

// release() empties the UniqueFd first, so it never closes the same number a second time.
void closeFile(UniqueFd& fd, const std::string& path) {
    // Linux frees the descriptor even when close reports an error, so it is never retried.
    if (::close(fd.release()) != 0) {
        fail("Cannot close", path);
    }
}

void syncFolderOf(const std::string& path) {
    std::string folder = folderOf(path);
    UniqueFd dir = openFile(folder, O_RDONLY | O_DIRECTORY);
    // The plan is matched against the folder's path, not the file's, and only after the folder has
    // opened.
    if (int error = injectedFailure(FaultOperation::Sync, folder)) {
        fail("Cannot flush", folder, error);
    }
    // Some file systems refuse to sync a folder; the rename itself has happened.
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS) {
        fail("Cannot flush", folder);
    }
}

void syncFolderOfIfPossible(const std::string& path) noexcept {
    try {
        syncFolderOf(path);
    } catch (const std::exception&) {
        // The change has been made; only its durability across a crash is less certain.
    }
}

// "a/b/c" gives "a/b", "/x" gives "/", and a bare "x" gives ".".
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// "a/b" gives "b"; a path ending in '/' gives an empty name.
std::string fileNameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// umask can only be read by setting it, so it is set to 0 and put straight back; a mask of 022
// gives 0644.
mode_t newFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The target's permission bits, including the set-id and sticky bits, carry over; when stat fails,
// as for a missing target, the umask default applies.
mode_t modeForReplacing(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        return st.st_mode & 07777;
    }
    return newFileMode();
}

} // namespace fileio
