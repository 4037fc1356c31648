#include "model/ExclusiveUse.h"

#include "platform/dbase/DatabaseError.h"

#include <exception>

namespace model {

ExclusiveUse::ExclusiveUse(OpenDatabase& database, Access access)
    : database_(database), wasReadOnly_(database.MyTable.readOnly()) {
    dbase::Table& table = database_.MyTable;
    try {
        database_.close();
    } catch (...) {
        // The table is closed all the same; the command does not go ahead on a table whose
        // index could not be written.
        giveBack();
        database_.open();
        throw;
    }
    table.setExclusive(true);
    table.setReadOnly(access == Access::ReadOnly || wasReadOnly_);
    try {
        database_.open();
        held_ = true;
    } catch (const dbase::DatabaseError&) {
        giveBack();
        database_.reopen();
        released_ = true;
    }
}

ExclusiveUse::~ExclusiveUse() {
    if (released_)
        return;
    try {
        release();
    } catch (...) {
        // The error that ended the command is the one the user hears; the table stays closed
        // and the next command that needs it reports why it cannot be opened.
    }
}

void ExclusiveUse::giveBack() {
    dbase::Table& table = database_.MyTable;
    table.setExclusive(false);
    table.setReadOnly(wasReadOnly_);
}

void ExclusiveUse::release(const std::function<void()>& beforeOpen) {
    released_ = true;
    // An index that cannot be written as the table closes is reported once the table is open
    // again, so the error never leaves it closed.
    std::exception_ptr closeError;
    try {
        database_.close();
    } catch (...) {
        closeError = std::current_exception();
    }
    giveBack();
    if (beforeOpen)
        beforeOpen();
    database_.reopen();
    if (closeError)
        std::rethrow_exception(closeError);
}

void ExclusiveUse::releaseClosed() {
    released_ = true;
    try {
        database_.close();
    } catch (...) {
        // Closed all the same; the caller opens the table anew.
    }
    giveBack();
}

} // namespace model
