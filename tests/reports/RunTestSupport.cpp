/*
 * Supplies the fixtures of the report run tests: a headless application object, five fixed
 * household items, a Letter portrait page, a lookup of built-in definitions by name, and an item
 * table written into its own temporary folder. The table constructor fills the file, rebuilds the
 * sort index for the given levels and only then reopens it, so a run reads the items in sorted
 * order. runToText drives a report engine over that open table with the fixture's settings,
 * formats and fixed date, and returns the written file split at CR LF.
 */
#include "RunTestSupport.h"

#include "find/SortIndex.h"
#include "find/SortString.h"
#include "model/ItemTable.h"
#include "platform/report/ReportFiler.h"
#include "reports/BuiltInReports.h"
#include "reports/ReportRun.h"
#include "reports/ReportTextFile.h"
#include "support/FileText.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <stdexcept>

namespace runtest {

// The platform variable is set before the application object is built, and a platform already
// named in the environment is left alone. argc and argv are static because Qt keeps using them for
// the application's whole life. Only the first call builds the object.
void ensureApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_reports";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

std::vector<Item> householdItems() {
    return {
        {{"Item", "Television"},
         {"Brand", "Sony"},
         {"Model", "KD-55X80K"},
         {"Serial", "S1234"},
         {"Location", "Living Room"},
         {"Descriptio", "55 inch television"},
         {"BoughtFrom", "Best Buy"},
         {"IDMarks", "engraved on back"},
         {"Quantity", "1"},
         {"PurchDate", "20200315"},
         {"Cost", "800"},
         {"Category", "Electronics"},
         {"RepCost", "900"},
         {"Warranty", "Yes"},
         {"WarDate", "20220315"},
         {"WarNotes", "two years"},
         {"Owner", "Mom"},
         {"Value", "600"}},
        {{"Item", "Couch"},
         {"Location", "Living Room"},
         {"Owner", "Dad"},
         {"Quantity", "1"},
         {"Cost", "1200"},
         {"RepCost", "1500"},
         {"Value", "700"}},
        {{"Item", "Chair"},
         {"Location", "Kitchen"},
         {"Owner", "Mom"},
         {"Quantity", "4"},
         {"Cost", "50"},
         {"RepCost", "60"},
         {"Value", "30"}},
        {{"Item", "Toaster"},
         {"Location", "Kitchen"},
         {"Owner", "Dad"},
         {"Cost", "25.5"},
         {"RepCost", "30"},
         {"Value", "10"}},
        {{"Item", "Lamp"},
         {"Location", "Bedroom"},
         {"Owner", "Mom"},
         {"Quantity", "2"},
         {"Cost", "35.25"},
         {"RepCost", "40"},
         {"Value", "20"}},
    };
}

report::PageSetup letter() {
    return {QPageSize(QPageSize::Letter), QPageLayout::Portrait};
}

// Returns the first definition whose name matches exactly. An unknown name throws rather than
// giving back an empty definition, so a mistyped name fails the test at once.
reports::ReportDefinition builtIn(const std::string& name) {
    for (const reports::ReportDefinition& definition : reports::builtInReports()) {
        if (definition.ReportName == name)
            return definition;
    }
    throw std::invalid_argument("no built-in report " + name);
}

// Fields an item leaves out stay empty, as the toaster's quantity does. The same levels go into
// the settings, so the run and the index agree.
ItemTable::ItemTable(const std::vector<Item>& items, const std::array<int, 4>& sortLevels) {
    ensureApplication();
    const std::string path = folder_.file("HOME.DBF");
    dbase::Table::create(path, model::itemTableFieldDefs());
    table.setDatabaseName(folder_.path());
    table.setTableName("HOME.DBF");
    table.open();
    table.beginBulk();
    for (const Item& item : items) {
        table.insert();
        for (const auto& [field, text] : item)
            table.setFieldText(table.fieldIndex(field), text);
        table.post();
    }
    table.endBulk();
    table.close();
    settings.sortLevels = sortLevels;
    find::prepareSortIndex(table, find::BuildSortString(sortLevels),
                           find::SortIndexChoice::Rebuild);
    table.open();
}

ItemTable::~ItemTable() {
    table.close();
}

// An aborted run is recorded as a failure, but the lines are still returned. The engine's page
// count is kept in pages for the caller.
QStringList ItemTable::runToText(const reports::ReportDefinition& definition,
                                 const report::PageSetup& paper) {
    const std::string path = file("REPORT.TXT");
    report::ReportFiler engine;
    engine.setPageSetup(paper);
    reports::ReportTextFile textFile(QString::fromStdString(path));
    reports::ReportRun run(engine, definition, {table, settings, formats, Today},
                           reports::OutputMode::TextFile, &textFile);
    engine.execute();
    EXPECT_FALSE(engine.aborted());
    pages = engine.pageNumber();
    return crlfLines(QByteArray::fromStdString(testsupport::Slurp(path)));
}

// For example "a\r\nb\r\n" splits into a, b and an empty piece, and the empty piece is dropped.
// Empty input gives an empty list, and a lone LF stays inside its line.
QStringList crlfLines(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace runtest
