#pragma once

// What the backup and restore windows share: the hourglass while a copy runs and a copy that
// tells the user when it fails.

#include <QString>

class QWidget;

namespace exchange {

// The hourglass from construction to destruction, whichever way the step ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Copies source over destination through a temporary file (the old destination stays whole
// until the copy is complete). On failure shows `failure` (title "Error"), followed by the
// system's reason when there is one, and gives false.
bool copyOrTell(QWidget* owner, const QString& source, const QString& destination,
                const QString& failure);

} // namespace exchange
