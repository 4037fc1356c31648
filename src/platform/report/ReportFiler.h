#pragma once

#include "platform/report/PageSetup.h"
#include "platform/report/ReportEngine.h"

namespace report {

class PageStream;

// Records the pages of a run into a page stream in memory, for the preview to show and print.
// Without a stream the pages are laid out exactly alike and discarded, which is what a run
// that writes a text file beside the engine needs: its page breaks fall where the printed
// ones do.
class ReportFiler final : public ReportEngine {
public:
    ReportFiler() = default;

    void setPageSetup(const PageSetup& setup) { setup_ = setup; }
    const PageSetup& pageSetup() const { return setup_; }
    // The caller keeps the stream, which outlives the run; each run empties it first. An
    // aborted or failed run leaves the pages it completed.
    void setOutputStream(PageStream* stream) { stream_ = stream; }

protected:
    Output startOutput() override;

private:
    PageSetup setup_;
    PageStream* stream_ = nullptr;
};

} // namespace report
