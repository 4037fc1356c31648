#pragma once

// The free space of a file system, through a seam so that tests can make a destination small.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace exchange {

// The bytes an ordinary user may still write on the file system that holds the folder; nothing
// when it cannot be asked (the folder does not exist, say).
std::optional<std::uint64_t> freeSpace(const QString& folder);

// Tests install a handler that answers instead; an empty one restores the real question.
using FreeSpaceHandler = std::function<std::optional<std::uint64_t>(const QString& folder)>;
void setFreeSpaceHandler(FreeSpaceHandler handler);

// Whether the destination's file system can take a whole copy of the source beside the file it
// replaces: the copy is complete before it takes the destination's name, so the old file's room
// is not counted. No room when the free space cannot be asked.
bool EnoughRoom(const QString& source, const QString& destination);
// The same for a number of bytes written into the folder.
bool EnoughRoomFor(std::uint64_t bytes, const QString& folder);

} // namespace exchange
