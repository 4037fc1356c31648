// The sort order window and the viewer configuration on a large item table, as the user meets
// them: from "&Ok" in the sort window to the re-ordered viewer painted, against the engine's own
// build of the same tag in the same run; and opening the viewer configuration, closing it and
// the viewer painted again, on the large table and on a small one.
//
//   viewer_sort_bench TABLE.DBF [RUNS]
//
// TABLE.DBF is copied twice into a temporary program folder (bench/README.md says how to make
// one): one copy for the program, one for the engine alone. Both are in the page cache before
// the first run, so the figures are processor work.
#include "app/MainWin.h"
#include "find/Sort1.h"
#include "model/ItemTable.h"
#include "platform/forms/DbGrid.h"
#include "platform/forms/MessageBox.h"
#include "ui/View1.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Order {
    int level; // the primary sort level chosen
    const char* expression;
};

// Two orders taken in turn, so that every run really changes the order.
const Order Orders[] = {{1, "Upper(Left(Item,80))"}, {2, "Upper(Left(Brand,80))"}};

void warm(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        while (!file.read(1 << 20).isEmpty()) {
        }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// The engine alone: the tag made as the table opens, with its index file written.
double engineTagBuild(const QString& folder, const char* expression) {
    QElapsedTimer timer;
    timer.start();
    dbase::Table table;
    table.setDatabaseName(folder.toStdString());
    table.setTableName("ENGINE.DBF");
    table.setIndexName("NewIndex");
    table.defineTagAtOpen("NewIndex", expression);
    table.open();
    const double elapsed = seconds(timer);
    table.close();
    return elapsed;
}

double sortWindowToPaint(app::TMain& window, forms::DbGrid& grid, int level) {
    find::TMySortOrder sortOrder(&window, window.database());
    sortOrder.show();
    QCoreApplication::processEvents();
    sortOrder.findChild<QComboBox*>("ComboBox1")->setCurrentIndex(level);
    QElapsedTimer timer;
    timer.start();
    sortOrder.findChild<QPushButton*>("OkButton")->click();
    grid.repaint();
    return seconds(timer);
}

double viewerConfigToPaint(app::TMain& window, forms::DbGrid& grid) {
    QElapsedTimer timer;
    timer.start();
    {
        ui::TViewConfig config(&window, window.database());
        config.show();
        QCoreApplication::processEvents();
        config.findChild<QPushButton*>("ExitButton")->click();
    }
    window.SetViewerOptions();
    grid.repaint();
    return seconds(timer);
}

void makeSmallTable(const QString& path, int items) {
    dbase::Table::create(path.toStdString(), model::itemTableFieldDefs());
    dbase::Table table;
    table.setDatabaseName(QFileInfo(path).path().toStdString());
    table.setTableName(QFileInfo(path).fileName().toStdString());
    table.open();
    table.beginBulk();
    for (int i = 0; i < items; ++i) {
        table.insert();
        table.setFieldText(0, "item " + std::to_string(i));
        table.post();
    }
    table.endBulk();
    table.close();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: viewer_sort_bench TABLE.DBF [RUNS]\n");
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
    const QString big = folder.filePath("BIG.DBF");
    const QString engine = folder.filePath("ENGINE.DBF");
    const QString small = folder.filePath("SMALL.DBF");
    for (const QString& copy : {big, engine}) {
        if (!QFile::copy(QString::fromLocal8Bit(argv[1]), copy)) {
            std::fprintf(stderr, "cannot copy %s\n", argv[1]);
            return 2;
        }
    }
    makeSmallTable(small, 1000);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    app::TMain window({});
    window.show();
    auto* grid = window.findChild<forms::DbGrid*>("ViewerGrid");
    window.OpenSaveFile(big);
    QCoreApplication::processEvents();

    std::vector<double> engineTimes;
    std::vector<double> sortTimes;
    std::vector<double> bigConfig;
    for (int run = 0; run < runs; ++run) {
        const Order& order = Orders[run % 2];
        warm(engine);
        engineTimes.push_back(engineTagBuild(folder.path(), order.expression));
        warm(big);
        sortTimes.push_back(sortWindowToPaint(window, *grid, order.level));
        if (window.database().sortExpression != order.expression) {
            std::fprintf(stderr, "the sort window did not take the order %s\n", order.expression);
            return 1;
        }
        bigConfig.push_back(viewerConfigToPaint(window, *grid));
    }
    window.OpenSaveFile(small);
    std::vector<double> smallConfig;
    for (int run = 0; run < runs; ++run)
        smallConfig.push_back(viewerConfigToPaint(window, *grid));

    const double engineMedian = median(engineTimes);
    const double sortMedian = median(sortTimes);
    std::printf("%d runs on %s (%lld bytes), medians:\n", runs, argv[1],
                static_cast<long long>(QFileInfo(big).size()));
    std::printf("  engine: tag made as the table opens    %.3f s\n", engineMedian);
    std::printf("  sort window: Ok to the viewer painted  %.3f s  (%.2f times the engine)\n",
                sortMedian, sortMedian / engineMedian);
    std::printf("  viewer configuration, open to painted: %.1f ms on the large table, %.1f ms "
                "on 1,000 items (%.2f times)\n",
                median(bigConfig) * 1000, median(smallConfig) * 1000,
                median(bigConfig) / median(smallConfig));
    return 0;
}
