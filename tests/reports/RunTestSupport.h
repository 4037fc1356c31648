#pragma once

// Fixtures of the report run tests: a small item table in a private folder, opened in the order
// of its sort levels, with the settings and display formats a run reads, and a run of a
// definition into a text file.

#include "model/DisplayFormats.h"
#include "model/Settings.h"
#include "platform/dbase/Table.h"
#include "platform/report/PageSetup.h"
#include "reports/ReportRecord.h"
#include "support/TempFolder.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// Texts in test failures as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace runtest {

// Fonts need an application object: one for the whole binary, without a display.
void ensureApplication();

// One item as field name and text, as the engine takes any field.
using Item = std::map<std::string, std::string>;

// Five household items in three rooms; the toaster has no quantity.
std::vector<Item> householdItems();

// The day every run of these tests prints as today.
inline const QDate Today{2024, 5, 17};

// US Letter, portrait: the page every run of these tests lays out on.
report::PageSetup letter();

// The built-in definition of that name.
reports::ReportDefinition builtIn(const std::string& name);

class ItemTable {
public:
    // The sort levels are field numbers 1 to 22 (0 none), as the settings hold them.
    explicit ItemTable(const std::vector<Item>& items, const std::array<int, 4>& sortLevels = {});
    ~ItemTable();

    std::string file(const std::string& name) const { return folder_.file(name); }

    // The lines of a text-file run of the definition, without their CR LF.
    QStringList runToText(const reports::ReportDefinition& definition,
                          const report::PageSetup& paper = letter());

    int pages = 0; // the engine's page count of the last run

    testsupport::TempFolder folder_{"report-run"};
    dbase::Table table;
    model::Settings settings;
    model::DisplayFormats formats;
};

// The file's lines, split at CR LF (a last empty piece after the final CR LF dropped).
QStringList crlfLines(const QByteArray& bytes);

} // namespace runtest
