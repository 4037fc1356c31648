/*
 * Reads and writes the settings record through a profile document, using a table of Keys that
 * binds each section and key name to one member of a Settings record. GlobalKeys and DatabaseKeys
 * build such a table twice: once over the live record and once over a record of defaults. ReadKeys
 * walks the two tables side by side, so an absent key falls back to the default's stored text.
 * WriteSettings builds the table over a copy of the record, writes each member's stored text into
 * the loaded document, then saves it. In browse mode "Field Editing" passes through
 * SettingsContext, so the record shows No while the file keeps the saved value.
 */
#include "model/SettingsStore.h"

#include "model/NumberText.h"
#include "model/Utility.h"
#include "platform/profile/Profile.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>
#include <variant>
#include <vector>

namespace model {

namespace {

using profile::ProfileDocument;

// The default keep for text keys: the most characters a text member holds after reading.
constexpr std::size_t MaxText = 255;
// The read lengths are passed as the last argument of ProfileDocument::Read. Flags are always read
// with ShortRead; integers and texts use their key's readLength.
constexpr std::size_t ShortRead = 14;
constexpr std::size_t MediumRead = 149;
constexpr std::size_t LongRead = 249;

constexpr const char* Misc = "Misc";

// One key of a settings file, bound to the member of one settings record that holds it. The
// same table drives reading and writing, so every section and key is spelled once.
struct Key {
    const char* section;
    std::string name;
    // Points into the record the table was built over, so the table is usable only while that
    // record lives. The chosen alternative decides how the value is parsed and printed.
    std::variant<std::int32_t*, bool*, std::string*> member;
    std::size_t readLength = ShortRead;
    std::size_t keep = MaxText; // a text read is cut to this many characters
};

// Keeps keys in the order they are added. ReadKeys depends on that order, because it pairs keys
// with their defaults by position.
class KeyTable {
public:
    void integer(const char* section, std::string name, std::int32_t& member,
                 std::size_t readLength = ShortRead) {
        keys_.push_back({section, std::move(name), &member, readLength});
    }
    // Flags take the default readLength and keep, but neither is used, since ReadKeys reads every
    // flag with ShortRead.
    void flag(const char* section, std::string name, bool& member) {
        keys_.push_back({section, std::move(name), &member});
    }
    void text(const char* section, std::string name, std::string& member, std::size_t readLength,
              std::size_t keep = MaxText) {
        keys_.push_back({section, std::move(name), &member, readLength, keep});
    }
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

// Index 0 gives "Last File 1", so the stored key names count from 1.
std::string LastFileKey(std::size_t index) {
    return "Last File " + std::to_string(index + 1);
}

void GlobalKeys(KeyTable& t, Settings& s) {
    t.integer(Misc, "Button Bar", s.buttonBar);
    t.integer(Misc, "Main Window Left", s.mainWindowLeft);
    t.integer(Misc, "Main Window Top", s.mainWindowTop);
    t.integer(Misc, "Main Window Width", s.mainWindowWidth);
    t.integer(Misc, "Main Window Height", s.mainWindowHeight);
    t.text(Misc, "Last Import File", s.lastImportFile, LongRead);
    t.text(Misc, "Last Export File", s.lastExportFile, LongRead);
    t.text(Misc, "Last Database", s.lastDatabase, LongRead);
    // Adds one key per entry of lastFiles, so the table's length follows that array's size. Both
    // records in ReadGlobal have the same size, which keeps their positions aligned.
    for (std::size_t i = 0; i < s.lastFiles.size(); ++i)
        t.text(Misc, LastFileKey(i), s.lastFiles[i], LongRead);
    t.flag(Misc, "Show Tips", s.showTips);
    t.integer(Misc, "Window Size", s.windowSize);
    t.integer(Misc, "Date Format", s.dateFormat);
    t.flag(Misc, "Date Leading Zeros", s.dateLeadingZeros);
    t.integer(Misc, "Currency Format", s.currencyFormat);
    t.integer(Misc, "Numeric Format", s.numericFormat);
}

// The grid fonts store every part of the font.
void GridFontKeys(KeyTable& t, const char* section, FontSpec& font) {
    t.integer(section, "Color", font.color, MediumRead);
    t.text(section, "Font Name", font.faceName, MediumRead);
    t.integer(section, "Size", font.pointSize, MediumRead);
    t.flag(section, "Bold", font.bold);
    t.flag(section, "Italic", font.italic);
    t.flag(section, "Underline", font.underline);
    t.flag(section, "Strikeout", font.strikeout);
}

// The control fonts store only a name and two styles; each control keeps its size and colour.
void ControlFontKeys(KeyTable& t, const char* section, FontSpec& font) {
    t.text(section, "Font Name", font.faceName, MediumRead);
    t.flag(section, "Bold", font.bold);
    t.flag(section, "Italic", font.italic);
}

void ColorSetKeys(KeyTable& t, const char* section, ColorSet& set) {
    t.integer(section, "Main Background", set.mainBackground);
    t.integer(section, "Major Title", set.majorTitle);
    t.integer(section, "Minor Title", set.minorTitle);
    t.integer(section, "Edit Background", set.editBackground);
    t.integer(section, "Edit Text", set.editText);
    t.integer(section, "Combo Background", set.comboBackground);
    t.integer(section, "Combo Text", set.comboText);
    t.integer(section, "List Box Background", set.listBoxBackground);
    t.integer(section, "List Box Text", set.listBoxText);
    t.integer(section, "Radio Background", set.radioBackground);
    t.integer(section, "Radio Text", set.radioText);
    t.integer(section, "Check Background", set.checkBackground);
    t.integer(section, "Check Text", set.checkText);
}

// `fieldEditing` stands for the stored "Field Editing", which browse mode keeps apart from the
// record's own value.
void DatabaseKeys(KeyTable& t, Settings& s, bool& fieldEditing) {
    // Fills six per-field sections, each keyed by the field's table name. Field names are kept to
    // 20 characters.
    for (int i = 0; i < ItemFieldCount; ++i)
        t.text("Field Names", ItemFields[i].tableName, s.fieldNames[i], MediumRead, 20);
    for (int i = 0; i < ItemFieldCount; ++i)
        t.flag("Display Fields", ItemFields[i].tableName, s.displayFields[i]);
    for (int i = 0; i < ItemFieldCount; ++i)
        t.integer("Field Width", ItemFields[i].tableName, s.fieldWidths[i]);
    for (int i = 0; i < ItemFieldCount; ++i)
        t.integer("Field Order", ItemFields[i].tableName, s.fieldOrder[i]);
    for (int i = 0; i < ItemFieldCount; ++i)
        t.flag("Export Fields", ItemFields[i].tableName, s.exportFields[i]);
    for (int i = 0; i < ItemFieldCount; ++i)
        t.integer("Export Order", ItemFields[i].tableName, s.exportOrder[i]);

    t.flag("Export", "First Row", s.exportFirstRow);
    t.integer("Export", "File Type", s.exportFileType);
    t.flag("Import", "Skip First", s.importSkipFirst);
    t.integer("Import", "File Type", s.importFileType);
    t.integer("Sort Order", "Primary Sort", s.sortLevels[0]);
    t.integer("Sort Order", "Secondary Sort", s.sortLevels[1]);
    t.integer("Sort Order", "Third Level Sort", s.sortLevels[2]);
    t.integer("Sort Order", "Fourth Level Sort", s.sortLevels[3]);

    ColorSetKeys(t, "Main Window Color", s.colorSets[MainColorSet]);
    ColorSetKeys(t, "Edit Window Color", s.colorSets[EditColorSet]);
    ColorSetKeys(t, "Search Window Color", s.colorSets[SearchColorSet]);
    ColorSetKeys(t, "Report Window Color", s.colorSets[ReportColorSet]);
    ColorSetKeys(t, "Configure Window Color", s.colorSets[ConfigureColorSet]);

    t.flag("Grid Title", "Show Titles", s.showTitles);
    t.integer("Grid Title", "Background Color", s.titleBackgroundColor);
    t.integer("Grid Title", "Alignment", s.titleAlignment);
    GridFontKeys(t, "Grid Title Font", s.gridTitleFont);
    GridFontKeys(t, "Grid Font", s.gridFont);

    t.integer("Grid Options", "Cell Color", s.cellColor);
    t.flag("Grid Options", "Column Lines", s.columnLines);
    t.flag("Grid Options", "Row Lines", s.rowLines);
    t.flag("Grid Options", "Row Indicator", s.rowIndicator);
    // Bound to the caller's bool rather than s.fieldEditing, so WriteSettings can substitute the
    // saved value in browse mode.
    t.flag("Grid Options", "Field Editing", fieldEditing);

    ControlFontKeys(t, "Edit Font", s.editFont);
    ControlFontKeys(t, "Label Font", s.labelFont);
    ControlFontKeys(t, "Button Font", s.buttonFont);

    t.integer("Reports", "Last Report", s.lastReport);
    t.flag("Reports", "Default Printer", s.defaultPrinter);
    t.integer("Reports", "Printer Index", s.printerIndex);
    t.flag("Reports", "Print Insurance Company", s.printInsuranceCompany);
    t.flag("Reports", "Print Policy Number", s.printPolicyNumber);
    t.flag("Reports", "Print Statement", s.printStatement);
    t.text("Reports", "Insurance Company", s.insuranceCompany, LongRead, 40);
    t.text("Reports", "Policy Number", s.policyNumber, LongRead, 20);
    t.text("Reports", "Your Name", s.yourName, LongRead, 30);
    t.integer("Reports", "Report Viewing Window Left", s.reportViewLeft);
    t.integer("Reports", "Report Viewing Window Top", s.reportViewTop);
    t.integer("Reports", "Report Viewing Window Width", s.reportViewWidth);
    t.integer("Reports", "Report Viewing Window Height", s.reportViewHeight);
}

// Gives the text a member is written as, which is also used as a read fallback. Flags become "Yes"
// or "No", integers go through PlainNumberText, and texts are returned unchanged.
std::string StoredText(const Key& key) {
    return std::visit(
        [](auto* member) -> std::string {
            using T = std::remove_pointer_t<decltype(member)>;
            if constexpr (std::is_same_v<T, bool>)
                return YesNoText(*member);
            else if constexpr (std::is_same_v<T, std::int32_t>)
                return PlainNumberText(*member, 1, 0);
            else
                return *member;
        },
        key.member);
}

// Reads every key of `keys` into its member; `defaults` is the same table bound to a record of
// default values, whose texts are what an absent key reads as.
void ReadKeys(const ProfileDocument& document, const KeyTable& keys, const KeyTable& defaults) {
    // Position i names the same section and key in both tables only because both were built by the
    // same builder. Building them differently would pair a key with another key's fallback.
    for (std::size_t i = 0; i < keys.keys().size(); ++i) {
        const Key& key = keys.keys()[i];
        const std::string fallback = StoredText(defaults.keys()[i]);
        std::visit(
            [&](auto* member) {
                using T = std::remove_pointer_t<decltype(member)>;
                // Only "YES" in any letter case reads as true. "1", "True" or any other text reads
                // as false.
                if constexpr (std::is_same_v<T, bool>) {
                    *member = text::upperAscii(document.Read(key.section, key.name, fallback,
                                                             ShortRead)) == "YES";
                } else if constexpr (std::is_same_v<T, std::int32_t>) {
                    *member = LenientInteger(
                        document.Read(key.section, key.name, fallback, key.readLength));
                } else {
                    *member = profile::CutToCharacters(
                        document.Read(key.section, key.name, fallback, key.readLength), key.keep);
                }
            },
            key.member);
    }
}

// Writes every key in the table, including those equal to their default.
void WriteKeys(ProfileDocument& document, const KeyTable& keys) {
    for (const Key& key : keys.keys())
        document.Write(key.section, key.name, StoredText(key));
}

// A document that cannot be read serves as an empty one: reading settings never fails.
ProfileDocument LoadOrEmpty(const std::string& file) {
    // Only ProfileError is absorbed; any other exception still propagates to the caller.
    try {
        return profile::LoadProfileFile(file);
    } catch (const profile::ProfileError&) {
        return {};
    }
}

bool IsExistingFile(const std::string& file) {
    std::error_code error;
    // The error_code overload keeps a missing or inaccessible path from throwing; such a path
    // simply counts as not a file.
    return std::filesystem::is_regular_file(profile::ResolveProfilePath(file), error);
}

void ReadGlobal(Settings& s, const SettingsContext& context) {
    Settings defaults;
    // Because of these defaults, an absent "Last Import File" or "Last Export File" reads as the
    // startup folder rather than as empty text.
    defaults.lastImportFile = context.startupFolder;
    defaults.lastExportFile = context.startupFolder;
    KeyTable keys;
    KeyTable fallbacks;
    GlobalKeys(keys, s);
    GlobalKeys(fallbacks, defaults);
    ReadKeys(LoadOrEmpty(GlobalSettingsFile), keys, fallbacks);
}

void ReadDatabase(Settings& s, SettingsContext& context, const std::string& file) {
    Settings defaults;
    KeyTable keys;
    KeyTable fallbacks;
    DatabaseKeys(keys, s, s.fieldEditing);
    DatabaseKeys(fallbacks, defaults, defaults.fieldEditing);
    // When the database file is missing, the global file's per-database sections supply the
    // values. If neither file can be loaded, the defaults apply.
    ReadKeys(LoadOrEmpty(IsExistingFile(file) ? file : std::string(GlobalSettingsFile)), keys,
             fallbacks);
    // Control fonts never read underline or strikeout, so these members would otherwise keep
    // whatever the record held before. Clearing them makes the result independent of that earlier
    // state.
    for (FontSpec* font : {&s.editFont, &s.labelFont, &s.buttonFont})
        font->underline = font->strikeout = false;
    // The value just read becomes the saved one and the record shows No, the same split that
    // StartBrowseMode makes.
    if (context.browseMode) {
        context.savedFieldEditing = s.fieldEditing;
        s.fieldEditing = false;
    }
}

} // namespace

// Saves the record's current value before holding it at No. A later database ReadSettings
// refreshes the saved value from the file.
void StartBrowseMode(Settings& settings, SettingsContext& context) {
    context.browseMode = true;
    context.savedFieldEditing = settings.fieldEditing;
    settings.fieldEditing = false;
}

void ReadSettings(Settings& settings, SettingsContext& context, const std::string& file,
                  SettingsMode mode) {
    if (mode == SettingsMode::Global)
        ReadGlobal(settings, context);
    else
        ReadDatabase(settings, context, file);
}

void WriteSettings(const Settings& settings, const SettingsContext& context,
                   const std::string& file, SettingsMode mode) {
    // The tables bind members for reading as well; writing only reads them, from a copy.
    Settings copy = settings;
    // In database mode the target is the given file, even when reading fell back to the global
    // file.
    const std::string target = mode == SettingsMode::Global ? GlobalSettingsFile : file;
    // Loads the file's current contents and writes the table's keys over them before saving.
    ProfileDocument document = profile::LoadProfileFile(target);
    // In browse mode the record holds No, so the value kept in savedFieldEditing is written
    // instead.
    bool fieldEditing = context.browseMode ? context.savedFieldEditing : copy.fieldEditing;
    KeyTable keys;
    if (mode == SettingsMode::Global)
        GlobalKeys(keys, copy);
    else
        DatabaseKeys(keys, copy, fieldEditing);
    WriteKeys(document, keys);
    profile::SaveProfileFile(document, target);
}

// Examples: " -12ab" gives -12, while "" and "x" give 0, because no digits are read.
std::int32_t LenientInteger(const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';

    // Accumulated with a ceiling, so that any run of digits stays defined and then clamps.
    constexpr std::int64_t ceiling = std::int64_t(1) << 33;
    std::int64_t magnitude = 0;
    // After "$", hexadecimal digits are read in either letter case until the first other
    // character.
    if (pos < text.size() && text[pos] == '$') {
        for (++pos; pos < text.size(); ++pos) {
            const char c = text[pos];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0)
                break;
            magnitude = std::min(magnitude * 16 + digit, ceiling);
        }
        // Hexadecimal gives the 32 bits as written, so "$FFFFFFFF" is -1 as colour numbers use.
        const auto bits = static_cast<std::uint32_t>(std::min<std::int64_t>(magnitude, 0xFFFFFFFF));
        const auto value = static_cast<std::int32_t>(bits);
        // A minus sign negates modulo 2^32: "-$1" gives 0xFFFFFFFF, which is -1.
        return negative ? static_cast<std::int32_t>(0u - bits) : value;
    }
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        magnitude = std::min(magnitude * 10 + (text[pos] - '0'), ceiling);
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Out-of-range values clamp to the nearest end: "-3000000000" gives -2147483648.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace model
