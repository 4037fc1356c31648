// Export and import against the command-line tool, as ratios measured in one run:
//  - every item of a table exported to delimited text, against `pnhold-dbf dump --csv` of it;
//  - 100,000 rows imported from delimited text and from spreadsheet CSV into an empty item
//    table, against `pnhold-dbf append --csv FILE --bulk`.
//
//   exchange_bench [TABLE [RUNS]]     default /tmp/benchdata/ITEMS1M.DBF, 3 runs (the median)
//   PNHOLD_DBF_TOOL    the tool (default: pnhold-dbf beside this program)
#include "exchange/ExportRun.h"
#include "exchange/ImportRun.h"
#include "exchange/ImportSource.h"
#include "model/ItemTable.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An unset or empty variable yields the fallback.
std::string env(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

fs::path generator() {
    return fs::path(PNHOLD_BENCH_DIR) / "gen_items.py";
}

// Any nonzero status from std::system throws. main catches the exception, prints it and exits with
// 1.
void run(const std::string& command) {
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

// Processor time (user + system) of this process and of the children it waited for.
double processorSeconds() {
    // RUSAGE_CHILDREN covers only children that have been waited for. std::system waits, so a tool
    // run through run() is counted once it returns.
    double seconds = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        ::getrusage(who, &usage);
        for (const timeval& time : {usage.ru_utime, usage.ru_stime})
            seconds += static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    }
    return seconds;
}

struct Timing {
    double wall = 0;
    double processor = 0;
};

// The medians of wall time and of processor time; on a machine busy with other work the
// processor time is the steadier figure.
Timing median(int runs, const std::function<void()>& before, const std::function<void()>& work) {
    // before() runs outside the timed span, for example to recreate an empty target.
    std::vector<double> walls;
    std::vector<double> processors;
    for (int i = 0; i < runs; ++i) {
        before();
        const auto start = Clock::now();
        const double processorStart = processorSeconds();
        work();
        walls.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        processors.push_back(processorSeconds() - processorStart);
    }
    // Wall and processor times are sorted separately, so the two medians may come from different
    // runs. For 3 runs index 1 is taken; for 4 runs index 2, the upper of the two middle values.
    std::ranges::sort(walls);
    std::ranges::sort(processors);
    return {walls[walls.size() / 2], processors[processors.size() / 2]};
}

// Closes first so the same Table object can be pointed at a different file.
void openTable(dbase::Table& table, const fs::path& path, bool readOnly) {
    table.close();
    table.setDatabaseName(path.parent_path().string());
    table.setTableName(path.filename().string());
    table.setReadOnly(readOnly);
    table.open();
}

// Prints the ratios of our time to theirs. The target is only printed and never affects the exit
// status.
void report(const char* what, const Timing& ours, const char* against, const Timing& theirs,
            double target) {
    std::printf("%s against %s (target within %.1f):\n"
                "  wall %.3f s / %.3f s = %.2f    processor %.3f s / %.3f s = %.2f\n",
                what, against, target, ours.wall, theirs.wall, ours.wall / theirs.wall,
                ours.processor, theirs.processor, ours.processor / theirs.processor);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const fs::path table = argc > 1 ? argv[1] : "/tmp/benchdata/ITEMS1M.DBF";
    // A run count of at least 1 keeps median from indexing an empty vector. A non-numeric argument
    // gives 0 from atoi, which becomes 1.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string tool =
        env("PNHOLD_DBF_TOOL", (fs::path(argv[0]).parent_path() / "pnhold-dbf").string());
    QTemporaryDir work;
    const fs::path folder = work.path().toStdString();
    try {
        // The million-record table is generated only when it is missing; later runs reuse it.
        if (!fs::exists(table))
            run("/usr/bin/python3 '" + generator().string() + "' 1000000 '" + table.string() + "'");

        // -- export ---------------------------------------------------------------------------
        dbase::Table source;
        openTable(source, table, true);
        source.recordCount(); // the records are read once, before either side is timed
        model::Settings settings;
        model::DisplayFormats formats;
        exchange::ExportRequest request;
        request.columns = exchange::CalcIndexOrder(settings, source);
        request.path = (folder / "EXPORT.TXT").string();
        // Every run writes to the same EXPORT.TXT path, replacing the previous output.
        const Timing exported = median(
            runs, [] {}, [&] { exchange::exportItems(source, settings, formats, request); });
        const Timing dumped = median(
            runs, [] {},
            [&] {
                run(tool + " dump --csv '" + table.string() + "' > '" +
                    (folder / "DUMP.csv").string() + "'");
            });
        report("export of every item to delimited text", exported, "pnhold-dbf dump --csv", dumped,
               1.5);
        fs::remove(folder / "EXPORT.TXT");
        fs::remove(folder / "DUMP.csv");

        // -- import ---------------------------------------------------------------------------
        const fs::path small = folder / "SMALL.DBF";
        // A 100,000-record table is exported in the request's default format, then as spreadsheet
        // CSV, then dumped by the tool, so all three imports read the same rows.
        run("/usr/bin/python3 '" + generator().string() + "' 100000 '" + small.string() + "'");
        openTable(source, small, true);
        request.path = (folder / "ROWS.TXT").string();
        exchange::exportItems(source, settings, formats, request);
        request.format = exchange::ExchangeFormat::SpreadsheetCsv;
        request.path = (folder / "ROWS.csv").string();
        exchange::exportItems(source, settings, formats, request);
        run(tool + " dump --csv '" + small.string() + "' > '" + (folder / "TOOL.csv").string() +
            "'");
        source.close();

        const fs::path target = folder / "TARGET.DBF";
        // Used as the before step: the target is recreated for each run, so every import starts
        // from an empty table.
        const auto emptyTarget = [&] {
            dbase::Table::create(target.string(), model::itemTableFieldDefs());
        };
        // Maps column n to field n, with both numbered from 1, filling slots 0 to
        // ItemFieldCount−1.
        exchange::MatchTable identity(model::ItemFieldCount);
        for (int field = 1; field <= model::ItemFieldCount; ++field)
            identity[static_cast<std::size_t>(field - 1)] = field;
        dbase::Table into;
        // Reads the whole file into memory and picks the CSV or delimited parser for it. The
        // target is opened for writing and closed again inside each timed run.
        const auto importFile = [&](const fs::path& file, bool csv) {
            openTable(into, target, false);
            std::string bytes = exchange::readImportFile(file.string());
            const std::unique_ptr<exchange::ImportSource> rows =
                csv ? exchange::csvSource(std::move(bytes), identity.size())
                    : exchange::delimitedSource(std::move(bytes), identity.size(), true);
            exchange::runImport(into, formats, identity, *rows,
                                {.emptyNumberIsZero = !csv, .isoDates = csv});
            into.close();
        };
        const Timing delimited =
            median(runs, emptyTarget, [&] { importFile(folder / "ROWS.TXT", false); });
        const Timing spreadsheet =
            median(runs, emptyTarget, [&] { importFile(folder / "ROWS.csv", true); });
        // The tool's bulk append is timed on the same fresh target and serves as the reference for
        // both imports.
        const Timing appended = median(runs, emptyTarget, [&] {
            run(tool + " append --csv '" + (folder / "TOOL.csv").string() + "' --bulk '" +
                target.string() + "'");
        });
        report("import of 100,000 rows of delimited text", delimited, "pnhold-dbf append --bulk",
               appended, 2.0);
        report("import of 100,000 rows of spreadsheet CSV", spreadsheet, "pnhold-dbf append --bulk",
               appended, 2.0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "exchange_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
