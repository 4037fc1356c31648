// The header of a table as the programs of thirty years wrote it: dBase III and IV, the FoxPro
// family, Visual FoxPro and level 7, each with its own descriptor layout and field types.
#include "platform/dbase/ByteOrder.h"
#include "platform/dbase/DatabaseError.h"
#include "platform/dbase/DbfHeader.h"
#include "platform/dbase/FileIo.h"
#include "platform/text/Cp1252.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace dbase {

namespace {

constexpr char AlternativeFieldTableEnd = 0x0A;
constexpr std::uint8_t NullableFlag = 0x02; // Visual FoxPro's field flags

struct Version {
    bool writable = false;
    TableDialect dialect = TableDialect::Dbase;
    std::size_t headerSize = FileHeaderSize; // where the first descriptor begins
    std::size_t descriptorSize = DescriptorSize;
    std::size_t nameSize = 11;
    std::size_t typeAt = 11;
    std::size_t lengthAt = 16; // the decimal count follows
    int flagsAt = -1;          // none when negative
};

std::optional<Version> versionOf(std::uint8_t byte) {
    switch (byte) {
    case 0x03: // dBase III and IV without memo
    case 0x83: // dBase III PLUS with memo
    case 0x8B: // dBase IV with memo
        return Version{.writable = true};
    case 0x02: // FoxBASE
    case 0xF5: // FoxPro 2 with memo
    case 0xFB: // FoxBASE with memo
        return Version{};
    case 0x30: // Visual FoxPro
    case 0x31: // with an auto-increment field
    case 0x32: // with varchar or varbinary fields
        return Version{.dialect = TableDialect::VisualFoxPro, .flagsAt = 18};
    case 0x04: // level 7 without memo
    case 0x8C: // level 7 with memo
        return Version{.dialect = TableDialect::Level7,
                       .headerSize = 68,
                       .descriptorSize = 48,
                       .nameSize = 32,
                       .typeAt = 32,
                       .lengthAt = 33};
    default:
        return std::nullopt;
    }
}

[[noreturn]] void damaged(const std::string& path, const std::string& fault) {
    throw DatabaseError("Damaged table " + path + ": " + fault);
}

std::string hexByte(unsigned byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte & 0xFFu);
    return text;
}

// A type letter for a message: the character when it shows, else its code.
std::string typeText(unsigned char code) {
    if (code < 0x20 || code == 0x7F) {
        return "code " + std::to_string(code);
    }
    // Appended rather than written as "'" + text + "'": GCC 12 at -O3 takes that sum for an
    // overlapping copy and warns (-Wrestrict) where nothing overlaps.
    std::string shown(1, '\'');
    shown += text::utf8FromCp1252(std::string_view(reinterpret_cast<const char*>(&code), 1));
    shown += '\'';
    return shown;
}

bool knownType(unsigned char letter) {
    return letter != 0 && std::string_view("CNFDLMI+YBOT@VQGP0").find(static_cast<char>(letter)) !=
                              std::string_view::npos;
}

// Widths the decoders can rely on; anything else is a damaged descriptor.
bool plausibleField(const FieldDef& def, TableDialect dialect) {
    switch (def.type) {
    case FieldType::Numeric:
    case FieldType::Float:
        return def.length >= 1 && def.decimals < def.length;
    case FieldType::Date:
        return def.length == 8;
    case FieldType::Logical:
        return def.length == 1;
    case FieldType::Integer:
    case FieldType::AutoIncrement:
        return def.length == 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::DateTime:
    case FieldType::Timestamp:
        return def.length == 8;
    case FieldType::Binary:
        return dialect != TableDialect::VisualFoxPro || def.length == 8;
    default:
        return def.length >= 1;
    }
}

std::string descriptorName(const unsigned char* d, std::size_t size) {
    std::string name;
    for (std::size_t i = 0; i < size && d[i] != 0; ++i) {
        name.push_back(static_cast<char>(d[i]));
    }
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

struct Descriptor {
    FieldDef def;
    int highLength = 0; // the decimal byte, which wide character fields use for their length
    std::uint8_t flags = 0;
};

bool endsFieldTable(unsigned char byte) {
    return byte == FieldTableEnd || byte == AlternativeFieldTableEnd;
}

// The descriptors up to the terminator, or to the header's end when they fill it exactly.
std::vector<Descriptor> readDescriptors(std::string_view table, const Version& version,
                                        const std::string& path) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(table.data());
    std::vector<Descriptor> list;
    std::size_t at = version.headerSize;
    while (at < table.size() && !endsFieldTable(bytes[at])) {
        if (at + version.descriptorSize > table.size()) {
            damaged(path, "the field table does not fit the header");
        }
        const unsigned char* d = bytes + at;
        const unsigned char letter = d[version.typeAt];
        if (!knownType(letter)) {
            throw DatabaseError("unsupported field type " + typeText(letter) + " in " + path);
        }
        Descriptor field;
        field.def.name = descriptorName(d, version.nameSize);
        if (field.def.name.empty()) {
            damaged(path, "field " + std::to_string(list.size() + 1) + " has no name");
        }
        field.def.type = static_cast<FieldType>(letter);
        field.def.length = d[version.lengthAt];
        field.def.decimals = d[version.lengthAt + 1];
        field.flags = version.flagsAt < 0 ? 0 : d[version.flagsAt];
        list.push_back(std::move(field));
        at += version.descriptorSize;
    }
    return list;
}

int recordLengthOf(const std::vector<Descriptor>& list, bool wide) {
    int length = 1;
    for (const Descriptor& field : list) {
        length += field.def.length;
        if (wide && field.def.type == FieldType::Character) {
            length += field.def.decimals << 8;
        }
    }
    return length;
}

// Character fields past 255 bytes keep the high byte of their length in the decimal byte; only
// the record length tells that convention from stray decimals.
void settleLengths(std::vector<Descriptor>& list, int recordLength, const std::string& path) {
    const bool wide = recordLengthOf(list, true) == recordLength;
    if (!wide && recordLengthOf(list, false) != recordLength) {
        for (const Descriptor& field : list) {
            if (field.def.length == 0) {
                damaged(path,
                        "field " + text::utf8FromCp1252(field.def.name) + " has a length of 0");
            }
        }
        damaged(path, "the record length " + std::to_string(recordLength) +
                          " is not 1 plus the field lengths (" +
                          std::to_string(recordLengthOf(list, false)) + ")");
    }
    for (Descriptor& field : list) {
        if (field.def.type == FieldType::Character) {
            if (wide) {
                field.def.length += field.def.decimals << 8;
            }
            field.def.decimals = 0;
        }
    }
}

// Visual FoxPro gives each varying field a length bit and each nullable field a null bit, in
// field order, in its hidden null-flags field.
void assignFlagBits(DbfHeader& header, const std::vector<Descriptor>& list) {
    if (header.nullFlagsOffset < 0 || header.dialect != TableDialect::VisualFoxPro) {
        return;
    }
    const int bits = header.nullFlagsLength * 8;
    int next = 0;
    auto take = [&] { return next < bits ? next++ : -1; };
    std::size_t shown = 0;
    for (const Descriptor& field : list) {
        if (field.def.type == FieldType::NullFlags) {
            continue;
        }
        FieldLayout& layout = header.fields[shown++];
        if (field.def.type == FieldType::Varchar || field.def.type == FieldType::Varbinary) {
            layout.lengthBit = take();
        }
        if (field.flags & NullableFlag) {
            layout.nullBit = take();
        }
    }
}

} // namespace

DbfHeader readHeader(int fd, std::uint64_t fileSize, const std::string& path) {
    unsigned char head[FileHeaderSize];
    if (fileSize < FileHeaderSize + 1 ||
        readAt(fd, head, FileHeaderSize, 0, path) != FileHeaderSize) {
        throw DatabaseError("Not a dBase table: " + path);
    }
    const std::optional<Version> version = versionOf(head[0]);
    if (!version) {
        throw DatabaseError("Not a dBase table: " + path + " (unknown version byte " +
                            hexByte(head[0]) + ")");
    }
    DbfHeader header;
    header.version = head[0];
    header.readOnlyFormat = !version->writable;
    header.dialect = version->dialect;
    header.updateYear = head[1];
    header.updateMonth = head[2];
    header.updateDay = head[3];
    header.recordCount = bytes::le32(head + 4);
    header.headerLength = bytes::le16(head + 8);
    header.recordLength = bytes::le16(head + 10);
    header.mdxFlag = head[MdxFlagOffset] == 1;
    header.indexBehind = head[IndexBehindOffset] != 0;
    header.languageDriver = head[29];

    if (static_cast<std::size_t>(header.headerLength) <
        version->headerSize + version->descriptorSize) {
        damaged(path, "the header length " + std::to_string(header.headerLength) +
                          " is too small for one field");
    }
    if (static_cast<std::uint64_t>(header.headerLength) > fileSize) {
        damaged(path, "the header length " + std::to_string(header.headerLength) +
                          " is larger than the file");
    }
    std::string table(static_cast<std::size_t>(header.headerLength), '\0');
    if (readAt(fd, table.data(), table.size(), 0, path) != table.size()) {
        damaged(path, "the header could not be read whole");
    }
    std::vector<Descriptor> list = readDescriptors(table, *version, path);
    if (list.empty()) {
        damaged(path, "the table has no fields");
    }
    settleLengths(list, header.recordLength, path);

    int offset = 1;
    for (const Descriptor& field : list) {
        const std::string shownName = text::utf8FromCp1252(field.def.name);
        if (field.def.length == 0) {
            damaged(path, "field " + shownName + " has a length of 0");
        }
        if (!plausibleField(field.def, header.dialect)) {
            damaged(path, "field " + shownName + " has an impossible length " +
                              std::to_string(field.def.length) + "," +
                              std::to_string(field.def.decimals));
        }
        if (field.def.type == FieldType::NullFlags) {
            if (header.nullFlagsOffset < 0) {
                header.nullFlagsOffset = offset;
                header.nullFlagsLength = field.def.length;
            }
        } else {
            header.fields.push_back(FieldLayout{field.def, offset});
        }
        offset += field.def.length;
    }
    if (header.fields.empty()) {
        damaged(path, "the table has no fields");
    }
    assignFlagBits(header, list);
    return header;
}

} // namespace dbase
