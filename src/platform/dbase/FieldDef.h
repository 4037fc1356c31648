#pragma once

#include <string>

namespace dbase {

// A field's type letter as its descriptor stores it. The engine writes the first five; the
// others come from tables of other programs and are read only.
enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Date = 'D',
    Logical = 'L',
    Memo = 'M', // text in the memo file beside the table
    Integer = 'I',
    AutoIncrement = '+',
    Currency = 'Y',  // 64-bit integer of ten-thousandths
    Binary = 'B',    // a double in Visual FoxPro tables, binary memo data elsewhere
    Double = 'O',    // level 7
    DateTime = 'T',  // Julian day and milliseconds
    Timestamp = '@', // level 7
    Varchar = 'V',   // Visual FoxPro: text of a length given by the field
    Varbinary = 'Q', // Visual FoxPro: bytes of a length given by the field
    General = 'G',   // OLE objects: never text
    Picture = 'P',   // pictures: never text
    NullFlags = '0', // Visual FoxPro's hidden field of null and length bits
};

struct FieldDef {
    std::string name; // at most 10 characters; stored upper case is not required
    FieldType type = FieldType::Character;
    int length = 0;
    int decimals = 0;
};

// A field as it lies in a record: offset counts the deletion flag as byte 0. Visual FoxPro
// keeps two marks of a field in the bits of its hidden null-flags field: whether the value is
// null, and (varying fields) whether it is shorter than the field, its length then in the
// field's last byte.
struct FieldLayout {
    FieldDef def;
    int offset = 0;
    int nullBit = -1;   // none when negative
    int lengthBit = -1; // none when negative
};

} // namespace dbase
