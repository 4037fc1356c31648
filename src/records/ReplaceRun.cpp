/*
 * Walks the open table once, from first to last record, testing each record against a ReplacePlan
 * and writing the replacement into matches. holds and write dispatch on which alternative the
 * plan's variant carries. agreed consults the optional confirm hook and tracks the "Yes to all"
 * and cancel flags that the loop shares. replaceAll runs the walk in the table's bulk mode and
 * passes the counters to the progress hook after every record. On an exception it cancels the open
 * edit, ends bulk mode and rethrows.
 */
#include "records/ReplaceRun.h"

#include "model/ItemSchema.h"
#include "platform/text/AsciiCase.h"

#include <type_traits>

namespace records {
namespace {

// Texts compare as whole values in capitals (a to z only); a blank number reads 0, a blank date
// matches no date the user can type.
bool holds(const dbase::RecordView& record, int field, const dbase::Condition::Value& sought) {
    return std::visit(
        [&](const auto& value) {
            using Kind = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Kind, std::string>)
                return text::equalsIgnoringAsciiCase(record.text(field), value);
            else if constexpr (std::is_same_v<Kind, double>)
                return record.number(field).value_or(0.0) == value;
            else
                return record.date(field) == value;
        },
        sought);
}

void write(dbase::Table& table, int field, const dbase::Condition::Value& replacement) {
    std::visit(
        [&](const auto& value) {
            using Kind = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Kind, std::string>)
                table.setFieldText(field, value);
            else if constexpr (std::is_same_v<Kind, double>)
                table.setFieldNumber(field, value);
            else
                table.setFieldDate(field, value);
        },
        replacement);
}

// Whether the record is to change; `asking` is cleared by "Yes to all".
bool agreed(const ReplaceHooks& hooks, const std::string& item, bool& asking, bool& cancelled) {
    // Without a confirm hook, or once "Yes to all" has cleared asking, every match is changed
    // without a question.
    if (!asking || !hooks.confirm)
        return true;
    switch (hooks.confirm(item)) {
    case ReplaceAnswer::Yes:
        return true;
    case ReplaceAnswer::YesToAll:
        asking = false;
        return true;
    case ReplaceAnswer::No:
        return false;
    case ReplaceAnswer::Cancel:
        break;
    }
    // Cancel, and any answer the switch does not list, leaves this record unchanged and stops the
    // walk.
    cancelled = true;
    return false;
}

} // namespace

bool replaceAll(dbase::Table& table, const ReplacePlan& plan, const ReplaceHooks& hooks,
                ReplaceCounts& counts) {
    const int itemField = table.fieldIndex(model::ItemFields[0].tableName);
    // Questions are asked only when a confirm hook was given.
    bool asking = static_cast<bool>(hooks.confirm);
    bool cancelled = false;
    table.beginBulk();
    try {
        for (table.first(); !table.eof() && !cancelled; table.next()) {
            if (plan.matchable && holds(table.current(), plan.field, plan.sought)) {
                // The Item text is read only while questions are still asked. If the table lacks
                // the Item field, the question shows an empty string.
                const std::string item =
                    itemField >= 0 && asking ? table.current().utf8Text(itemField) : std::string();
                if (agreed(hooks, item, asking, cancelled)) {
                    table.edit();
                    write(table, plan.field, plan.replacement);
                    table.post();
                    ++counts.changed;
                }
                // The record where the user cancels counts as neither found nor processed.
                // Example: cancelling at the third match, on the seventh record, leaves processed
                // at 6 and found at 2.
                counts.found += cancelled ? 0 : 1;
            }
            counts.processed += cancelled ? 0 : 1;
            if (hooks.progress)
                hooks.progress(counts);
        }
        table.endBulk();
    } catch (...) {
        // Drops an edit left open when a setField call or post threw, so the failing record keeps
        // its old value.
        table.cancel();
        try {
            table.endBulk();
        } catch (...) {
            // The failure that stopped the run is the one to report.
        }
        // The original exception propagates, and counts still hold the totals reached before it.
        throw;
    }
    return !cancelled;
}

} // namespace records
