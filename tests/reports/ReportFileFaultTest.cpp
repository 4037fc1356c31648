/*
 * Checks that four changes to the report definition file (delete, create, overwrite, append), each
 * hit by four injected file faults, fail with a ReportFileError and leave the folder as it was.
 * testing::Combine pairs each Change with each FaultCase, sixteen cases per suite. The fixture
 * writes a two-record file first when the change needs one, and failedChange arms the fault around
 * the change alone and returns the error's message. One suite checks that the message names the
 * file and the fault's reason and that the file is untouched; the other checks that the message
 * holds the file's full path.
 */
#include "reports/ReportFile.h"

#include "ReportTestSupport.h"
#include "support/FaultInjection.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using reports::ReportFileError;
using reporttest::named;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::FaultCase;
using testsupport::Slurp;

// One operation that rewrites the report definition file.
struct Change {
    const char* name;
    bool fileExists; // whether the file is there before the change
    // Takes the folder, not the file path; each change finds the file from the folder.
    std::function<void(const std::string& folder)> run;
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

const Change Delete{"Delete", true,
                    [](const std::string& folder) { reports::deleteReport(folder, 0); }};
const Change Create{"Create", false,
                    [](const std::string& folder) { reports::ensureReportFile(folder); }};
const Change Overwrite{"Overwrite", true, [](const std::string& folder) {
                           reports::writeReport(folder, named("Changed"), 1);
                       }};
const Change Append{"Append", true, [](const std::string& folder) {
                        reports::writeReport(folder, named("Added"), std::nullopt);
                    }};

// Joins the change's and the fault's names, so each case is named like "Delete" followed by the
// fault case's name.
struct CaseName {
    template <typename Info> std::string operator()(const Info& info) const {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    }
};

class ReportFileFault : public testing::TestWithParam<std::tuple<Change, FaultCase>> {
protected:
    void SetUp() override {
        // Delete, Overwrite and Append need a file with records; Create starts with none.
        if (change().fileExists) {
            testsupport::Spit(path(), reports::encodeReport(named("First")) +
                                          reports::encodeReport(named("Second")));
        }
    }

    const Change& change() const { return std::get<0>(GetParam()); }
    const FaultCase& fault() const { return std::get<1>(GetParam()); }
    std::string path() const { return reports::reportFilePath(temp_.path()); }

    // The message of the change that the fault stopped.
    std::string failedChange() {
        // The fault is armed only here, after SetUp has written the file, and its object ends with
        // this function.
        const fileio::ScopedFault armed(fault().plan);
        try {
            change().run(temp_.path());
        } catch (const ReportFileError& error) {
            return error.what();
        }
        // A change that returns normally is a failure; the empty message then also fails the
        // substring checks.
        ADD_FAILURE() << "the change was reported as done";
        return {};
    }

    testsupport::TempFolder temp_{"report-fault"};
};

class ReportFileFaultKeepsTheFile : public ReportFileFault {};

TEST_P(ReportFileFaultKeepsTheFile, WholeAndReportsTheReason) {
    const std::string before = Slurp(path());
    const std::string message = failedChange();
    EXPECT_THAT(message, HasSubstr(reports::ReportFileName));
    EXPECT_THAT(message, HasSubstr(fault().reason()));
    // The old bytes must stand and the file must be the folder's only entry, so no temporary copy
    // is left; without an old file the folder must stay empty.
    if (change().fileExists) {
        EXPECT_EQ(Slurp(path()), before);
        EXPECT_THAT(testsupport::FileNamesIn(temp_.path()), ElementsAre(reports::ReportFileName));
    } else {
        EXPECT_THAT(testsupport::FileNamesIn(temp_.path()), ElementsAre());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replacing, ReportFileFaultKeepsTheFile,
    testing::Combine(testing::Values(Delete, Create, Overwrite, Append),
                     testing::Values(testsupport::shortWriteOn(reports::ReportFileName),
                                     testsupport::failedSyncOn(reports::ReportFileName),
                                     testsupport::failedRenameOn(reports::ReportFileName),
                                     testsupport::fullDiskOn(reports::ReportFileName))),
    CaseName());

class ReportFileFaultNamesTheFile : public ReportFileFault {};

TEST_P(ReportFileFaultNamesTheFile, ByItsPath) {
    EXPECT_THAT(failedChange(), HasSubstr(path()));
}

INSTANTIATE_TEST_SUITE_P(
    Replacing, ReportFileFaultNamesTheFile,
    testing::Combine(testing::Values(Delete, Create, Overwrite, Append),
                     testing::Values(testsupport::shortWriteOn(reports::ReportFileName),
                                     testsupport::failedSyncOn(reports::ReportFileName),
                                     testsupport::failedRenameOn(reports::ReportFileName),
                                     testsupport::fullDiskOn(reports::ReportFileName))),
    CaseName());

} // namespace
