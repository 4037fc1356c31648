/*
 * Checks how settings are read from and written to INI files in two modes: Global, kept in
 * PNHOLD.INI in the configuration folder, and Database, kept in a file the caller names.
 * SettingsFiles gives each test a temporary home and config folder and the startup folder
 * /start/here, with helpers that read, write and look up single stored keys. The tests cover how
 * each kind of value is parsed, the exact key order of fresh files, and PNHOLD.INI as the template
 * for a database that has no file of its own. They also cover keeping the user's own lines, font
 * styles, browse mode, failed writes and unreadable input.
 */
#include "model/FileCopy.h"
#include "model/NumberText.h"
#include "model/SettingsStore.h"
#include "model/Utility.h"

#include "platform/profile/Profile.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;
using model::Settings;
using model::SettingsContext;
using model::SettingsMode;

namespace {

using testsupport::Slurp;
using testsupport::Spit;

// Each test in a folder of its own; PNHOLD.INI lives in its "config" folder.
class SettingsFiles : public ::testing::Test {
protected:
    // startupFolder supplies the default Last Import File and Last Export File that appear in
    // fresh files.
    void SetUp() override { context_.startupFolder = "/start/here"; }
    fs::path GlobalFile() const { return dir_ / "config" / "PNHOLD.INI"; }
    std::string Db(const char* name) const { return (dir_ / name).string(); }

    void ReadDb(const std::string& file) {
        model::ReadSettings(settings_, context_, file, SettingsMode::Database);
    }
    void WriteDb(const std::string& file) {
        model::WriteSettings(settings_, context_, file, SettingsMode::Database);
    }
    std::string StoredDb(const std::string& file, const char* section, const char* key) const {
        // Reads one key back from the stored file; "<absent>" tells a missing key apart from an
        // empty value.
        return profile::ProfileDocument::Load(file).Read(section, key, "<absent>", 249);
    }

    testsupport::TempFolder temp_{
        "pnhold-settings",
        testsupport::TempFolderOptions().homeIn("home").configIn("config").createConfig()};
    fs::path dir_{temp_.path()};
    Settings settings_;
    SettingsContext context_;
};

// One stored text, the mode, section and key it sits under, and an accessor that turns the read
// result into text for comparison.
struct StoredValueCase {
    const char* name;
    SettingsMode mode;
    const char* section;
    const char* key;
    std::string stored;
    std::function<std::string(const Settings&)> value;
    std::string expected;
};

class StoredValue : public SettingsFiles, public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(StoredValue, ReadsByTheFormOfItsKey) {
    const StoredValueCase& c = GetParam();
    // Global mode reads PNHOLD.INI in the config folder, and database mode reads HOUSE.INI in the
    // test folder.
    const fs::path file = c.mode == SettingsMode::Global ? GlobalFile() : dir_ / "HOUSE.INI";
    // The file holds only the one key, so every other setting keeps its default.
    Spit(file, std::string("[") + c.section + "]\n" + c.key + "=" + c.stored + "\n");
    model::ReadSettings(settings_, context_, file.string(), c.mode);
    EXPECT_EQ(c.value(settings_), c.expected);
}

std::string ShowTips(const Settings& s) {
    return model::YesNoText(s.showTips);
}
std::string Width(const Settings& s) {
    return std::to_string(s.mainWindowWidth);
}
std::string ItemName(const Settings& s) {
    return s.fieldNames[0];
}
std::string PrimarySort(const Settings& s) {
    return std::to_string(s.sortLevels[0]);
}
std::string Company(const Settings& s) {
    return s.insuranceCompany;
}
std::string FieldEditing(const Settings& s) {
    return model::YesNoText(s.fieldEditing);
}

const auto G = SettingsMode::Global;
const auto D = SettingsMode::Database;

// A flag is Yes only for the word yes in any case, with quotes removed, so Y, True and 1 read as
// No. A number takes its leading digits after blanks and a sign, $ starts hex, and out-of-range
// values clamp, so 99999999999 gives 2147483647 and $FFFFFFFF gives -1. Section and key names
// match without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValue,
    ::testing::Values(
        StoredValueCase{"YesLower", G, "Misc", "Show Tips", "yes", ShowTips, "Yes"},
        StoredValueCase{"YesUpper", G, "Misc", "Show Tips", "YES", ShowTips, "Yes"},
        StoredValueCase{"QuotedYes", G, "Misc", "Show Tips", "\"Yes\"", ShowTips, "Yes"},
        StoredValueCase{"Y", G, "Misc", "Show Tips", "Y", ShowTips, "No"},
        StoredValueCase{"True", G, "Misc", "Show Tips", "True", ShowTips, "No"},
        StoredValueCase{"One", G, "Misc", "Show Tips", "1", ShowTips, "No"},
        StoredValueCase{"EmptyFlag", G, "misc", "show tips", "", ShowTips, "No"},
        StoredValueCase{"DigitsThenLetters", G, "Misc", "Main Window Width", "800abc", Width,
                        "800"},
        StoredValueCase{"LettersOnly", G, "Misc", "Main Window Width", "abc", Width, "0"},
        StoredValueCase{"SignedWithBlanks", G, "Misc", "Main Window Width", " -12x", Width, "-12"},
        StoredValueCase{"Plus", G, "Misc", "Main Window Width", "+7", Width, "7"},
        StoredValueCase{"SignAlone", G, "Misc", "Main Window Width", "-", Width, "0"},
        StoredValueCase{"Hex", G, "Misc", "Main Window Width", "$1F", Width, "31"},
        StoredValueCase{"HexAllBits", G, "Misc", "Main Window Width", "$FFFFFFFF", Width, "-1"},
        StoredValueCase{"HexWithoutDigits", G, "Misc", "Main Window Width", "$G", Width, "0"},
        StoredValueCase{"TooLargeClamps", G, "Misc", "Main Window Width", "99999999999", Width,
                        "2147483647"},
        StoredValueCase{"Smallest", G, "Misc", "Main Window Width", "-2147483648", Width,
                        "-2147483648"},
        // The read length of 14 comes first: the fifteenth digit is never seen.
        StoredValueCase{"ReadLengthBeforeNumber", G, "Misc", "Main Window Width",
                        "0000000000000042", Width, "0"},
        StoredValueCase{"FieldNameCutTo20", D, "Field Names", "Item",
                        "123456789012345678901234567890", ItemName, "12345678901234567890"},
        StoredValueCase{"FieldNameKeyIgnoresCase", D, "FIELD NAMES", "ITEM", "Thing", ItemName,
                        "Thing"},
        StoredValueCase{"NegativeSortKept", D, "Sort Order", "Primary Sort", "-3", PrimarySort,
                        "-3"},
        StoredValueCase{"CompanyCutTo40", D, "Reports", "Insurance Company", std::string(60, 'c'),
                        Company, std::string(40, 'c')},
        StoredValueCase{"FieldEditingYes", D, "Grid Options", "Field Editing", "Yes", FieldEditing,
                        "Yes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFiles, FreshGlobalFileListsMiscInOrder) {
    // The global read ignores its file argument; the write then creates PNHOLD.INI with the Misc
    // keys in this fixed order.
    model::ReadSettings(settings_, context_, "ignored", SettingsMode::Global);
    settings_.lastFiles[0] = "/db/A.DBF";
    model::WriteSettings(settings_, context_, "ignored", SettingsMode::Global);
    EXPECT_EQ(Slurp(GlobalFile()), "[Misc]\n"
                                   "Button Bar=1\n"
                                   "Main Window Left=0\n"
                                   "Main Window Top=0\n"
                                   "Main Window Width=640\n"
                                   "Main Window Height=480\n"
                                   "Last Import File=/start/here\n"
                                   "Last Export File=/start/here\n"
                                   "Last Database=\n"
                                   "Last File 1=/db/A.DBF\n"
                                   "Last File 2=\n"
                                   "Last File 3=\n"
                                   "Last File 4=\n"
                                   "Last File 5=\n"
                                   "Show Tips=Yes\n"
                                   "Window Size=640\n"
                                   "Date Format=1\n"
                                   "Date Leading Zeros=No\n"
                                   "Currency Format=1\n"
                                   "Numeric Format=1\n");
    // The name passed in as "ignored" is never created in the test folder.
    EXPECT_FALSE(fs::exists(dir_ / "ignored"));
}

TEST_F(SettingsFiles, GlobalFolderIsCreatedWhenMissing) {
    const fs::path config = dir_ / "new" / "config";
    // XDG_CONFIG_HOME points two levels below folders that do not exist, so the write must create
    // them.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    model::WriteSettings(settings_, context_, "", SettingsMode::Global);
    EXPECT_TRUE(fs::is_regular_file(config / "PNHOLD.INI"));
}

TEST_F(SettingsFiles, RecentDatabasesKeepTheirPlacesThroughARoundTrip) {
    // The empty third slot must stay in place rather than close the gap, and the negative left
    // position must read back unchanged.
    settings_.lastFiles = {"/a.DBF", "/b.DBF", "", "/d.DBF", "/e.DBF"};
    settings_.lastDatabase = "/a.DBF";
    settings_.showTips = false;
    settings_.mainWindowLeft = -8;
    model::WriteSettings(settings_, context_, "", SettingsMode::Global);
    Settings read;
    model::ReadSettings(read, context_, "", SettingsMode::Global);
    EXPECT_EQ(read.lastFiles, settings_.lastFiles);
    EXPECT_EQ(read.lastDatabase, "/a.DBF");
    EXPECT_FALSE(read.showTips);
    EXPECT_EQ(read.mainWindowLeft, -8);
}

// The order of a new database file, spelled out key by key.
std::string ExpectedFreshDatabaseFile() {
    // The text is built section by section: six per-field sections with one key per item field in
    // ItemFields order, then the fixed sections. The per-field defaults are the display name, Yes,
    // width 15 and position n.
    std::string text;
    auto fieldSection = [&](const char* section, const std::function<std::string(int)>& value) {
        // A blank line goes before every section except the first.
        text += std::string(text.empty() ? "" : "\n") + "[" + section + "]\n";
        for (int n = 1; n <= model::ItemFieldCount; ++n)
            text += std::string(model::ItemFields[n - 1].tableName) + "=" + value(n) + "\n";
    };
    fieldSection("Field Names", [](int n) { return model::ItemFields[n - 1].displayName; });
    fieldSection("Display Fields", [](int) { return "Yes"; });
    fieldSection("Field Width", [](int) { return "15"; });
    fieldSection("Field Order", [](int n) { return std::to_string(n); });
    fieldSection("Export Fields", [](int) { return "Yes"; });
    fieldSection("Export Order", [](int n) { return std::to_string(n); });
    text += "\n[Export]\nFirst Row=Yes\nFile Type=1\n"
            "\n[Import]\nSkip First=Yes\nFile Type=1\n"
            "\n[Sort Order]\nPrimary Sort=12\nSecondary Sort=0\nThird Level Sort=0\n"
            "Fourth Level Sort=0\n";
    // The five window color sections share the same keys and values.
    for (const char* set : {"Main Window Color", "Edit Window Color", "Search Window Color",
                            "Report Window Color", "Configure Window Color"})
        text += std::string("\n[") + set +
                "]\nMain Background=12632256\nMajor Title=0\nMinor Title=0\n"
                "Edit Background=16777215\nEdit Text=0\nCombo Background=16777215\n"
                "Combo Text=0\nList Box Background=16777215\nList Box Text=0\n"
                "Radio Background=12632256\nRadio Text=0\nCheck Background=12632256\n"
                "Check Text=0\n";
    text += "\n[Grid Title]\nShow Titles=Yes\nBackground Color=8553090\nAlignment=2\n"
            "\n[Grid Title Font]\nColor=0\nFont Name=Arial\nSize=12\nBold=No\nItalic=No\n"
            "Underline=No\nStrikeout=No\n"
            "\n[Grid Font]\nColor=0\nFont Name=Arial\nSize=10\nBold=No\nItalic=No\n"
            "Underline=No\nStrikeout=No\n"
            "\n[Grid Options]\nCell Color=12632256\nColumn Lines=Yes\nRow Lines=Yes\n"
            "Row Indicator=Yes\nField Editing=No\n"
            "\n[Edit Font]\nFont Name=Arial\nBold=No\nItalic=No\n"
            "\n[Label Font]\nFont Name=Arial\nBold=No\nItalic=No\n"
            "\n[Button Font]\nFont Name=Arial\nBold=No\nItalic=No\n"
            "\n[Reports]\nLast Report=0\nDefault Printer=Yes\nPrinter Index=0\n"
            "Print Insurance Company=No\nPrint Policy Number=No\nPrint Statement=No\n"
            "Insurance Company=\nPolicy Number=\nYour Name=\n"
            "Report Viewing Window Left=0\nReport Viewing Window Top=0\n"
            "Report Viewing Window Width=640\nReport Viewing Window Height=480\n";
    return text;
}

TEST_F(SettingsFiles, FreshDatabaseFileListsEverySectionInOrder) {
    // HOUSE.INI does not exist yet, so the read gives defaults and the write creates the whole
    // file in order.
    ReadDb(Db("HOUSE.INI"));
    WriteDb(Db("HOUSE.INI"));
    EXPECT_EQ(Slurp(Db("HOUSE.INI")), ExpectedFreshDatabaseFile());
}

TEST_F(SettingsFiles, DatabaseWithoutItsOwnFileTakesPnholdIniAsTemplate) {
    Spit(GlobalFile(), "[Misc]\nButton Bar=2\n[Field Names]\nItem=Thing\nOwner=Whose\n");
    ReadDb(Db("NEW.INI"));
    EXPECT_EQ(settings_.fieldNames[0], "Thing");
    EXPECT_EQ(settings_.fieldNames[16], "Whose");
    // Fields the template lacks keep their defaults, such as Brand and a Primary Sort of 12.
    EXPECT_EQ(settings_.fieldNames[1], "Brand");
    EXPECT_EQ(settings_.sortLevels[0], 12);
    EXPECT_EQ(settings_.buttonBar, 1) << "a database read never touches the global part";

    WriteDb(Db("NEW.INI"));
    EXPECT_EQ(StoredDb(Db("NEW.INI"), "Field Names", "Item"), "Thing");
    // The new file gets every key, not just those from the template, while PNHOLD.INI keeps its
    // text.
    EXPECT_EQ(StoredDb(Db("NEW.INI"), "Reports", "Report Viewing Window Height"), "480");
    EXPECT_EQ(Slurp(GlobalFile()),
              "[Misc]\nButton Bar=2\n[Field Names]\nItem=Thing\nOwner=Whose\n");

    // With a file of its own, the template is not consulted.
    Spit(Db("OWN.INI"), "[Sort Order]\nPrimary Sort=3\n");
    ReadDb(Db("OWN.INI"));
    // OWN.INI has no Field Names, so Item comes from the defaults rather than the template's
    // Thing.
    EXPECT_EQ(settings_.fieldNames[0], "Item");
    EXPECT_EQ(settings_.sortLevels[0], 3);
}

TEST_F(SettingsFiles, NewDatabaseOverwritesAStaleFileOfItsName) {
    Spit(Db("NEW.INI"), "[Sort Order]\nPrimary Sort=7\n");
    ReadDb("PNHOLD.INI"); // a new database starts from the template
    EXPECT_EQ(settings_.sortLevels[0], 12);
    // The write replaces the stale Primary Sort of 7 with the 12 just read.
    WriteDb(Db("NEW.INI"));
    EXPECT_EQ(StoredDb(Db("NEW.INI"), "Sort Order", "Primary Sort"), "12");
}

TEST_F(SettingsFiles, WritingUpdatesInPlaceAndKeepsTheUsersLines) {
    // CRLF line ends, comments and an unknown section must all survive; known keys are updated
    // where they stand and missing ones are added after them.
    Spit(Db("HOUSE.INI"), "; my notes\r\n[Reports]\r\nLast Report=4\r\n; keep me\r\n"
                          "[Private]\r\nmine=1\r\n");
    ReadDb(Db("HOUSE.INI"));
    settings_.lastReport = -1;
    WriteDb(Db("HOUSE.INI"));
    const std::string text = Slurp(Db("HOUSE.INI"));
    EXPECT_TRUE(
        text.starts_with("; my notes\r\n[Reports]\r\nLast Report=-1\r\nDefault Printer=Yes"))
        << text;
    // The keys added to Reports end before the user's comment, which stays directly ahead of the
    // Private section.
    EXPECT_NE(text.find("Report Viewing Window Height=480\r\n; keep me\r\n[Private]\r\nmine=1\r\n"),
              std::string::npos)
        << text;

    Settings read;
    model::ReadSettings(read, context_, Db("HOUSE.INI"), SettingsMode::Database);
    EXPECT_EQ(read.lastReport, -1);
}

TEST_F(SettingsFiles, FontsTakeExactlyTheStoredStyles) {
    Spit(Db("A.INI"), "[Grid Font]\nBold=Yes\nSize=14\nColor=255\nFont Name=Courier New\n"
                      "[Edit Font]\nFont Name=Times\nItalic=yes\n");
    Spit(Db("B.INI"), "[Grid Font]\nBold=No\n");
    // These are set before reading, to show which values a font read replaces.
    settings_.editFont.pointSize = 9;
    settings_.editFont.underline = true;
    ReadDb(Db("A.INI"));
    EXPECT_TRUE(settings_.gridFont.bold);
    EXPECT_EQ(settings_.gridFont.pointSize, 14);
    EXPECT_EQ(settings_.gridFont.color, 255);
    EXPECT_EQ(settings_.gridFont.faceName, "Courier New");
    EXPECT_EQ(settings_.editFont.faceName, "Times");
    EXPECT_TRUE(settings_.editFont.italic);
    // An underline not stored in the file reads back false, so a read sets all the styles the file
    // can hold.
    EXPECT_FALSE(settings_.editFont.underline);
    // The stored sections have no Size key for the edit font, so its point size is not taken from
    // the file.
    EXPECT_EQ(settings_.editFont.pointSize, 9) << "a control font keeps its own size";

    WriteDb(Db("A.INI"));
    ReadDb(Db("B.INI"));
    // B stores only Bold=No, which must clear the bold read from A.
    EXPECT_FALSE(settings_.gridFont.bold);
    // A style changed on the font itself is what the file gets.
    settings_.gridFont.italic = true;
    WriteDb(Db("B.INI"));
    // B gets the italic changed in memory along with its own bold, and A keeps Yes, so writing one
    // database leaves the other's file alone.
    EXPECT_EQ(StoredDb(Db("B.INI"), "Grid Font", "Bold"), "No");
    EXPECT_EQ(StoredDb(Db("B.INI"), "Grid Font", "Italic"), "Yes");
    EXPECT_EQ(StoredDb(Db("A.INI"), "Grid Font", "Bold"), "Yes");
}

TEST_F(SettingsFiles, BrowseModeNeverEditsInPlaceNorChangesTheStoredValue) {
    Spit(Db("A.INI"), "[Grid Options]\nField Editing=Yes\n");
    Spit(Db("B.INI"), "[Grid Options]\nField Editing=No\n");
    Spit(Db("C.INI"), "[Grid Options]\nField Editing=Yes\n");

    // Start-up reads the first database before browse mode is decided.
    ReadDb(Db("A.INI"));
    EXPECT_TRUE(settings_.fieldEditing);
    // Browse mode turns field editing off for as long as it lasts.
    model::StartBrowseMode(settings_, context_);
    EXPECT_FALSE(settings_.fieldEditing);

    WriteDb(Db("A.INI"));
    ReadDb(Db("B.INI"));
    // Later reads keep editing off but record each file's stored value in savedFieldEditing, and
    // the checks below show the writes store that saved value, so all three files keep what they
    // had.
    EXPECT_FALSE(settings_.fieldEditing);
    EXPECT_FALSE(context_.savedFieldEditing);
    WriteDb(Db("B.INI"));
    ReadDb(Db("C.INI"));
    EXPECT_FALSE(settings_.fieldEditing);
    EXPECT_TRUE(context_.savedFieldEditing);
    WriteDb(Db("C.INI"));

    EXPECT_EQ(StoredDb(Db("A.INI"), "Grid Options", "Field Editing"), "Yes");
    EXPECT_EQ(StoredDb(Db("B.INI"), "Grid Options", "Field Editing"), "No");
    EXPECT_EQ(StoredDb(Db("C.INI"), "Grid Options", "Field Editing"), "Yes");
}

TEST_F(SettingsFiles, WriteFailureNamesTheFileAndLeavesItAlone) {
    Spit(Db("LOCKED.INI"), "[Sort Order]\nPrimary Sort=3\n");
    // The file is made read-only for everyone; the error must quote the path in double quotes and
    // end with the reason.
    chmod(Db("LOCKED.INI").c_str(), 0444);
    settings_.sortLevels[0] = 5;
    try {
        WriteDb(Db("LOCKED.INI"));
        FAIL() << "a read-only settings file was reported as written";
    } catch (const profile::ProfileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot write \"" + Db("LOCKED.INI") + "\": Permission denied.");
    }
    EXPECT_EQ(Slurp(Db("LOCKED.INI")), "[Sort Order]\nPrimary Sort=3\n");
    // A file inside a folder that does not exist also throws.
    EXPECT_THROW(WriteDb((dir_ / "missing" / "X.INI").string()), profile::ProfileError);
}

TEST_F(SettingsFiles, UnreadableFilesGiveDefaults) {
    // A directory named like a settings file cannot be read, so the read resets sortLevels[0] to
    // its default, replacing the 9 set before it.
    fs::create_directory(Db("FOLDER.INI"));
    settings_.sortLevels[0] = 9;
    ReadDb(Db("FOLDER.INI"));
    EXPECT_EQ(settings_.sortLevels[0], 12);
    // sizeof minus one keeps the embedded zero bytes and drops only the terminator; the damaged
    // header hides Button Bar=3, so defaults stay.
    const char damaged[] = "\0\xff[Misc\0]\nButton Bar=3\n";
    Spit(GlobalFile(), std::string(damaged, sizeof damaged - 1));
    model::ReadSettings(settings_, context_, "", SettingsMode::Global);
    EXPECT_EQ(settings_.buttonBar, 1);
    // lastImportFile falls back to the startup folder.
    EXPECT_EQ(settings_.lastImportFile, "/start/here");
}

} // namespace
