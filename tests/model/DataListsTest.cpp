/*
 * Checks the list-file reader and writer and the DataLists holder of five named lists.
 * parseListFile turns raw bytes into entries plus a cut flag, and readListFile and writeListFile
 * do the same through a file path. DataLists builds on them. LoadAllList reads the numbered files
 * under a base path or, when the category file is missing, the program folder's default lists.
 * SaveAllLists writes all five lists and reports each failing file, and AddToList appends typed
 * text and notifies a change observer. Fault cases arm a write failure around a single save to
 * show that each file is replaced on its own.
 */
#include "model/DataLists.h"

#include "platform/fileio/FileError.h"
#include "support/FaultInjection.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using model::DataList;
using model::DataLists;
using model::ListEntries;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::Slurp;
using testsupport::Spit;

// -- the file format --------------------------------------------------------------------------

struct FormatCase {
    // Case label, used both as the generated test name and by PrintTo for failure output.
    const char* name;
    std::string bytes;
    ListEntries entries;
};

// Lets gtest print a case by its name alone instead of dumping its raw bytes and entries.
void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class ListFileFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(ListFileFormat, ReadsTheLinesTheFormatKeeps) {
    const model::ListFileContent content = model::parseListFile(GetParam().bytes);
    EXPECT_EQ(content.entries, GetParam().entries);
    // None of these inputs reaches the line bound, so the cut flag must stay clear even where a
    // long line was shortened.
    EXPECT_FALSE(content.cut);
}

// 300 characters whose first 255 are 'a', so a cut at 255 keeps only the 'a's, and any 'b' in the
// result would show the cut fell in the wrong place.
const std::string Long300 = std::string(255, 'a') + std::string(45, 'b');

// CR LF, a lone LF and a lone CR each end a line. A line of only spaces is skipped, but a tab-only
// line and spaces around text are kept as read. Duplicates differing only in case both stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListFileFormat,
    testing::Values(
        FormatCase{"EmptyFile", "", {}},
        FormatCase{
            "BlankLinesAndSpacesSkipped", "Sony\r\n\r\n   \r\nZenith\r\n", {"Sony", "Zenith"}},
        FormatCase{"SpacesKeptAsRead", "  Sony \r\nZenith  \r\n", {"  Sony ", "Zenith  "}},
        FormatCase{"DuplicatesKept", "Sony\r\nSony\r\nsony\r\n", {"Sony", "Sony", "sony"}},
        FormatCase{
            "LongLineCutTheRestSkipped", Long300 + "\r\nNext\r\n", {std::string(255, 'a'), "Next"}},
        FormatCase{"CtrlZEndsTheFile", "Sony\r\nZen\x1aith\r\nAfter\r\n", {"Sony", "Zen"}},
        FormatCase{"LastLineWithoutEnd", "Sony\r\nZenith", {"Sony", "Zenith"}},
        FormatCase{"LoneLineFeedsAndReturns", "Sony\nZenith\rAkai\r\n", {"Sony", "Zenith", "Akai"}},
        FormatCase{"ControlBytesKept", std::string("A\0B\tC\r\n", 7), {std::string("A\0B\tC", 5)}},
        FormatCase{"TabOnlyIsNoBlankLine", "\t\r\n", {"\t"}}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(ListFileBounds, LinesBeyondTheBoundAreIgnoredAndNoted) {
    std::string bytes;
    // Writes MaxListFileLines + 1 lines numbered from 0, so the last kept entry is number
    // MaxListFileLines - 1 and the one extra line sets cut.
    for (std::size_t i = 0; i <= model::MaxListFileLines; ++i)
        bytes += "Entry " + std::to_string(i) + "\r\n";
    const model::ListFileContent content = model::parseListFile(bytes);
    ASSERT_EQ(content.entries.size(), model::MaxListFileLines);
    EXPECT_EQ(content.entries.back(), "Entry " + std::to_string(model::MaxListFileLines - 1));
    EXPECT_TRUE(content.cut);
}

TEST(ListFileBounds, ExactlyTheBoundIsWhole) {
    std::string bytes;
    // Exactly MaxListFileLines lines, one fewer than the previous test, must not count as cut.
    for (std::size_t i = 0; i < model::MaxListFileLines; ++i)
        bytes += "x\r\n";
    EXPECT_FALSE(model::parseListFile(bytes).cut);
}

TEST(ListFileBounds, HostileFilesReadSafely) {
    testsupport::TempFolder temp("pnhold-list-bounds");
    const std::string path = temp.file("MASTER.001");

    // The 100000-character line is shortened to 255 and the line after it is still read.
    Spit(path, "Sony\r\n" + std::string(100000, 'z') + "\r\nZenith\r\n");
    EXPECT_THAT(model::readListFile(path).entries,
                ElementsAre("Sony", std::string(255, 'z'), "Zenith"));

    // Ten megabytes without a line end: one line, cut.
    Spit(path, std::string(10 * 1024 * 1024, 'q'));
    const model::ListFileContent oneLine = model::readListFile(path);
    EXPECT_THAT(oneLine.entries, ElementsAre(std::string(255, 'q')));
    // A single shortened line, however long, is expected not to set cut.
    EXPECT_FALSE(oneLine.cut);

    // More bytes than any list needs: read up to the bound only.
    Spit(path, std::string(model::MaxListFileBytes + 10, '\n'));
    // Only newlines, and more bytes than MaxListFileBytes, so this is expected to be reported as
    // cut.
    EXPECT_TRUE(model::readListFile(path).cut);
}

TEST(ListFileAccess, WritesEveryEntryAsHeldWithCrLf) {
    testsupport::TempFolder temp("pnhold-list-write");
    const std::string path = temp.file("MASTER.001");
    model::writeListFile(path, {"  Sony", "Zenith ", "Sony"});
    // Each entry is followed by CR LF, with leading and trailing spaces written unchanged and the
    // duplicate kept.
    EXPECT_EQ(Slurp(path), "  Sony\r\nZenith \r\nSony\r\n");
    EXPECT_THAT(model::readListFile(path).entries, ElementsAre("  Sony", "Zenith ", "Sony"));
    model::writeListFile(path, {});
    // An empty list writes an empty file, replacing the old contents.
    EXPECT_EQ(Slurp(path), "");
}

TEST(ListFileAccess, AbsentFileIsAnEmptyListOthersAreErrorsNamingTheFile) {
    testsupport::TempFolder temp("pnhold-list-read");
    // A file that does not exist reads as an empty list without an error.
    EXPECT_TRUE(model::readListFile(temp.file("MASTER.001")).entries.empty());

    const std::string folder = temp.file("MASTER.002");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string fifo = temp.file("MASTER.003");
    // Under POSIX a FIFO with no writer blocks a plain open for reading, so this case expects the
    // reader to raise FileError rather than hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {folder, fifo}) {
        try {
            model::readListFile(path);
            ADD_FAILURE() << path << " was read as a list";
        } catch (const fileio::FileError& error) {
            // The message must carry the path in double quotes.
            EXPECT_THAT(error.what(), HasSubstr("\"" + path + "\""));
        }
    }
}

// -- the five lists ---------------------------------------------------------------------------

class DataListsFiles : public testing::Test {
protected:
    // Path prefix of the list files. Each list lives at this prefix plus a three-digit extension,
    // and ".004" is the category file.
    std::string base() const { return temp_.file("data/HOME"); }
    // Folder holding the default .LST lists, used when the category file is missing.
    std::string program() const { return temp_.file("program"); }
    // Both folders must exist before a test writes into them; ASSERT stops the test if either
    // cannot be made.
    void SetUp() override {
        ASSERT_EQ(::mkdir(temp_.file("data").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(program().c_str(), 0700), 0);
    }

    testsupport::TempFolder temp_{"pnhold-data-lists"};
    // A fresh, empty holder for each test.
    DataLists lists_;
};

TEST_F(DataListsFiles, CategoryFileAloneLoadsCategoryAndLeavesTheRestEmpty) {
    Spit(program() + "/BRAND.LST", "Default brand\r\n");
    Spit(base() + ".004", "Kitchen\r\nGarden\r\n");
    // BRAND.LST is present in the program folder, but because ".004" exists the defaults are not
    // used, so Brand stays empty.
    EXPECT_TRUE(lists_.LoadAllList(base(), program()).errors.empty());
    EXPECT_THAT(lists_.entries(DataList::Category), ElementsAre("Kitchen", "Garden"));
    for (DataList list :
         {DataList::Brand, DataList::Location, DataList::PurchasedFrom, DataList::Owner})
        EXPECT_TRUE(lists_.entries(list).empty());
}

// Without ".004" the defaults fill every list, and the entry in ".001" is not expected to appear.
TEST_F(DataListsFiles, WithoutCategoryFileTheDefaultsAreLoadedEvenIfOthersExist) {
    Spit(base() + ".001", "Own brand\r\n");
    const std::vector<std::pair<const char*, DataList>> defaults = {
        {"BRAND.LST", DataList::Brand},
        {"LOCATION.LST", DataList::Location},
        {"BOUGHT.LST", DataList::PurchasedFrom},
        {"CATEGORY.LST", DataList::Category},
        {"OWNER.LST", DataList::Owner}};
    for (const auto& [file, list] : defaults)
        Spit(program() + "/" + file, std::string("From ") + file + "\r\n");
    lists_.LoadAllList(base(), program());
    for (const auto& [file, list] : defaults)
        EXPECT_THAT(lists_.entries(list), ElementsAre(std::string("From ") + file));
}

TEST_F(DataListsFiles, DefaultsWithoutFilesEmptyEveryList) {
    // Every list is filled first, so the test shows the defaults empty them rather than leave them
    // untouched.
    for (DataList list : model::AllDataLists)
        lists_.replace(list, {"old"});
    EXPECT_TRUE(lists_.LoadDefaultList(program()).errors.empty());
    for (DataList list : model::AllDataLists)
        EXPECT_TRUE(lists_.entries(list).empty());
}

TEST_F(DataListsFiles, SavedListsLoadBackAsTheyWere) {
    lists_.replace(DataList::Brand, {"  Sony", "Zenith"});
    lists_.replace(DataList::Owner, {"Me"});
    EXPECT_TRUE(lists_.SaveAllLists(base()).errors.empty());
    // Category is empty, yet its file is still written, empty. Its presence is what makes the next
    // load read the numbered files instead of the defaults.
    EXPECT_EQ(Slurp(base() + ".004"), "");
    DataLists loaded;
    loaded.LoadAllList(base(), program());
    // content() compares all five lists at once.
    EXPECT_EQ(loaded.content(), lists_.content());
}

TEST_F(DataListsFiles, CutFileIsNamedInTheReport) {
    Spit(base() + ".004", "");
    // The MaxListFileLines + 1 blank lines count toward the bound, so "lost" lies past it:
    // Location ends up empty and the file is named as cut. ".004" is written empty so that the
    // numbered files are the ones loaded.
    Spit(base() + ".002", std::string(model::MaxListFileLines + 1, '\n') + "lost\r\n");
    const model::ListFileReport report = lists_.LoadAllList(base(), program());
    EXPECT_THAT(report.cutFiles, ElementsAre(base() + ".002"));
    EXPECT_TRUE(lists_.entries(DataList::Location).empty());
}

// A list file that cannot be written keeps its old contents, is named with the reason, and the
// other lists are written all the same.
class DataListsWriteFault : public DataListsFiles,
                            public testing::WithParamInterface<testsupport::FaultCase> {};

TEST_P(DataListsWriteFault, OldFileStaysWholeAndTheOthersAreWritten) {
    // Location's file holds an old entry that must survive the failed save.
    Spit(base() + ".002", "Old location\r\n");
    for (DataList list : model::AllDataLists)
        lists_.replace(list, {"New"});
    model::ListFileReport report;
    {
        // The fault is active only inside this block, so the reads below see the real files.
        const fileio::ScopedFault armed(GetParam().plan);
        report = lists_.SaveAllLists(base());
    }
    // Only the faulted file reports, so there is exactly one error.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_THAT(report.errors[0], HasSubstr("\"" + base() + ".002\""));
    EXPECT_THAT(report.errors[0], HasSubstr(GetParam().reason()));
    EXPECT_EQ(Slurp(base() + ".002"), "Old location\r\n");
    for (const char* other : {".001", ".003", ".004", ".005"})
        EXPECT_EQ(Slurp(base() + other), "New\r\n") << other;
    // Only the five list files remain in the folder, so a failed write leaves no extra file
    // behind.
    EXPECT_THAT(testsupport::FileNamesIn(temp_.file("data")),
                ElementsAre("HOME.001", "HOME.002", "HOME.003", "HOME.004", "HOME.005"));
}

// Each plan makes a different step of writing HOME.002 fail; FaultName gives each instance its
// test name.
INSTANTIATE_TEST_SUITE_P(Faults, DataListsWriteFault,
                         testing::Values(testsupport::shortWriteOn("HOME.002"),
                                         testsupport::failedSyncOn("HOME.002"),
                                         testsupport::failedRenameOn("HOME.002"),
                                         testsupport::fullDiskOn("HOME.002")),
                         testsupport::FaultName());

// -- adding an entry --------------------------------------------------------------------------

struct AddCase {
    const char* name;
    ListEntries before;
    std::string typed;
    ListEntries after;
};

void PrintTo(const AddCase& c, std::ostream* out) {
    *out << c.name;
}

class AddToList : public testing::TestWithParam<AddCase> {};

TEST_P(AddToList, AppendsOnlyTextsNotYetListedExactly) {
    DataLists lists;
    std::vector<DataList> changes;
    lists.replace(DataList::Brand, GetParam().before);
    // Set after replace, so only AddToList's notices are counted.
    lists.setChangeObserver([&](DataList list) { changes.push_back(list); });
    const bool added = lists.AddToList(DataList::Brand, GetParam().typed);
    EXPECT_EQ(lists.entries(DataList::Brand), GetParam().after);
    // The return value is true exactly when the list changed.
    EXPECT_EQ(added, GetParam().after != GetParam().before);
    // One notice per real addition, and none when nothing was added.
    EXPECT_EQ(changes.size(), added ? 1u : 0u);
}

// Matching is exact and case-sensitive. Typed text is trimmed before comparing, but stored entries
// are not, so "Sony " does not match. Text of only spaces adds nothing, and new text goes to the
// end.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddToList,
    testing::Values(AddCase{"SameTextAddsNothing", {"Sony"}, "Sony", {"Sony"}},
                    AddCase{"OtherCaseIsAdded", {"Sony"}, "sony", {"Sony", "sony"}},
                    AddCase{"TypedSpacesAreTrimmed", {"Sony"}, "  Sony  ", {"Sony"}},
                    AddCase{"EntryWithSpaceDoesNotMatch", {"Sony "}, "Sony", {"Sony ", "Sony"}},
                    AddCase{"OnlySpacesAddNothing", {}, "   ", {}},
                    AddCase{
                        "NewTextGoesLast", {"Zenith", "Akai"}, "Bose", {"Zenith", "Akai", "Bose"}}),
    [](const testing::TestParamInfo<AddCase>& info) { return info.param.name; });

} // namespace
