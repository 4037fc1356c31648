/*
 * Prints a readable summary of one table opened read-only. It shows the header values from the
 * engine's TableInfo, a numbered line per field (name, type letter, length, decimals), then each
 * index tag with its key type, key length and expression. Everything is gathered in a string
 * stream and written to standard output in one piece. The engine's warnings then go to standard
 * error.
 */
#include "Commands.h"
#include "TableAccess.h"
#include "platform/text/Cp1252.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace pnhold_dbf {
namespace {

std::string hexByte(unsigned value) {
    char text[8];
    // Masking to the low eight bits keeps the text at four characters, e.g. 0x1F3 prints as 0xF3.
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

std::string dateText(const dbase::Date& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// A field name in a column ten characters wide; level 7 names may be longer and overrun it.
std::string paddedName(std::string name) {
    // Counts UTF-8 characters rather than bytes by skipping continuation bytes (10xxxxxx), so a
    // two-byte "É" counts as one and the column still lines up.
    std::size_t characters = 0;
    for (const char c : name)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters < 10)
        name.append(10 - characters, ' ');
    return name;
}

} // namespace

int runInfo(const Invocation& inv) {
    dbase::Table table;
    openTable(table, inv.table(), Access::ReadOnly);
    const dbase::TableInfo info = table.info();
    std::ostringstream out;
    out << "Table:             " << table.path() << '\n'
        << "Version byte:      " << hexByte(info.version)
        << (info.readOnlyFormat ? " (read only: a format the engine does not write)" : "") << '\n'
        << "Last update:       " << dateText(info.lastUpdate) << '\n'
        << "Header length:     " << info.headerLength << '\n'
        << "Record length:     " << info.recordLength << '\n'
        << "Header count:      " << info.headerRecordCount << '\n'
        << "Records:           " << info.physicalRecords << '\n'
        << "Deleted:           " << info.deletedRecords << '\n'
        << "Live:              " << table.recordCount() << '\n'
        << "Language driver:   " << hexByte(info.languageDriver) << '\n'
        << "Code page:         " << info.codePage << '\n'
        << "Memo file:         " << (info.memoFile.empty() ? "none" : info.memoFile) << '\n'
        << "Byte 28 (index):   " << (info.productionIndexFlag ? 1 : 0) << '\n';
    // The note line appears only when the engine left a repair note.
    if (!info.repairNote.empty())
        out << "Note:              " << info.repairNote << '\n';
    out << "Fields:            " << table.fieldCount() << '\n';
    int number = 1;
    for (const auto& f : table.fields()) {
        char head[24];
        std::snprintf(head, sizeof head, "  %2d  ", number++);
        char tail[48];
        std::snprintf(tail, sizeof tail, "  %c  %3d  %2d\n", static_cast<char>(f.def.type),
                      f.def.length, f.def.decimals);
        out << head << paddedName(table.toUtf8(f.def.name)) << tail;
    }
    const auto tags = table.indexTags();
    out << "Tags:              " << tags.size() << '\n';
    for (const auto& tag : tags) {
        char line[64];
        // Tag names and expressions come from the engine in cp1252 and are converted to UTF-8 for
        // output.
        std::snprintf(line, sizeof line, "  %-10s  %c  %3d  ",
                      text::utf8FromCp1252(tag.name).c_str(), tag.keyType, tag.keyLength);
        out << line << text::utf8FromCp1252(tag.expression) << '\n';
    }
    std::cout << out.str() << std::flush;
    // A failed write to standard output becomes an exception, so main reports it and exits with an
    // error status instead of 0.
    if (!std::cout)
        throw std::runtime_error("cannot write the output");
    reportWarnings(table);
    return 0;
}

} // namespace pnhold_dbf
