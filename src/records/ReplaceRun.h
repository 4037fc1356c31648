#pragma once

// The walk of search and replace over the open table, without its window: every record in the
// table's order is tested, the matching ones changed (after asking, when the user wants to be
// asked) inside one bulk run of the engine, and the counters kept as it goes.

#include "platform/dbase/Table.h"
#include "records/ReplaceRules.h"

#include <cstdint>
#include <functional>
#include <string>

namespace records {

struct ReplaceCounts {
    std::uint64_t processed = 0;
    std::uint64_t found = 0;
    std::uint64_t changed = 0;
};

enum class ReplaceAnswer { Yes, No, YesToAll, Cancel };

struct ReplaceHooks {
    // Asked before each change, with the record's Item field (UTF-8); empty: change without
    // asking.
    std::function<ReplaceAnswer(const std::string& item)> confirm;
    // After every record, so the window can show the counters now and then.
    std::function<void(const ReplaceCounts&)> progress;
};

// Runs over the visible records of the open, writable table. Returns false when the user
// cancelled at a question (the records changed before stay changed). An engine error ends the
// bulk run (the record being changed is left as it was) and passes on; `counts` then says how
// far the run got.
bool replaceAll(dbase::Table& table, const ReplacePlan& plan, const ReplaceHooks& hooks,
                ReplaceCounts& counts);

} // namespace records
