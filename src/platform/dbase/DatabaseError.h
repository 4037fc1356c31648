#pragma once

#include <stdexcept>
#include <string>

namespace dbase {

// Every refusal of the table engine: the message is meant for the user as it stands. It is
// UTF-8 throughout: paths as the file system names them, and any table text it quotes (field
// and tag names, key expressions, values) converted from Windows-1252, so a caller shows it
// without decoding anything.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace dbase
