#pragma once

#include "platform/fileio/FileError.h"

#include <string>

namespace model {

// A read or write error while copying a file; the message names the file and the reason.
class InOutError : public fileio::FileError {
public:
    explicit InOutError(const std::string& message) : fileio::FileError(message) {}
};

// Copies `source` to `target` in blocks of 2,048 bytes through a temporary file beside `target`
// that is synced and renamed over it. False when the source cannot be opened or the target
// cannot be created (including an existing target that is not writable); a read or write error
// after that, a full disk included, throws InOutError and leaves any old target as it was.
bool CopyWholeFile(const std::string& source, const std::string& target);

} // namespace model
