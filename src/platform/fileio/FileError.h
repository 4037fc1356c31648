#pragma once

#include <stdexcept>
#include <string>

namespace fileio {

// The one kind of error in which a failed file operation reaches a window: its message is
// readable UTF-8 text that names the file and the reason, shown to the user as it stands.
// The table engine, the profile routines, the report definition file and the program's own
// file work each derive their errors from it.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace fileio
