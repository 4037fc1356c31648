#pragma once

#include "platform/fileio/FileError.h"

#include <string>

namespace reports {

// Thrown by the report definition files and by the decoding of a record that is too short.
class ReportFileError : public fileio::FileError {
public:
    enum class Reason {
        CannotOpen,  // the file is missing or could not be opened
        InputOutput, // a read, write, sync, truncate or rename failed, or no such record
    };
    ReportFileError(Reason reason, const std::string& message)
        : fileio::FileError(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

} // namespace reports
