#pragma once

#include <QString>

#include <exception>

namespace forms {

// The text a message box shows for any error: every message the program's layers throw is
// UTF-8 (file names included), so one decoding serves them all.
QString errorText(const std::exception& error);

} // namespace forms
