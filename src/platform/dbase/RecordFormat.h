#pragma once

#include "platform/text/CodePage.h"

namespace dbase {

class MemoFile;

// Which family of programs wrote a table: they store the binary types differently.
enum class TableDialect : unsigned char {
    Dbase,        // dBase III and IV, and the FoxBASE and FoxPro versions before Visual FoxPro
    VisualFoxPro, // binary numbers little-endian, nullable fields, varying lengths
    Level7,       // binary numbers big-endian with the sign inverted, so that bytes sort as values
};

// What a record's bytes need, beyond the field layouts, to give their values.
struct RecordFormat {
    TableDialect dialect = TableDialect::Dbase;
    text::CodePage codePage = text::CodePage::windows1252();
    MemoFile* memo = nullptr; // none: memo fields read as empty
    int nullFlagsOffset = -1; // the hidden null-flags field; none when negative
    int nullFlagsLength = 0;
};

} // namespace dbase
