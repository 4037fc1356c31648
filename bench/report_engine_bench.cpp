// The report engine on a large run: 2,000 pages of 60 lines of 8 cells, recorded for the
// preview, laid out and discarded as a text-file run does, one page painted as the preview
// paints it, and the whole run sent into a PDF file.
//
//   report_engine_bench [--benchmark_filter=...]
#include "platform/report/PagePainter.h"
#include "platform/report/PageStream.h"
#include "platform/report/PrintDestination.h"
#include "platform/report/ReportFiler.h"
#include "platform/report/ReportPrinter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <array>
#include <vector>

namespace {

// OnPrintPage returns false once engine.pageNumber() reaches this, which ends the run, and each
// benchmark's pages/s counter takes it as the pages done per iteration.
constexpr int Pages = 2000;
constexpr int LinesPerPage = 60;
constexpr int CellsPerLine = 8;

// Texts like those of an inventory line, varied so that nothing is measured twice in a row.
const std::vector<QString>& cellTexts() {
    // The 997 texts are built on the first call only and shared by every benchmark. Every fourth
    // one (i % 4 == 3) is a money amount, so i = 3 gives "$40.11" (3 × 13.37). The others are a
    // word and the index, so i = 0 gives "Television 0" and i = 9 gives "Living Room 9".
    static const std::vector<QString> texts = [] {
        const std::array<const char*, 8> words = {"Television", "Living Room",     "Sony",
                                                  "KD-55X80K",  "Mom & Dad",       "Electronics",
                                                  "Best Buy",   "Warranty to 2027"};
        std::vector<QString> list;
        for (int i = 0; i < 997; ++i) {
            if (i % 4 == 3)
                list.push_back("$" + QString::number(i * 13.37, 'f', 2));
            else
                list.push_back(QString::fromLatin1(words[i % words.size()]) + " " +
                               QString::number(i));
        }
        return list;
    }();
    return texts;
}

// Lays out Pages pages the way a one-line report does: a title, a row of ruled cells per
// line, money right-aligned, and a footer.
void attachRun(report::ReportEngine& engine) {
    // The header is a section from 0.5 to 1.0 in the engine's page units. The title is centred on
    // half the page width.
    engine.OnPrintHeader = [&engine] {
        engine.setSection(0.5, 1.0);
        engine.home();
        engine.setFont({QStringLiteral("Arial"), 14, true});
        engine.printCenterAt(QStringLiteral("Household Inventory"), engine.pageWidth() / 2);
        engine.newLine();
    };
    // The body fills one page per call. Its return value decides whether the engine starts another
    // page.
    engine.OnPrintPage = [&engine] {
        engine.setFont({QStringLiteral("Arial"), 8});
        engine.setSection(1.0, engine.pageHeight() - 1.0);
        engine.home();
        engine.clearTabs();
        // There are eight equal cells across the page less 1.0, so a page width of 8.5 gives
        // 0.9375 per cell. Cells 3 and 7 are right-justified, and every cell is boxed on all
        // sides.
        const double width = (engine.pageWidth() - 1.0) / CellsPerLine;
        for (int cell = 0; cell < CellsPerLine; ++cell)
            engine.setTab(report::TabStop::next(
                width, cell % 4 == 3 ? report::Justify::Right : report::Justify::Left,
                report::BoxAll));
        const std::vector<QString>& texts = cellTexts();
        // Each page starts at its own offset into the texts and wraps modulo 997. For example,
        // page 3 starts at text 183 and then uses 480 texts in a row.
        std::size_t next = static_cast<std::size_t>(engine.pageNumber()) * 61;
        for (int line = 0; line < LinesPerPage; ++line) {
            QString row;
            for (int cell = 0; cell < CellsPerLine; ++cell)
                row += u'\t' + texts[next++ % texts.size()];
            engine.print(row);
            engine.newLine();
        }
        return engine.pageNumber() < Pages;
    };
    // The footer goes in a band from 0.75 to 0.5 above the page bottom and carries the page
    // number.
    engine.OnPrintFooter = [&engine] {
        engine.setSection(engine.pageHeight() - 0.75, engine.pageHeight() - 0.5);
        engine.home();
        engine.setFont({QStringLiteral("Arial"), 8});
        engine.printLeft("Page " + QString::number(engine.pageNumber()));
        engine.newLine();
    };
}

report::PageSetup letter() {
    return {QPageSize(QPageSize::Letter), QPageLayout::Portrait};
}

// The filer records every page into the stream. The size counters are read after the last
// iteration.
void RecordPages(benchmark::State& state) {
    report::PageStream stream;
    report::ReportFiler filer;
    filer.setPageSetup(letter());
    filer.setOutputStream(&stream);
    attachRun(filer);
    for (auto _ : state)
        filer.execute();
    // An iteration-invariant rate multiplies Pages by the iteration count and divides by the time,
    // which gives pages per second.
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(Pages),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = static_cast<double>(stream.byteSize()) / (1 << 20);
    state.counters["KB/page"] = static_cast<double>(stream.byteSize()) / 1024 / stream.pageCount();
}
BENCHMARK(RecordPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// No output stream is set, so the pages are laid out and nothing is kept.
void DiscardPages(benchmark::State& state) {
    report::ReportFiler filer;
    filer.setPageSetup(letter());
    attachRun(filer);
    for (auto _ : state)
        filer.execute();
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(Pages),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(DiscardPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The pages are recorded once, outside the timed loop, so only painting is measured. 816 × 1056 is
// a letter page (8.5 × 11) at 96 dots per inch.
void PaintPreviewPage(benchmark::State& state) {
    report::PageStream stream;
    report::ReportFiler filer;
    filer.setPageSetup(letter());
    filer.setOutputStream(&stream);
    attachRun(filer);
    filer.execute();
    QImage image(816, 1056, QImage::Format_RGB32);
    int page = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        report::paintPage(painter, stream, page, {96, false});
        // Each iteration paints the next page and wraps back to page 0 after the last page.
        page = (page + 1) % stream.pageCount();
    }
}
BENCHMARK(PaintPreviewPage)->Unit(benchmark::kMillisecond);

// One iteration only, since each run writes the whole PDF. The file size is read after that run.
void PrintPdf(benchmark::State& state) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("Report.pdf");
    report::ReportPrinter printer;
    printer.setDestination(report::PrintDestination::pdfFile(pdf));
    attachRun(printer);
    for (auto _ : state)
        printer.execute();
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(Pages),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = static_cast<double>(QFile(pdf).size()) / (1 << 20);
}
BENCHMARK(PrintPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform must be set before the application object is built, so no display is
    // needed. The QGuiApplication has to exist before any font or painter is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Any flag the benchmark library does not know ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
