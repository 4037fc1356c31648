/*
 * Runs every pairing of two settings stores with four injected file faults. Each run checks that a
 * failed settings write throws a ProfileError naming the file and the fault's reason, keeps the
 * earlier text whole and leaves no extra file behind. SetUp writes the known text first;
 * failedWrite arms the fault only around the write. The generated test names join the store name
 * and the fault name.
 */
#include "model/SettingsStore.h"

#include "platform/profile/Profile.h"
#include "support/FaultInjection.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

using model::SettingsMode;
using testing::ElementsAre;
using testing::HasSubstr;
using testsupport::FaultCase;
using testsupport::Slurp;

constexpr const char* OldText = "; kept by hand\n[Sort Order]\nPrimary Sort=3\n";

// Where a mode keeps its settings: PNHOLD.INI in the configuration folder, or a database's own
// file, which the test puts beside it.
struct Store {
    const char* name;
    SettingsMode mode;
    const char* file;
};

// Lets gtest print a Store parameter by its name in failure messages.
void PrintTo(const Store& store, std::ostream* out) {
    *out << store.name;
}

class SettingsFault : public testing::TestWithParam<std::tuple<Store, FaultCase>> {
protected:
    void SetUp() override { testsupport::Spit(path(), OldText); }

    const Store& store() const { return std::get<0>(GetParam()); }
    const FaultCase& fault() const { return std::get<1>(GetParam()); }
    std::string path() const { return temp_.file("config/") + store().file; }

    // The message of the write that the fault stopped.
    std::string failedWrite() {
        // The fault is armed only within this scope, so the write in SetUp and the later reads of
        // the file are not affected.
        const fileio::ScopedFault armed(fault().plan);
        try {
            model::WriteSettings(settings_, context_, path(), store().mode);
        } catch (const profile::ProfileError& error) {
            return error.what();
        }
        ADD_FAILURE() << "the settings were reported as written";
        return {};
    }

    testsupport::TempFolder temp_{
        "pnhold-settings-fault",
        testsupport::TempFolderOptions().homeIn("home").configIn("config").createConfig()};
    model::Settings settings_;
    model::SettingsContext context_;
};

TEST_P(SettingsFault, LeavesTheOldFileWholeAndNamesItWithTheReason) {
    const std::string message = failedWrite();
    EXPECT_THAT(message, HasSubstr("\"" + path() + "\""));
    EXPECT_THAT(message, HasSubstr(fault().reason()));
    EXPECT_EQ(Slurp(path()), OldText);
    // Only the store's own file remains in the config folder, so no partial or temporary file is
    // left there.
    EXPECT_THAT(testsupport::FileNamesIn(temp_.file("config")), ElementsAre(store().file));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SettingsFault,
    testing::Combine(testing::Values(Store{"Global", SettingsMode::Global, "PNHOLD.INI"},
                                     Store{"Database", SettingsMode::Database, "HOUSE.INI"}),
                     testing::Values(testsupport::shortWriteOn(".INI"),
                                     testsupport::failedSyncOn(".INI"),
                                     testsupport::failedRenameOn(".INI"),
                                     testsupport::fullDiskOn(".INI"))),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

} // namespace
