// Report runs over a generated item table: the built-in "Full Report" (seven lines per item,
// grouped by category, with totals and the statement) written to a text file, and recorded
// into a page stream for the preview. Both walk the table in the order of its sort tag.
//
//   report_run_bench [--benchmark_filter=...]
//   PNHOLD_BENCH_ITEMS  items to generate (default 100000)
#include "find/SortIndex.h"
#include "find/SortString.h"
#include "model/DisplayFormats.h"
#include "model/Settings.h"
#include "platform/dbase/Table.h"
#include "platform/report/PageStream.h"
#include "platform/report/ReportFiler.h"
#include "reports/BuiltInReports.h"
#include "reports/ReportRun.h"
#include "reports/ReportTextFile.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// Returns the fallback when the variable is unset or empty.
std::string env(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

fs::path generator() {
    return fs::path(PNHOLD_BENCH_DIR) / "gen_items.py";
}

// The generated table in a temporary folder, open in the order of the category sort level with
// the settings and formats a run reads.
struct BenchDatabase {
    // The folder is declared first, so it is destroyed last and the table closes before its files
    // are removed.
    QTemporaryDir folder;
    dbase::Table table;
    model::Settings settings;
    model::DisplayFormats formats;

    // The table is generated by the Python script with the item count and path, and a nonzero exit
    // throws. The sort tag is then rebuilt from settings.sortLevels before the table opens, so
    // both runs read it in that order.
    BenchDatabase() {
        const std::string items = env("PNHOLD_BENCH_ITEMS", "100000");
        const fs::path path = fs::path(folder.path().toStdString()) / "ITEMS.DBF";
        const std::string command =
            "/usr/bin/python3 '" + generator().string() + "' " + items + " '" + path.string() + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("failed: " + command);
        table.setDatabaseName(path.parent_path().string());
        table.setTableName("ITEMS.DBF");
        // This turns on the statement part of the Full Report.
        settings.printStatement = true;
        settings.yourName = "Pat Doe";
        find::prepareSortIndex(table, find::BuildSortString(settings.sortLevels),
                               find::SortIndexChoice::Rebuild);
        table.open();
    }
};

// The table is built on the first call. That call happens before the timed loop of whichever
// benchmark runs first, so generation is never timed.
BenchDatabase& database() {
    static BenchDatabase instance;
    return instance;
}

const reports::ReportDefinition& fullReport() {
    // If no built-in report is named "Full Report", the logic_error escapes the static
    // initializer, and a later call tries the lookup again.
    static const reports::ReportDefinition definition = [] {
        for (const reports::ReportDefinition& d : reports::builtInReports())
            if (d.ReportName == "Full Report")
                return d;
        throw std::logic_error("no Full Report among the built-in definitions");
    }();
    return definition;
}

// The counters come from the last run. items/s multiplies the record count by the iteration count
// and divides by the time.
void reportCounters(benchmark::State& state, const report::ReportEngine& engine) {
    const double items = database().table.recordCount();
    state.counters["items"] = items;
    state.counters["pages"] = engine.pageNumber();
    state.counters["items/s"] =
        benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate);
}

void TextFileRun(benchmark::State& state) {
    BenchDatabase& data = database();
    const QString path = data.folder.filePath("FULL.TXT");
    report::ReportFiler engine;
    // A new text file and ReportRun are made each iteration, so every run writes FULL.TXT afresh
    // through the same engine. An aborted run marks the benchmark as failed.
    for (auto _ : state) {
        reports::ReportTextFile textFile(path);
        reports::ReportRun run(engine, fullReport(), {data.table, data.settings, data.formats},
                               reports::OutputMode::TextFile, &textFile);
        engine.execute();
        if (engine.aborted())
            state.SkipWithError("the run did not complete");
    }
    reportCounters(state, engine);
    // Megabytes here are 1e6 bytes, taken from the file the last run wrote.
    state.counters["file MB"] = static_cast<double>(fs::file_size(path.toStdString())) / 1e6;
}
// Real time is used because the runs write files. Each benchmark runs for at least 2 seconds.
BENCHMARK(TextFileRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void PreviewRun(benchmark::State& state) {
    BenchDatabase& data = database();
    report::ReportFiler engine;
    report::PageStream stream;
    // The one stream serves every iteration, and its size is read after the last run.
    engine.setOutputStream(&stream);
    for (auto _ : state) {
        reports::ReportRun run(engine, fullReport(), {data.table, data.settings, data.formats},
                               reports::OutputMode::Preview);
        engine.execute();
        if (engine.aborted())
            state.SkipWithError("the run did not complete");
    }
    reportCounters(state, engine);
    state.counters["stream MB"] = static_cast<double>(stream.byteSize()) / 1e6;
}
BENCHMARK(PreviewRun)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
