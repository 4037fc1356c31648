#pragma once

#include <stdexcept>
#include <string>

namespace report {

// A run that cannot reach its output: no such printer, a printer that refuses the job, a PDF
// file that cannot be written. The message is UTF-8 and is shown to the user as it stands.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace report
