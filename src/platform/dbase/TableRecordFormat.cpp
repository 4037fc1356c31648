// What a table's records need beyond their field layouts to give values: the code page of its
// text, its memo file and Visual FoxPro's null flags.
#include "platform/dbase/TableEncoding.h"
#include "platform/dbase/TableImpl.h"

namespace dbase {

namespace {

// The version bytes listed here make the .FPT memo file the first one looked for.
bool foxProFamily(std::uint8_t version) {
    return version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5 ||
           version == 0xFB || version == 0x02;
}

bool hasMemoFields(const std::vector<FieldLayout>& fields) {
    return std::any_of(fields.begin(), fields.end(),
                       [](const FieldLayout& f) { return f.def.type == FieldType::Memo; });
}

bool plainType(FieldType type) {
    return type == FieldType::Character || type == FieldType::Numeric || type == FieldType::Float ||
           type == FieldType::Date || type == FieldType::Logical;
}

} // namespace

// The decoding state is rebuilt from the header already read. Warnings and the memo file from any
// earlier call are dropped first so they do not pile up. format.memo stays null unless a memo file
// opens.
void Table::Impl::prepareRecordFormat() {
    openWarnings.clear();
    memo.reset();
    TableEncoding encoding = chooseEncoding(path, header.languageDriver);
    format = RecordFormat{header.dialect, encoding.codePage, nullptr, header.nullFlagsOffset,
                          header.nullFlagsLength};
    codePageNote = encoding.description;
    if (!encoding.warning.empty()) {
        openWarnings.push_back(encoding.warning);
    }
    // A table without memo fields never looks for a memo file, even when one lies beside it.
    if (!hasMemoFields(header.fields)) {
        return;
    }
    // Each family names its own kind first, but tables travel with the other kind too.
    const bool foxPro = foxProFamily(header.version);
    // Each lookup tries the upper-case extension, then the lower-case one, then a scan of the
    // folder.
    std::string memoPath = existingFileBeside(path, foxPro ? ".FPT" : ".DBT");
    if (memoPath.empty()) {
        memoPath = existingFileBeside(path, foxPro ? ".DBT" : ".FPT");
    }
    if (memoPath.empty()) {
        openWarnings.push_back("The memo file of " + path + " (" + baseNameOf(path) +
                               (foxPro ? ".FPT" : ".DBT") +
                               ") is missing; its memo fields read as empty.");
        return;
    }
    // The memo layout follows the file actually found, not the table's family. An .FPT file beside
    // a dBase table is read as FoxPro memos. Among .DBT files, version 0x83 selects the dBase III
    // layout and any other version selects dBase IV.
    const bool fpt = text::equalsIgnoringAsciiCase(memoPath.substr(memoPath.size() - 4), ".FPT");
    const MemoKind kind = fpt                      ? MemoKind::FoxPro
                          : header.version == 0x83 ? MemoKind::DbaseIII
                                                   : MemoKind::DbaseIV;
    // A memo file that fails to open becomes a warning, not an error. The table still opens, and
    // its memo fields give empty values because format.memo stays null.
    try {
        memo = std::make_unique<MemoFile>(memoPath, kind);
        format.memo = memo.get();
    } catch (const DatabaseError& error) {
        openWarnings.push_back(std::string(error.what()) + "; the memo fields read as empty.");
    }
}

// This is true only for dBase-dialect records in Windows-1252 with a negative null-flag offset,
// where every field is character, numeric, float, date or logical.
bool Table::Impl::plainRecords() const {
    return header.dialect == TableDialect::Dbase && format.codePage.isWindows1252() &&
           header.nullFlagsOffset < 0 &&
           std::all_of(header.fields.begin(), header.fields.end(),
                       [](const FieldLayout& f) { return plainType(f.def.type); });
}

// The memo file's fault is asked for at each call, so a fault it reports after the open shows up
// in later calls.
std::vector<std::string> Table::Impl::warnings() const {
    std::vector<std::string> list = openWarnings;
    if (memo && !memo->fault().empty()) {
        list.push_back("The memo file " + memo->path() + " is damaged: " + memo->fault() +
                       "; the memos it cannot give read as empty.");
    }
    return list;
}

} // namespace dbase
