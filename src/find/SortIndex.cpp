#include "find/SortIndex.h"

#include "model/ItemTable.h"
#include "platform/dbase/MdxFile.h"
#include "platform/text/AsciiCase.h"

#include <filesystem>

namespace find {

bool indexFileHasTag(const std::string& indexPath, const std::string& tag) {
    std::error_code error;
    if (!std::filesystem::exists(indexPath, error)) {
        return false;
    }
    try {
        for (const dbase::MdxTagInfo& info : dbase::readMdxDirectory(indexPath)) {
            if (text::equalsIgnoringAsciiCase(info.name, tag)) {
                return true;
            }
        }
    } catch (const dbase::DatabaseError&) {
        // A damaged directory is no better than none: the tag is made anew.
    }
    return false;
}

void prepareSortIndex(dbase::Table& table, const std::string& sortExpression,
                      SortIndexChoice choice) {
    if (sortExpression.empty()) {
        table.setIndexName("");
        return;
    }
    if (choice != SortIndexChoice::Rebuild && indexFileHasTag(table.indexPath(), SortIndexName)) {
        table.setIndexName(SortIndexName);
        return;
    }
    if (choice == SortIndexChoice::KeepExisting ||
        (choice == SortIndexChoice::ReuseOrCreate && model::DBaseInUse(table.path()))) {
        table.setIndexName("");
        return;
    }
    table.setIndexName(SortIndexName);
    table.defineTagAtOpen(SortIndexName, sortExpression);
}

} // namespace find
