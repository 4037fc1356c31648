/*
 * Finds the sort tag in a table's index file. Before the table opens, it decides whether that open
 * selects the existing tag "NewIndex", builds the tag anew from the sort expression, or shows
 * record order.
 */
#include "find/SortIndex.h"

#include "model/ItemTable.h"
#include "platform/dbase/MdxFile.h"
#include "platform/text/AsciiCase.h"

#include <filesystem>

namespace find {

std::optional<std::string> indexFileTagExpression(const std::string& indexPath,
                                                  const std::string& tag) {
    std::error_code error;
    // The error_code overload means a path that cannot be checked counts as missing instead of
    // throwing.
    if (!std::filesystem::exists(indexPath, error)) {
        return std::nullopt;
    }
    try {
        for (const dbase::MdxTagInfo& info : dbase::readMdxDirectory(indexPath)) {
            if (text::equalsIgnoringAsciiCase(info.name, tag)) {
                return info.expression;
            }
        }
    } catch (const dbase::DatabaseError&) {
        // A damaged directory is no better than none: the tag is made anew.
    }
    return std::nullopt;
}

void prepareSortIndex(dbase::Table& table, const std::string& sortExpression,
                      SortIndexChoice choice) {
    if (sortExpression.empty()) {
        table.setIndexName("");
        return;
    }
    const std::optional<std::string> existing =
        choice == SortIndexChoice::Rebuild
            ? std::nullopt
            : indexFileTagExpression(table.indexPath(), SortIndexName);
    const bool reusable = existing && (choice == SortIndexChoice::KeepExisting ||
                                       text::equalsIgnoringAsciiCase(*existing, sortExpression));
    // A table another run holds is never written: it keeps the tag it has, or shows record order.
    const bool heldElsewhere =
        choice == SortIndexChoice::KeepExisting ||
        (!reusable && choice == SortIndexChoice::ReuseOrCreate && model::DBaseInUse(table.path()));
    // Traced: Rebuild reads nothing, so it always defines the tag. KeepExisting selects the tag
    // when present and record order when not. ReuseOrCreate with a differing expression selects
    // the old tag when another run holds the table, and rebuilds it otherwise.
    if (reusable || (heldElsewhere && existing)) {
        table.setIndexName(SortIndexName);
        return;
    }
    if (heldElsewhere) {
        table.setIndexName("");
        return;
    }
    table.setIndexName(SortIndexName);
    table.defineTagAtOpen(SortIndexName, sortExpression);
}

} // namespace find
