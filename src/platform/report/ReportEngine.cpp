/*
 * Drives a single run. execute resets the run state, asks the subclass for its output, loops the
 * page events, and ends with finishOutput or cancelOutput. phase_ blocks a nested run and decides
 * when abort() counts. aborted_ is the flag every step checks before drawing or calling the next
 * event.
 */
#include "platform/report/ReportEngine.h"

#include "platform/report/PageStream.h"
#include "platform/report/StatusText.h"

#include <QCoreApplication>

#include <stdexcept>
#include <utility>

namespace report {
namespace {

// Often enough for a Cancel button to feel immediate, rarely enough to cost nothing.
constexpr qint64 EventIntervalMs = 40;
constexpr int StatusLineCount = 10;

} // namespace

ReportEngine::ReportEngine() {
    setFont(FontSpec{});
}

ReportEngine::~ReportEngine() = default;

void ReportEngine::setStatusHandler(std::function<void(const QString&)> handler) {
    statusHandler_ = std::move(handler);
}

void ReportEngine::setStatusText(int line, const QString& text) {
    if (line < 0 || line >= StatusLineCount)
        return;
    while (statusLines_.size() <= line)
        statusLines_.append(QString());
    statusLines_[line] = text;
    updateStatus();
}

void ReportEngine::updateStatus() {
    if (statusHandler_)
        statusHandler_(statusText(StatusFormat, pageNumber_, statusLines_));
}

void ReportEngine::abort() {
    if (phase_ == Phase::Pages)
        aborted_ = true;
}

void ReportEngine::keepResponsive() {
    // An invalidated timer (as at the start of a run) lets the first call through at once.
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < EventIntervalMs)
        return;
    // Without an application object, the call only restarts the timer.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
    sinceEvents_.start();
}

void ReportEngine::execute() {
    if (phase_ != Phase::Idle)
        throw std::logic_error("A report engine runs one report at a time.");
    // Puts phase_ back to Idle on every exit from execute, including when an exception leaves it.
    struct BackToIdle {
        Phase& phase;
        ~BackToIdle() { phase = Phase::Idle; }
    } backToIdle{phase_};

    startRun();
    Output output;
    try {
        output = startOutput();
    } catch (...) {
        // OnBeforePrint has not run yet, so OnAfterPrint is not called here; aborted() still
        // reports the failure.
        aborted_ = true;
        throw;
    }
    pageSize_ = output.pageInches;
    pages_ = output.pages;
    // From here on, abort() takes effect.
    phase_ = Phase::Pages;
    try {
        runPages();
        if (aborted_) {
            cancelOutput();
        } else {
            // Leaving Pages before finishOutput makes abort() ignored while complete pages are
            // sent.
            phase_ = Phase::Finishing;
            finishOutput();
        }
    } catch (...) {
        aborted_ = true;
        // Drops the page the error interrupted, so that a stream the caller keeps holds only whole
        // pages.
        if (pageInProgress_ && pages_ != nullptr)
            pages_->dropLastPage();
        cancelOutput();
        afterPrintAfterFailure();
        throw;
    }
    if (OnAfterPrint)
        OnAfterPrint();
}

void ReportEngine::startRun() {
    aborted_ = false;
    pageInProgress_ = false;
    pageNumber_ = 1;
    pages_ = nullptr;
    streamFont_ = -1;
    statusLines_.clear();
    cells_.clear();
    // measures_ is kept, so fonts measured in an earlier run are reused.
    setFont(FontSpec{});
    sinceEvents_.invalidate();
}

void ReportEngine::runPages() {
    if (OnBeforePrint)
        OnBeforePrint();
    // aborted_ is checked after every event, since any of them may lead to abort(), directly or
    // through keepResponsive.
    while (!aborted_) {
        beginPage();
        if (aborted_)
            break;
        if (OnPrintHeader)
            OnPrintHeader();
        if (aborted_)
            break;
        // Without an OnPrintPage handler, the run makes exactly one page.
        const bool more = OnPrintPage ? OnPrintPage() : false;
        if (aborted_)
            break;
        if (OnPrintFooter)
            OnPrintFooter();
        if (aborted_)
            break;
        if (pages_ != nullptr)
            pages_->endPage();
        pageInProgress_ = false;
        if (!more)
            return;
        ++pageNumber_;
    }
    // Only whole pages stay behind an aborted run.
    if (pageInProgress_ && pages_ != nullptr)
        pages_->dropLastPage();
    pageInProgress_ = false;
}

void ReportEngine::beginPage() {
    if (pages_ != nullptr)
        pages_->beginPage();
    pageInProgress_ = true;
    sectionTop_ = MarginTop;
    // Each page starts with the section between the top and bottom margins.
    sectionBottom_ = pageHeight() - MarginBottom;
    home();
    updateStatus();
    keepResponsive();
}

void ReportEngine::afterPrintAfterFailure() noexcept {
    if (!OnAfterPrint)
        return;
    try {
        OnAfterPrint();
    } catch (...) {
        // The error that ended the run is the one to report; this one follows from it.
    }
}

} // namespace report
