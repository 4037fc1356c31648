#pragma once

#include "model/OpenDatabase.h"

#include <functional>

namespace model {

// Holds the open database's table for one command alone: the table is closed and opened
// exclusively, so no other program or run can open it while the command works. However the
// command ends, an error included, the table is opened shared again (and writable as before)
// through OpenDatabase::reopen, on which the viewer follows. When another program or run has the
// table open, the hold is refused: held() is false and the table is open shared again at once.
class ExclusiveUse {
public:
    enum class Access {
        ReadOnly, // the command only reads the file (a copy): the hold itself never writes it
        Writable, // the command changes the table (pack, rebuild)
    };

    ExclusiveUse(OpenDatabase& database, Access access);
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;

    bool held() const { return held_; }

    // Gives the table back now: closed, shared, `beforeOpen` (which may ready a new sort tag),
    // then opened. An index that could not be written as the table closed, or a table that
    // cannot be opened again, is the engine's error for the caller to report; the table is open
    // again by then whenever it can be.
    void release(const std::function<void()>& beforeOpen = {});
    // Gives the table back closed and shared, for a caller that opens it itself (the switch-over
    // to a restored copy).
    void releaseClosed();

private:
    void giveBack();

    OpenDatabase& database_;
    bool wasReadOnly_;
    bool held_ = false;
    bool released_ = false;
};

} // namespace model
