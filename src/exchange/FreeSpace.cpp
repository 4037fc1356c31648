/*
 * Reports the room left on a folder's file system using statvfs, unless a handler set through
 * setFreeSpaceHandler answers instead. EnoughRoom and EnoughRoomFor compare that figure with a
 * file's size or a byte count.
 */
#include "exchange/FreeSpace.h"

#include <QFileInfo>

#include <sys/statvfs.h>

#include <utility>

namespace exchange {

namespace {

FreeSpaceHandler& installedHandler() {
    // The handler starts empty and lasts for the whole program, so statvfs answers until one is
    // installed.
    static FreeSpaceHandler handler;
    return handler;
}

} // namespace

std::optional<std::uint64_t> freeSpace(const QString& folder) {
    if (const FreeSpaceHandler& handler = installedHandler())
        return handler(folder);
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return std::nullopt;
    // Available blocks times fragment size: 1000 blocks of 4096 bytes give 4096000.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

void setFreeSpaceHandler(FreeSpaceHandler handler) {
    installedHandler() = std::move(handler);
}

bool EnoughRoom(const QString& source, const QString& destination) {
    return EnoughRoomFor(static_cast<std::uint64_t>(QFileInfo(source).size()),
                         QFileInfo(destination).absolutePath());
}

bool EnoughRoomFor(std::uint64_t bytes, const QString& folder) {
    const std::optional<std::uint64_t> free = freeSpace(folder);
    // An unknown free space counts as no room.
    return free && *free >= bytes;
}

} // namespace exchange
