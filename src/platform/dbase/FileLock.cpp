/*
 * Wraps fcntl open-file-description locks on a single byte in a move-only handle. The static
 * factories build a one-byte request and ask the kernel to set or test it. The ByteLock they
 * return remembers the descriptor and offset, so its destructor or release() unlocks that same
 * byte. A moved-from, default-built or refused lock holds fd -1, which every release path treats
 * as nothing to undo.
 */
#include "platform/dbase/FileLock.h"

#include "platform/dbase/DatabaseError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>

namespace dbase {

namespace {

// Covers exactly one byte; SEEK_SET makes l_start an absolute offset, whatever the descriptor's
// file position is.
struct flock lockRequest(std::uint64_t offset, short type) {
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = static_cast<off_t>(offset);
    request.l_len = 1;
    request.l_pid = 0; // required for open-file-description locks
    return request;
}

short lockType(ByteLock::Kind kind) {
    return kind == ByteLock::Kind::Read ? F_RDLCK : F_WRLCK;
}

} // namespace

// The source is set to -1 so only one object ever unlocks the byte.
ByteLock::ByteLock(ByteLock&& other) noexcept : fd_(other.fd_), offset_(other.offset_) {
    other.fd_ = -1;
}

ByteLock& ByteLock::operator=(ByteLock&& other) noexcept {
    if (this != &other) {
        // Any byte this object already held is released before it takes over the other's, so
        // reassigning never leaves a lock behind.
        release();
        fd_ = other.fd_;
        offset_ = other.offset_;
        other.fd_ = -1;
    }
    return *this;
}

ByteLock::~ByteLock() {
    release();
}

ByteLock ByteLock::tryAcquire(int fd, std::uint64_t offset, Kind kind) {
    struct flock request = lockRequest(offset, lockType(kind));
    if (::fcntl(fd, F_OFD_SETLK, &request) == 0) {
        return ByteLock(fd, offset);
    }
    // For a non-blocking set, EAGAIN and EACCES both mean a conflicting holder; only they give an
    // empty lock instead of an exception.
    if (errno == EAGAIN || errno == EACCES) {
        return ByteLock();
    }
    throw DatabaseError(std::string("Cannot lock the table: ") + std::strerror(errno));
}

bool ByteLock::wouldConflict(int fd, std::uint64_t offset, Kind kind) {
    struct flock request = lockRequest(offset, lockType(kind));
    if (::fcntl(fd, F_OFD_GETLK, &request) != 0) {
        throw DatabaseError(std::string("Cannot test the table's lock: ") + std::strerror(errno));
    }
    // F_OFD_GETLK rewrites l_type to F_UNLCK when the lock could be placed; any other type means
    // some holder conflicts.
    return request.l_type != F_UNLCK;
}

ByteLock ByteLock::acquire(int fd, std::uint64_t offset, Kind kind) {
    struct flock request = lockRequest(offset, lockType(kind));
    // A signal interrupting the wait only restarts it; F_OFD_SETLKW otherwise blocks until the
    // byte is free.
    while (::fcntl(fd, F_OFD_SETLKW, &request) != 0) {
        if (errno != EINTR) {
            throw DatabaseError(std::string("Cannot lock the table: ") + std::strerror(errno));
        }
    }
    return ByteLock(fd, offset);
}

void ByteLock::downgrade() {
    // Setting F_RDLCK on the same byte converts the held lock in place, with no unlocked moment in
    // between.
    struct flock request = lockRequest(offset_, F_RDLCK);
    if (::fcntl(fd_, F_OFD_SETLK, &request) != 0) {
        throw DatabaseError(std::string("Cannot share the table's lock: ") + std::strerror(errno));
    }
}

void ByteLock::release() {
    if (fd_ >= 0) {
        struct flock request = lockRequest(offset_, F_UNLCK);
        ::fcntl(fd_, F_OFD_SETLK, &request);
        // Cleared whatever the unlock call returned, so the destructor after an explicit release()
        // does nothing.
        fd_ = -1;
    }
}

} // namespace dbase
