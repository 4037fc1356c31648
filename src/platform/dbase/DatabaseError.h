#pragma once

#include "platform/fileio/FileError.h"

#include <string>

namespace dbase {

// Every refusal of the table engine: the message is meant for the user as it stands. It is
// UTF-8 throughout: paths as the file system names them, and any table text it quotes (field
// and tag names, key expressions, values) converted from Windows-1252, so a caller shows it
// without decoding anything. It is the engine's kind of the one file error every window catches.
class DatabaseError : public fileio::FileError {
public:
    explicit DatabaseError(const std::string& message) : fileio::FileError(message) {}
};

} // namespace dbase
