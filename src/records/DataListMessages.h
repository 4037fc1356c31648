#pragma once

#include "model/DataLists.h"

class QWidget;

namespace records {

// Tells the user what a load or save of the data lists met: every file that could not be read
// or written (title "Error"), then every file read only up to the bound (title "Notice"), each
// kind in one message. Nothing is shown when all went well.
void showListReport(QWidget* owner, const model::ListFileReport& report);

} // namespace records
