/*
 * Builds the foreign tables the engine's tests read, as named fixtures grouped by concern, and
 * turns any one of them into files on disk. Each group function assembles its table bytes with
 * tableBytes and, for memo cases, a memo file from the memo builders. It pairs those bytes with
 * the values the engine must report, the single warning expected, and what dbfread makes of them.
 * allFixtures concatenates the five groups in a fixed order, and every call builds fresh strings,
 * so callers may change the copies they get. writeFixture writes the memo and .CPG files first,
 * then the table, and returns the table's path for a test to open.
 */
#pragma once

// Small tables of other programs, one per case and grouped by concern, each with the values the
// engine must read from it. The engine's tests read them through the table; the tool's tests
// compare their dumps with what dbfread reads from the same bytes.

#include "ForeignTableBytes.h"

#include <fstream>
#include <string>
#include <vector>

namespace foreign {

// The fixtures below fill this with C++20 designated initializers, which must name members in
// declaration order, so reordering these members breaks every fixture that sets more than one of
// them.
struct Fixture {
    std::string name{}; // the table's base name
    // The whole table file, header, descriptors, records and the final 0x1A, as tableBytes returns
    // it.
    std::string dbf{};
    std::string memoExtension{}; // ".DBT" or ".FPT"; "" when no memo file lies beside the table
    // The memo file's bytes, written only when memoExtension is not empty.
    std::string memo{};
    std::string cpg{}; // the text of a .CPG file beside the table; "" for none
    // Per live record, per field: the value in UTF-8 as RecordView::utf8Text gives it.
    std::vector<std::vector<std::string>> values{};
    std::string warning{}; // a part of the one warning the table gives; "" when it gives none
    // dbfread's reading of the same bytes: the encoding it must be given (it reads no .CPG
    // file), the fields it reads otherwise ("*" when it refuses the table), and why.
    std::string dbfreadEncoding{};
    // Field names whose dbfread reading differs from values, or the single entry "*" when dbfread
    // refuses the whole table.
    std::vector<std::string> dbfreadDiffers{};
    std::string dbfreadReason{};
};

// Writes the fixture's files into the folder; gives the table's path.
inline std::string writeFixture(const Fixture& fixture, const std::string& folder) {
    // The stream is a temporary opened binary and truncating, so bytes go out unchanged and a
    // reused folder keeps no tail from a longer earlier file; the path is returned for the caller.
    auto write = [&](const std::string& extension, const std::string& bytes) {
        const std::string path = folder + "/" + fixture.name + extension;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    };
    // NODBT and NOFPT leave memoExtension empty, so their tables point at memo blocks while no
    // memo file exists, which is the case they test.
    if (!fixture.memoExtension.empty()) {
        write(fixture.memoExtension, fixture.memo);
    }
    // An empty cpg means no .CPG file at all, never an empty one.
    if (!fixture.cpg.empty()) {
        write(".CPG", fixture.cpg);
    }
    // The table is written last and its path returned, always with the upper-case ".DBF"
    // extension.
    return write(".DBF", fixture.dbf);
}

// NUL padding and overflow asterisks.
inline std::vector<Fixture> paddingFixtures() {
    // The fields sit at offsets 1, 9, 15 and 23 after the deletion flag, so each record below is 8
    // + 6 + 8 + 8 = 30 bytes.
    const std::vector<Field> fields = {
        {"NAME", 'C', 8}, {"QTY", 'N', 6}, {"PRICE", 'F', 8, 2}, {"BOUGHT", 'D', 8}};
    // Eight NULs fill a whole NAME, PRICE or BOUGHT field; substr(4) and substr(2) give the 4 and
    // 6 NULs that finish "Lamp" and fill QTY.
    const std::string nuls(8, '\0');
    // ASTERISK holds a NAME padded with NULs and all-asterisk QTY and PRICE overflows, which must
    // read as blank. NULNUM mixes NULs and spaces inside numbers: "\0\0\0 12" must still read as
    // 12. The std::string(ptr, length) form is needed there, since a plain literal would end at
    // its first NUL.
    return {
        {.name = "ASTERISK",
         .dbf =
             tableBytes({.fields = fields,
                         .records = {"Lamp" + nuls.substr(4) + "******" + "   -1.50" + "20240229",
                                     nuls + "    12" + "********" + "        "}}),
         .values = {{"Lamp", "", "-1.50", "20240229"}, {"", "12", "", ""}}},
        {.name = "NULNUM",
         .dbf = tableBytes({.fields = fields,
                            .records = {"Desk    " + nuls.substr(2) + nuls + nuls,
                                        "Pen     " + std::string("\0\0\0 12", 6) +
                                            std::string("\0\0\0 0.25", 8) + "20231231"}}),
         .values = {{"Desk", "", "", ""}, {"Pen", "12", "0.25", "20231231"}},
         .dbfreadDiffers = {"*"},
         .dbfreadReason = "dbfread takes numbers and dates padded with NULs for errors"},
    };
}

// Wide character fields and the ways a field table ends.
inline std::vector<Fixture> layoutFixtures() {
    // 28 runs of ten digits give 280 characters. leftAligned pads them with 20 spaces to the
    // field's 300, and the expected value drops those spaces.
    std::string longText;
    for (int i = 0; i < 28; ++i) {
        longText += "0123456789";
    }
    // A 6-wide NAME and a 3-wide QTY shared by three fixtures, so only the end of the field table
    // differs between them.
    const std::vector<Field> fields = {{"NAME", 'C', 6}, {"QTY", 'N', 3}};
    // rightAligned("4", 3) yields "  4", the same layout as the literal "  7".
    const std::vector<std::string> records = {"Lamp  " + rightAligned("4", 3),
                                              "Desk  " + std::string("  7")};
    const std::vector<std::vector<std::string>> values = {{"Lamp", "4"}, {"Desk", "7"}};
    // WIDE needs a length above 255, which tableBytes splits into a low byte and a high byte kept
    // in the decimal byte. LFEND ends the field table with "\n" and NOEND with nothing, so records
    // follow the last descriptor directly. BACKLINK adds 263 zero bytes that the header length
    // counts, so records must be found by header length, not by the terminator.
    return {
        {.name = "WIDE",
         .dbf = tableBytes({.fields = {{"NOTE", 'C', 300}, {"QTY", 'N', 3}},
                            .records = {leftAligned(longText, 300) + "  1"}}),
         .values = {{longText, "1"}}},
        {.name = "LFEND",
         .dbf = tableBytes({.fields = fields, .records = records, .terminator = "\n"}),
         .values = values},
        {.name = "NOEND",
         .dbf = tableBytes({.fields = fields, .records = records, .terminator = ""}),
         .values = values,
         .dbfreadDiffers = {"*"},
         .dbfreadReason = "dbfread reads on for a terminator and takes the first record for a "
                          "field descriptor"},
        {.name = "BACKLINK",
         .dbf = tableBytes({.version = 0x30,
                            .languageDriver = 0x03,
                            .fields = fields,
                            .records = records,
                            .afterTerminator = 263}),
         .values = values},
    };
}

// The binary types of Visual FoxPro and level 7, with their edge values.
inline std::vector<Fixture> typeFixtures() {
    return {
        {.name = "FOXTYPES",
         .dbf =
             tableBytes({.version = 0x30,
                         .languageDriver = 0x03,
                         .fields = {{"NAME", 'C', 5},
                                    {"COUNT", 'I', 4},
                                    {"PRICE", 'Y', 8},
                                    {"WEIGHT", 'B', 8},
                                    {"SEEN", 'T', 8},
                                    {"OK", 'L', 1}},
                         .records = {"Alpha" + littleEndian(0x8000'0000u, 4) +
                                         littleEndian(static_cast<std::uint64_t>(-123'456'789), 8) +
                                         littleEndian(std::bit_cast<std::uint64_t>(-0.5), 8) +
                                         julianDateTime(1, 1, 1, 0) + "T",
                                     "Beta " + littleEndian(0x7FFF'FFFFu, 4) +
                                         littleEndian(0x7FFF'FFFF'FFFF'FFFFull, 8) +
                                         littleEndian(std::bit_cast<std::uint64_t>(1e20), 8) +
                                         julianDateTime(9999, 12, 31, 86'399'999) + "F",
                                     "Gamma" + littleEndian(0, 4) + littleEndian(5, 8) +
                                         littleEndian(std::bit_cast<std::uint64_t>(0.1), 8) +
                                         std::string(8, '\0') + " "}}),
         .values = {{"Alpha", "-2147483648", "-12345.6789", "-0.5", "0001-01-01 00:00:00", "T"},
                    {"Beta", "2147483647", "922337203685477.5807", "100000000000000000000",
                     "9999-12-31 23:59:59.999", "F"},
                    {"Gamma", "0", "0.0005", "0.1", "", ""}}},
        {.name = "FOXNULL",
         .dbf = tableBytes({.version = 0x32,
                            .languageDriver = 0x03,
                            .fields = {{"NAME", 'C', 5, 0, 0x02},
                                       {"QTY", 'N', 3, 0, 0x02},
                                       {"NOTE", 'V', 10},
                                       {"_NullFlags", '0', 1}},
                            .records = {"Pen  " + std::string("  7") +
                                            leftAligned("short", 9, '\0') + "\x05" + "\x04",
                                        "Ghost" + std::string("   ") + "0123456789" + "\x03"}}),
         .values = {{"Pen", "7", "short"}, {"", "", "0123456789"}},
         .dbfreadDiffers = {"NAME", "NOTE"},
         .dbfreadReason = "dbfread reads no null flags and no length byte of a short varchar"},
        {.name = "FOXBIN",
         .dbf =
             tableBytes({.version = 0x32,
                         .languageDriver = 0x03,
                         .fields = {{"CODE", 'Q', 4}, {"_NullFlags", '0', 1}},
                         .records = {std::string("\xDE\x01\0\x02", 4) + "\x01",
                                     std::string("\xDE\xAD\xBE\xEF", 4) + std::string(1, '\0')}}),
         .values = {{"DE01"}, {"DEADBEEF"}},
         .dbfreadDiffers = {"*"},
         .dbfreadReason = "dbfread knows no varbinary fields"},
        {.name = "LEVEL7",
         .dbf = tableBytes(
             {.version = 0x04,
              .languageDriver = 0x57,
              .fields = {{"ITEM_NAME_LONG", 'C', 5},
                         {"COUNT", 'I', 4},
                         {"SERIAL", '+', 4},
                         {"AMOUNT", 'O', 8},
                         {"STAMP", '@', 8},
                         {"DAY", 'D', 8}},
              .records = {"One  " + level7Integer(-5) + level7Integer(1) + level7Double(-2.5) +
                              level7Timestamp(2024, 2, 29, 49'530'000) + "20240229",
                          "Two  " + level7Integer(2'147'483'647) + level7Integer(2) +
                              level7Double(1234.5) + std::string(8, '\0') + "        "}}),
         .values = {{"One", "-5", "1", "-2.5", "2024-02-29 13:45:30", "20240229"},
                    {"Two", "2147483647", "2", "1234.5", "", ""}},
         .dbfreadDiffers = {"*"},
         .dbfreadReason = "dbfread reads level 7 descriptors as 32-byte ones"},
    };
}

// Memo files of each kind: a text, none, an empty one, one past the file's end, a missing file.
inline std::vector<Fixture> memoFixtures() {
    // dBase memo fields hold the block number as 10 ASCII digits, FoxPro ones as a 4-byte
    // little-endian integer.
    const std::vector<Field> dbaseFields = {{"NAME", 'C', 6}, {"NOTES", 'M', 10}};
    const std::vector<Field> foxFields = {{"NAME", 'C', 6}, {"NOTES", 'M', 4}};
    // The table's code page is Windows-1251, and so is its memo text.
    const std::string lamp =
        "\xCB\xE0\xEC\xEF\xE0\x2C\x20\xEB\xE0\xF2\xF3\xED\xFC\r\nworks, \"mostly\"";
    // Chair's memo exists but is empty, and it must read the same as Desk's absent one.
    const std::vector<std::vector<std::string>> values = {
        {"Lamp", "Лампа, латунь\r\nworks, \"mostly\""}, {"Desk", ""}, {"Chair", ""}};
    // Bed refers to a block past the end of the file and must read as empty, alongside a warning.
    const std::vector<std::vector<std::string>> valuesPastEnd = {
        values[0], values[1], values[2], {"Bed", ""}};
    // With the memo file missing, every memo reads as empty, Lamp's included.
    const std::vector<std::vector<std::string>> noMemos = {
        {"Lamp", ""}, {"Desk", ""}, {"Chair", ""}, {"Bed", ""}};
    // Lamp has a text, Desk none, Chair an empty one, Bed (when there) one past the end.
    auto dbaseRecords = [](const MemoBytes& memo, bool pastEnd) {
        // blocks[0] is Lamp's text and blocks[1] the empty memo; with 512-byte blocks and block 0
        // the header, Lamp's number is written as nine spaces and "1".
        std::vector<std::string> records = {
            "Lamp  " + rightAligned(std::to_string(memo.blocks[0]), 10),
            "Desk  " + std::string(10, ' '),
            "Chair " + rightAligned(std::to_string(memo.blocks[1]), 10)};
        if (pastEnd) {
            // Block 99 lies far past every dBase file built here, which has at most three blocks,
            // and the expected warnings name that number.
            records.push_back("Bed   " + rightAligned("99", 10));
        }
        return records;
    };
    auto foxRecords = [](const MemoBytes& memo, bool pastEnd) {
        // A zero block number is how Desk says it has no memo.
        std::vector<std::string> records = {"Lamp  " + littleEndian(memo.blocks[0], 4),
                                            "Desk  " + littleEndian(0, 4),
                                            "Chair " + littleEndian(memo.blocks[1], 4)};
        if (pastEnd) {
            // 5000 blocks of 64 bytes put Bed's memo about 320 KB in, past an FPT of only a few
            // hundred bytes.
            records.push_back("Bed   " + littleEndian(5000, 4));
        }
        return records;
    };
    // Language driver 0xC9 gives these tables the same code page as the lamp text, so the memo is
    // decoded as the values expect.
    auto dbase = [&](std::uint8_t version, const MemoBytes& memo, bool pastEnd) {
        return tableBytes({.version = version,
                           .languageDriver = 0xC9,
                           .fields = dbaseFields,
                           .records = dbaseRecords(memo, pastEnd)});
    };
    auto fox = [&](const MemoBytes& memo, bool pastEnd) {
        return tableBytes({.version = 0x30,
                           .languageDriver = 0xC9,
                           .fields = foxFields,
                           .records = foxRecords(memo, pastEnd)});
    };
    // Lamp's text plus its 0x1A 0x1A end fit one block, so Lamp starts at block 1 and the empty
    // memo at block 2.
    const MemoBytes three = dbaseIIIMemo({lamp, ""});
    const MemoBytes four = dbaseIVMemo({lamp, ""}, 512);
    // The same texts with 1024-byte blocks, so the reader must take the block size from the memo
    // header; dbfread's fixed 512 misplaces the memo.
    const MemoBytes fourWide = dbaseIVMemo({lamp, ""}, 1024);
    // The 512-byte header fills blocks 0 to 7 at 64 bytes each. Lamp's 8-byte prefix and 30-byte
    // text then fit block 8, putting the empty text at block 9.
    const MemoBytes foxPro = foxProMemo({{1, lamp}, {1, ""}}, 64);
    const std::string refusesPastEnd = "dbfread fails on a memo block past the end of the file";
    // NODBT uses the same table bytes as MEMO3 and NOFPT the same as PASTFPT, minus the memo file.
    // In OBJECTS the picture and object land at blocks 8 and 9 by the same arithmetic as above,
    // and both read as empty text.
    return {
        {.name = "MEMO3",
         .dbf = dbase(0x83, three, true),
         .memoExtension = ".DBT",
         .memo = three.file,
         .values = valuesPastEnd,
         .warning = "block 99 lies beyond the end of the file"},
        {.name = "MEMO4",
         .dbf = dbase(0x8B, four, false),
         .memoExtension = ".DBT",
         .memo = four.file,
         .values = values},
        {.name = "MEMO4K",
         .dbf = dbase(0x8B, fourWide, false),
         .memoExtension = ".DBT",
         .memo = fourWide.file,
         .values = values,
         .dbfreadDiffers = {"NOTES"},
         .dbfreadReason = "dbfread takes every dBase IV memo block for 512 bytes"},
        {.name = "PAST4",
         .dbf = dbase(0x8B, four, true),
         .memoExtension = ".DBT",
         .memo = four.file,
         .values = valuesPastEnd,
         .warning = "block 99 lies beyond the end of the file",
         .dbfreadDiffers = {"*"},
         .dbfreadReason = refusesPastEnd},
        {.name = "MEMOFPT",
         .dbf = fox(foxPro, false),
         .memoExtension = ".FPT",
         .memo = foxPro.file,
         .values = values},
        {.name = "PASTFPT",
         .dbf = fox(foxPro, true),
         .memoExtension = ".FPT",
         .memo = foxPro.file,
         .values = valuesPastEnd,
         .warning = "block 5000 lies beyond the end of the file",
         .dbfreadDiffers = {"*"},
         .dbfreadReason = refusesPastEnd},
        {.name = "NODBT",
         .dbf = dbase(0x83, three, true),
         .values = noMemos,
         .warning = "(NODBT.DBT) is missing"},
        {.name = "NOFPT",
         .dbf = fox(foxPro, true),
         .values = noMemos,
         .warning = "(NOFPT.FPT) is missing"},
        {.name = "OBJECTS",
         .dbf = tableBytes({.version = 0x30,
                            .languageDriver = 0x03,
                            .fields = {{"PHOTO", 'P', 4}, {"SHEET", 'G', 4}},
                            .records = {littleEndian(8, 4) + littleEndian(9, 4)}}),
         .memoExtension = ".FPT",
         .memo = foxProMemo({{0, "\x89PNG"}, {2, "OLE object"}}, 64).file,
         .values = {{"", ""}},
         .dbfreadDiffers = {"PHOTO", "SHEET"},
         .dbfreadReason = "dbfread hands out pictures and objects as their bytes"},
    };
}

// Code pages, by language driver and by .CPG file, each with a few letters outside ASCII.
inline std::vector<Fixture> codePageFixtures() {
    // One table per code page: the driver byte, the name's stored bytes, and the UTF-8 the engine
    // must produce.
    struct Case {
        const char* name;
        std::uint8_t driver;
        std::string stored;
        std::string utf8;
    };
    // Where a letter follows a hex escape, it is written as an escape too (\x64) or put in a
    // separate literal ("e"), since a following hex digit would otherwise join the escape.
    const Case cases[] = {
        {"CP1250", 0xC8, "\xA3\xF3\x64\x9F", "Łódź"},
        {"CP1251", 0xC9, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
        {"CP1252", 0x03, "Caf\xE9 \x80", "Café €"},
        {"CP1253", 0xCB, "\xC1\xE8\xDE\xED\xE1", "Αθήνα"},
        {"CP1254", 0xCA, "I\xFE\xFDk", "Işık"},
        {"CP437", 0x01,
         "Gr\x94\xE1"
         "e",
         "Größe"},
        {"CP850", 0x02, "Se\xA4or", "Señor"},
        {"CP852", 0x64, "\x9D\xA2\x64\xAB", "Łódź"},
        {"CP866", 0x65, "\x8F\xE0\xA8\xA2\xA5\xE2", "Привет"},
        {"CP932", 0x7B, "\x93\xFA\x96\x7B", "日本"},
        {"CP936", 0x7A, "\xD6\xD0\xCE\xC4", "中文"},
        {"CP949", 0x79, "\xC7\xD1\xB1\xB9", "한국"},
        {"CP950", 0x78, "\xA5\x78\xC6\x57", "台灣"},
    };
    std::vector<Fixture> fixtures;
    for (const Case& c : cases) {
        // Field names are in the table's code page too: the Windows-1251 one is Cyrillic.
        const std::string name = c.driver == 0xC9 ? "\xC8\xCC\xDF" : "NAME";
        // Each name is padded with spaces to 12 bytes, enough for the longest stored name of 6,
        // and the expected text has no trailing spaces.
        fixtures.push_back({.name = c.name,
                            .dbf = tableBytes({.languageDriver = c.driver,
                                               .fields = {{name, 'C', 12}},
                                               .records = {leftAligned(c.stored, 12)}}),
                            .values = {{c.utf8}}});
    }
    // Added outside the loop because dbfread must be told cp1257 for it; the loop's cases leave
    // dbfreadEncoding empty.
    fixtures.push_back({.name = "CP1257",
                        .dbf = tableBytes({.languageDriver = 0xCC,
                                           .fields = {{"NAME", 'C', 12}},
                                           .records = {leftAligned("R\xEEga", 12)}}),
                        .values = {{"Rīga"}},
                        .dbfreadEncoding = "cp1257"});
    // Driver 0x00 names no code page, so only the .CPG file can give one, and its trailing CR LF
    // must not stop the engine from reading it.
    fixtures.push_back({.name = "CPG1251",
                        .dbf = tableBytes({.languageDriver = 0x00,
                                           .fields = {{"NAME", 'C', 12}},
                                           .records = {leftAligned("\xD1\xF2\xEE\xEB", 12)}}),
                        .cpg = "1251\r\n",
                        .values = {{"Стол"}},
                        .dbfreadEncoding = "cp1251"});
    // The .CPG says UTF-8 while the driver byte names another code page, and the stored bytes are
    // already UTF-8, so the .CPG file must win.
    fixtures.push_back(
        {.name = "CPGUTF8",
         .dbf = tableBytes({.languageDriver = 0x57,
                            .fields = {{"NAME", 'C', 12}},
                            .records = {leftAligned("Caf\xC3\xA9 \xE2\x82\xAC", 12)}}),
         .cpg = "UTF-8",
         .values = {{"Café €"}},
         .dbfreadEncoding = "utf-8"});
    return fixtures;
}

// Groups are appended in this order, so fixtures keep their group's order.
inline std::vector<Fixture> allFixtures() {
    std::vector<Fixture> all;
    for (auto list : {paddingFixtures(), layoutFixtures(), typeFixtures(), memoFixtures(),
                      codePageFixtures()}) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

} // namespace foreign
