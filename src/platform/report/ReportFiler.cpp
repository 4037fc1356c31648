/*
 * Lays out pages into the caller's stream (emptied first, fonts included), or into nowhere, using
 * the page setup's size.
 */
#include "platform/report/ReportFiler.h"

#include "platform/report/PageStream.h"

namespace report {

ReportEngine::Output ReportFiler::startOutput() {
    const QSizeF page = setup_.sizeInches();
    if (stream_ != nullptr) {
        stream_->clear();
        stream_->setPageSize(page);
    }
    return {page, stream_};
}

} // namespace report
