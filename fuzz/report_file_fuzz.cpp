// Arbitrary bytes as a report definition record, and as a whole report file to list.
#include "reports/ReportFile.h"
#include "reports/ReportRecord.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// One folder per process, made on the first call; every run writes its report file there.
const std::string& scratchFolder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/report-file-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return pattern;
    }();
    // The static flag makes the exit handler register once; the handler removes the report file
    // and then the folder.
    static const bool cleanupRegistered = [] {
        std::atexit([] {
            ::unlink(reports::reportFilePath(folder).c_str());
            ::rmdir(folder.c_str());
        });
        return true;
    }();
    (void)cleanupRegistered;
    return folder;
}

// Truncates, so the file holds exactly this run's bytes; with size 0 the file is left empty.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size))) {
        std::abort();
    }
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const reports::ReportDefinition definition = reports::decodeReport(bytes);
        // Decoding normalises; a second round must give the same bytes.
        const std::string encoded = reports::encodeReport(definition);
        // A re-encoded record must have the fixed size and must survive a second decode and encode
        // unchanged.
        if (encoded.size() != reports::ReportRecordSize ||
            reports::encodeReport(reports::decodeReport(encoded)) != encoded) {
            std::abort();
        }
        for (const reports::ReportLine& line : definition.BodyLines) {
            if (reports::usedParts(line) > reports::PartsPerLine) {
                std::abort();
            }
        }
    } catch (const reports::ReportFileError&) {
        // Only input shorter than one record may be refused.
        if (size >= reports::ReportRecordSize) {
            std::abort(); // a whole record always decodes
        }
    }

    const std::string& folder = scratchFolder();
    writeFile(reports::reportFilePath(folder), data, size);
    try {
        const auto names = reports::listReportNames(folder);
        // One name per whole record: with record size R, 2R+5 bytes must give two names, the
        // trailing five bytes ignored.
        if (names.size() != size / reports::ReportRecordSize) {
            std::abort();
        }
        for (const std::string& name : names) {
            // No listed name may be longer than ReportNameCapacity.
            if (name.size() > reports::ReportNameCapacity) {
                std::abort();
            }
        }
    } catch (const reports::ReportFileError&) {
    }
    return 0;
}
