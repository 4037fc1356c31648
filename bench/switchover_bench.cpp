// The switch-over from one database to another, as "&Open Database" runs it, on a large item
// table: the wall time of the whole switch-over and how many bytes it reads, so that the number
// of passes over the table shows.
//
//   switchover_bench TABLE.DBF [RUNS]
//
// TABLE.DBF is copied into a temporary program folder once (bench/README.md says how to make
// one); the file is in the page cache before the first run, so the figures are processor work.
#include "app/MainWin.h"
#include "platform/forms/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Bytes this process has read through system calls so far (page cache included).
long long bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

void warm(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        while (!file.read(1 << 20).isEmpty()) {
        }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: switchover_bench TABLE.DBF [RUNS]\n");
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
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), big)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    app::TMain window({});
    const QString master = folder.filePath("home/MASTER.DBF");
    std::vector<double> seconds;
    long long bytes = 0;
    for (int run = 0; run < runs; ++run) {
        warm(big);
        const long long before = bytesRead();
        QElapsedTimer timer;
        timer.start();
        window.OpenSaveFile(big);
        seconds.push_back(timer.nsecsElapsed() / 1e9);
        bytes = bytesRead() - before;
        window.OpenSaveFile(master);
    }
    std::sort(seconds.begin(), seconds.end());
    const qint64 size = QFileInfo(big).size();
    std::printf("switch-over to %s (%lld bytes): median %.3f s of %d runs, %lld bytes read "
                "(%.2f times the table)\n",
                argv[1], static_cast<long long>(size), seconds[seconds.size() / 2], runs, bytes,
                static_cast<double>(bytes) / static_cast<double>(size));
    return 0;
}
