/*
 * Exercises the report definition file through its free functions: ensureReportFile creates it,
 * writeReport appends or overwrites one record and returns its index, deleteReport removes one and
 * closes the gap, and listReportNames and readReport read it back. Every record is
 * ReportRecordSize bytes, so positions and file sizes are checked as multiples of it. The
 * ReportFolderTest fixture supplies the folder, the file's path and helpers that write raw bytes
 * or named records. Further cases cover a missing file, a directory in its place, a partial record
 * at the end and bytes that are all 0xff.
 */
#include "reports/ReportFile.h"

#include "ReportTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace reporttest;
using reports::ReportDefinition;
using reports::ReportFileError;
using reports::ReportRecordSize;
using testing::HasSubstr;

class ReportFileTest : public ReportFolderTest {};

// ---- creation -----------------------------------------------------------------------------------

TEST_F(ReportFileTest, ExistingFileIsNeverReplaced) {
    // An empty file already there is kept as it is: ensure neither fills it nor replaces it.
    writeBytes(urp(), "");
    reports::ensureReportFile(folder_);
    EXPECT_EQ(fs::file_size(urp()), 0u);
    EXPECT_TRUE(reports::listReportNames(folder_).empty());

    writeRecords({"Mine"});
    reports::ensureReportFile(folder_);
    EXPECT_THAT(reports::listReportNames(folder_), testing::ElementsAre("Mine"));
}

TEST_F(ReportFileTest, CreationFailureLeavesNoFile) {
    // The folder does not exist, so creation must throw and must not create the folder either.
    const std::string missingFolder = folder_ + "/absent";
    EXPECT_THROW(reports::ensureReportFile(missingFolder), ReportFileError);
    EXPECT_FALSE(fs::exists(missingFolder));
}

// ---- write and delete ---------------------------------------------------------------------------

TEST_F(ReportFileTest, WriteAppendsOrOverwritesOneRecord) {
    // Appends with no index return 0, 1 and 2 in turn.
    EXPECT_EQ(reports::writeReport(folder_, named("First"), std::nullopt), 0u);
    EXPECT_EQ(reports::writeReport(folder_, named("Second"), std::nullopt), 1u);
    EXPECT_EQ(reports::writeReport(folder_, named("Third"), std::nullopt), 2u);
    const std::string before = readBytes(urp());

    // Overwriting index 1 returns 1 and leaves the bytes of records 0 and 2 exactly as before.
    EXPECT_EQ(reports::writeReport(folder_, named("Changed"), 1), 1u);
    EXPECT_THAT(reports::listReportNames(folder_),
                testing::ElementsAre("First", "Changed", "Third"));
    const std::string after = readBytes(urp());
    ASSERT_EQ(after.size(), 3 * ReportRecordSize);
    EXPECT_EQ(after.substr(0, ReportRecordSize), before.substr(0, ReportRecordSize));
    EXPECT_EQ(after.substr(2 * ReportRecordSize), before.substr(2 * ReportRecordSize));
    EXPECT_EQ(reports::readReport(folder_, 1), named("Changed"));
}

TEST_F(ReportFileTest, OverwriteOfARecordThatIsGoneAppends) {
    // The file vanished since the definition was read: it becomes the first record.
    EXPECT_EQ(reports::writeReport(folder_, named("Kept"), 5), 0u);
    EXPECT_EQ(fs::file_size(urp()), ReportRecordSize);
    // The file shrank: the definition goes to the end, never past it.
    EXPECT_EQ(reports::writeReport(folder_, named("Also"), 3), 1u);
    EXPECT_THAT(reports::listReportNames(folder_), testing::ElementsAre("Kept", "Also"));
}

// The index to delete from A, B, C and the names that must remain, in order.
struct DeleteCase {
    std::size_t index;
    std::vector<std::string> left;
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << "delete " << c.index;
}

class ReportDeleteTest : public ReportFileTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(ReportDeleteTest, RemovesOneRecordAndClosesTheGap) {
    writeRecords({"A", "B", "C"});
    reports::deleteReport(folder_, GetParam().index);
    EXPECT_EQ(fs::file_size(urp()), GetParam().left.size() * ReportRecordSize);
    EXPECT_EQ(reports::listReportNames(folder_), GetParam().left);
    for (std::size_t i = 0; i < GetParam().left.size(); ++i) {
        EXPECT_EQ(reports::readReport(folder_, i), named(GetParam().left[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, ReportDeleteTest,
                         testing::Values(DeleteCase{0, {"B", "C"}}, DeleteCase{1, {"A", "C"}},
                                         DeleteCase{2, {"A", "B"}}),
                         [](const auto& info) {
                             // Names the cases Record0, Record1 and Record2.
                             return "Record" + std::to_string(info.param.index);
                         });

TEST_F(ReportFileTest, DeletingTheOnlyRecordLeavesAnEmptyFile) {
    writeRecords({"Only"});
    reports::deleteReport(folder_, 0);
    ASSERT_TRUE(fs::exists(urp()));
    EXPECT_EQ(fs::file_size(urp()), 0u);
}

TEST_F(ReportFileTest, DeleteOfAMissingRecordChangesNothing) {
    writeRecords({"A", "B"});
    const std::string before = readBytes(urp());
    // Index 2 of a two-record file is missing: the delete throws, the bytes stay, and the folder
    // holds only the file.
    EXPECT_THROW(reports::deleteReport(folder_, 2), ReportFileError);
    EXPECT_EQ(readBytes(urp()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

// ---- damaged and missing files ------------------------------------------------------------------

TEST_F(ReportFileTest, MissingFileCannotBeOpened) {
    // Gives the reason of the ReportFileError a call throws, or nullopt when it throws nothing, so
    // a call that succeeds fails the comparison.
    const auto reasonOf = [](const auto& operation) -> std::optional<ReportFileError::Reason> {
        try {
            operation();
        } catch (const ReportFileError& error) {
            return error.reason();
        }
        return std::nullopt;
    };
    const auto cannotOpen = ReportFileError::Reason::CannotOpen;
    EXPECT_EQ(reasonOf([&] { reports::listReportNames(folder_); }), cannotOpen);
    EXPECT_EQ(reasonOf([&] { reports::readReport(folder_, 0); }), cannotOpen);
    EXPECT_EQ(reasonOf([&] { reports::deleteReport(folder_, 0); }), cannotOpen);
    // None of the three calls creates the file when it is missing.
    EXPECT_FALSE(fs::exists(urp()));

    // A directory at the file's path cannot be opened either, for reading or for writing.
    fs::create_directory(urp());
    EXPECT_EQ(reasonOf([&] { reports::listReportNames(folder_); }), cannotOpen);
    EXPECT_EQ(reasonOf([&] { reports::writeReport(folder_, named("x"), std::nullopt); }),
              cannotOpen);
}

TEST_F(ReportFileTest, BrokenTailIsIgnoredAndDroppedByWriters) {
    writeRecords({"A", "B"});
    // 100 stray bytes are less than a record, so readers must see only the two whole records.
    writeBytes(urp(), readBytes(urp()) + std::string(100, 'z'));

    EXPECT_THAT(reports::listReportNames(folder_), testing::ElementsAre("A", "B"));
    EXPECT_EQ(reports::readReport(folder_, 1), named("B"));
    try {
        // Index 2 lies in the partial record, which is an input/output fault whose message names
        // the file.
        reports::readReport(folder_, 2);
        ADD_FAILURE() << "a record past the whole ones was read";
    } catch (const ReportFileError& error) {
        EXPECT_EQ(error.reason(), ReportFileError::Reason::InputOutput);
        EXPECT_THAT(error.what(), HasSubstr(urp()));
    }

    // The append lands at index 2 and the file is exactly three records, so the stray bytes were
    // dropped, not kept before the new record.
    EXPECT_EQ(reports::writeReport(folder_, named("C"), std::nullopt), 2u);
    EXPECT_EQ(fs::file_size(urp()), 3 * ReportRecordSize);

    writeBytes(urp(), readBytes(urp()) + "tail");
    // A delete also drops a tail: one record removed and "tail" gone leaves exactly two records.
    reports::deleteReport(folder_, 0);
    EXPECT_EQ(fs::file_size(urp()), 2 * ReportRecordSize);
    EXPECT_THAT(reports::listReportNames(folder_), testing::ElementsAre("B", "C"));
}

TEST_F(ReportFileTest, ShortOrHostileBytesGiveClampedNamesNeverAnOverrun) {
    // One byte short of a record holds no whole record, so no names are listed.
    writeBytes(urp(), std::string(ReportRecordSize - 1, '\xff'));
    EXPECT_TRUE(reports::listReportNames(folder_).empty());

    writeBytes(urp(), std::string(2 * ReportRecordSize, '\xff'));
    // Each name's length byte reads 255 and is clamped to the 30 characters a name holds, and
    // Title3 to 80.
    EXPECT_THAT(reports::listReportNames(folder_),
                testing::ElementsAre(std::string(30, '\xff'), std::string(30, '\xff')));
    const ReportDefinition d = reports::readReport(folder_, 1);
    EXPECT_EQ(d.Title3, std::string(80, '\xff'));
    // All bytes 0xff in a signed two's-complement integer read as -1.
    EXPECT_EQ(d.ReportWidth, -1);
}

} // namespace
