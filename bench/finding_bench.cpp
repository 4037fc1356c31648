// Finding on a large item table, as the user meets it, against plain C lower bounds measured in
// the same run: a two-level search from "&Ok" to the viewer painted, ending it, Locate with no
// match, the command-line count, and search and replace of one value in 800,000 records, synced,
// with the table checked afterwards.
//
//   finding_bench TABLE.DBF [RUNS]
//
// dbfbench.c beside this file is compiled here with gcc; PNHOLD_DBF_TOOL is the pnhold-dbf to
// time and to check with (default: beside this program).
// The table is copied into a temporary folder and held in the page cache, so the figures are
// processor work. The search window and Locate are windows of their own; what is timed here is
// what their "&Ok" sets going: the engine's compiled criteria on the open table and the viewer's
// first paint through the data source, and the engine's forward search.
#include "app/MainWin.h"
#include "model/ItemTable.h"
#include "platform/forms/DbGrid.h"
#include "platform/forms/MessageBox.h"
#include "records/ReplaceRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int ReplacedRecords = 800000;

void warm(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        while (!file.read(1 << 20).isEmpty()) {
        }
}

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// The median of `runs` timings of `work`, in seconds.
double median(int runs, const std::function<double()>& work) {
    std::vector<double> values;
    for (int run = 0; run < runs; ++run)
        values.push_back(work());
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return seconds(timer);
}

// Runs the program to its end; its standard output, or nothing when it failed.
std::optional<QString> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Two levels as the search window builds them: (Brand contains sony and Quantity above 1) or
// (Category contains tools and bought before 1995).
dbase::SearchCriteria twoLevels() {
    using dbase::Condition;
    return {{{Condition::contains("Brand", "SONY"), Condition::greater("Quantity", 1.0)},
             {Condition::contains("Category", "TOOLS"),
              Condition::less("PurchDate", dbase::Date{1995, 1, 1})}}};
}

void repaint(model::OpenDatabase& database, forms::DbGrid& grid) {
    database.MyDataSource.notifyDataChanged();
    grid.repaint();
}

// The first 800,000 live records get the category "Misc" (not timed), so that the run below
// changes exactly that many, each of them moving in the category order.
void prepareReplaceTable(const QString& path) {
    dbase::Table table;
    table.setDatabaseName(QFileInfo(path).path().toStdString());
    table.setTableName(QFileInfo(path).fileName().toStdString());
    table.setExclusive(true);
    table.open();
    const int category = table.fieldIndex("Category");
    table.beginBulk();
    int changed = 0;
    for (table.first(); !table.eof() && changed < ReplacedRecords; table.next(), ++changed) {
        table.edit();
        table.setFieldText(category, "Misc");
        table.post();
    }
    table.endBulk();
    table.close();
}

// Search and replace as the window runs it: the table held exclusively in the category order,
// one bulk run, the index written and the file synced as the table closes.
double replaceInCategoryOrder(const QString& path, std::uint64_t& changed) {
    dbase::Table table;
    table.setDatabaseName(QFileInfo(path).path().toStdString());
    table.setTableName(QFileInfo(path).fileName().toStdString());
    table.setExclusive(true);
    table.setIndexName("NewIndex");
    table.defineTagAtOpen("NewIndex", "Upper(Left(Category,80))");
    table.open();
    records::ReplacePlan plan;
    plan.field = table.fieldIndex("Category");
    plan.sought = std::string("misc");
    plan.replacement = std::string("Household");
    records::ReplaceCounts counts;
    const double elapsed = timed([&] {
        records::replaceAll(table, plan, {}, counts);
        table.close();
    });
    changed = counts.changed;
    return elapsed;
}

QString verdict(bool met) {
    return met ? "met" : "MISSED";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: finding_bench TABLE.DBF [RUNS]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder;
    qputenv("PNHOLD_HOME", folder.filePath("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toUtf8());
    QApplication application(argc, argv);
    forms::setMessageHandler([](const forms::Message& message) {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
        return static_cast<int>(forms::Ok);
    });
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QString tool = qEnvironmentVariableIsEmpty("PNHOLD_DBF_TOOL")
                             ? QCoreApplication::applicationDirPath() + "/pnhold-dbf"
                             : qEnvironmentVariable("PNHOLD_DBF_TOOL");
    const QString dbfbench = folder.filePath("dbfbench");
    const QString reference = QStringLiteral(PNHOLD_BENCH_DIR) + "/dbfbench.c";
    if (!run("gcc", {"-O2", "-o", dbfbench, reference})) {
        std::fprintf(stderr, "cannot compile %s\n", qPrintable(reference));
        return 2;
    }
    const QString big = folder.filePath("BIG.DBF");
    const QString replaced = folder.filePath("REPLACE.DBF");
    for (const QString& copy : {big, replaced})
        if (!QFile::copy(QString::fromLocal8Bit(argv[1]), copy)) {
            std::fprintf(stderr, "cannot copy %s\n", argv[1]);
            return 2;
        }
    warm(big);

    // The command-line count against the C filter.
    const auto ours = run(tool, {"count", "--contains", "Brand=sony", big});
    const auto theirs = run(dbfbench, {"filter", big});
    if (!ours || ours != theirs) {
        std::fprintf(stderr, "the counts disagree: pnhold-dbf %s, dbfbench %s\n",
                     ours ? qPrintable(*ours) : "failed", theirs ? qPrintable(*theirs) : "failed");
        return 1;
    }
    const double filterC = median(runs, [&] {
        return timed([&] { run(dbfbench, {"filter", big}); });
    });
    const double count = median(runs, [&] {
        return timed([&] { run(tool, {"count", "--contains", "Brand=sony", big}); });
    });

    // The viewer on the large table.
    app::TMain window({});
    window.show();
    auto* grid = window.findChild<forms::DbGrid*>("ViewerGrid");
    window.OpenSaveFile(big);
    QCoreApplication::processEvents();
    model::OpenDatabase& database = window.database();
    dbase::Table& table = database.MyTable;
    const double paint = median(runs, [&] { return timed([&] { repaint(database, *grid); }); });
    std::vector<double> searches;
    std::vector<double> endings;
    std::vector<double> engineEndings;
    int hits = 0;
    for (int i = 0; i < runs; ++i) {
        searches.push_back(timed([&] {
            table.setCriteria(twoLevels());
            repaint(database, *grid);
        }));
        hits = table.recordCount();
        QElapsedTimer ending;
        ending.start();
        table.setFilter({});
        engineEndings.push_back(seconds(ending));
        repaint(database, *grid);
        endings.push_back(seconds(ending));
    }
    std::sort(searches.begin(), searches.end());
    std::sort(endings.begin(), endings.end());
    std::sort(engineEndings.begin(), engineEndings.end());
    const double search = searches[searches.size() / 2];
    const double ending = endings[endings.size() / 2];
    const dbase::RecordMatcher nowhere =
        table.compile({{{dbase::Condition::contains("Item", "no such item")}}});
    const double locate = median(runs, [&] {
        return timed([&] {
            if (table.findNext(table.position(), nowhere) != -1)
                std::fprintf(stderr, "Locate found what is not there\n");
        });
    });
    const int items = table.recordCount();
    database.close();

    // Search and replace.
    prepareReplaceTable(replaced);
    std::uint64_t changed = 0;
    const double replace = replaceInCategoryOrder(replaced, changed);
    const bool checked = static_cast<bool>(run(tool, {"check", replaced}));

    const double searchBound = filterC + paint;
    std::printf("%s: %d live items, medians of %d runs (one run for the replacement)\n\n", argv[1],
                items, runs);
    std::printf("  dbfbench filter (C lower bound)                 %8.3f s\n", filterC);
    std::printf("  the viewer's first paint                        %8.3f s\n", paint);
    std::printf("  two-level search, Ok to painted (%d items)   %8.3f s  %.2f x (filter + paint)"
                "  target <= 2: %s\n",
                hits, search, search / searchBound, qPrintable(verdict(search <= 2 * searchBound)));
    std::printf("  ending the search, to painted                   %8.1f ms  target < 50 ms: %s\n",
                ending * 1000, qPrintable(verdict(ending < 0.05)));
    std::printf("    of which the engine                           %8.1f ms\n",
                engineEndings[engineEndings.size() / 2] * 1000);
    std::printf("  Locate with no match                            %8.3f s  target < 0.5 s: %s\n",
                locate, qPrintable(verdict(locate < 0.5)));
    std::printf("  pnhold-dbf count --contains Brand=sony          %8.3f s  %.2f x dbfbench filter"
                "  target <= 1.5: %s\n",
                count, count / filterC, qPrintable(verdict(count <= 1.5 * filterC)));
    std::printf("  replace in %llu records, synced (check: %s) %8.3f s  target < 10 s: %s\n",
                static_cast<unsigned long long>(changed), checked ? "sound" : "DAMAGED", replace,
                qPrintable(verdict(replace < 10 && checked && changed == ReplacedRecords)));
    return 0;
}
