// Arbitrary bytes as a data list file: the reader keeps only lines the format allows, never more
// than the bound, and what it kept is written and read back unchanged.
#include "model/DataLists.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const std::string& scratchFile() {
    static const std::string path = [] {
        std::string pattern = "/tmp/list-file-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return pattern + "/MASTER.001";
    }();
    return path;
}

void checkEntries(const model::ListFileContent& content) {
    if (content.entries.size() > model::MaxListFileLines)
        std::abort();
    for (const std::string& entry : content.entries) {
        if (entry.empty() || entry.size() > model::MaxListEntryLength ||
            entry.find_first_of("\r\n\x1a") != std::string::npos ||
            entry.find_first_not_of(' ') == std::string::npos)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const model::ListFileContent parsed = model::parseListFile(bytes);
    checkEntries(parsed);
    if (model::parseListFile(model::listFileText(parsed.entries)).entries != parsed.entries)
        std::abort();

    // The same bytes from a file, read in blocks, give the same list.
    const std::string& path = scratchFile();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)))
        std::abort();
    ::close(fd);
    const model::ListFileContent read = model::readListFile(path);
    if (read.entries != parsed.entries || read.cut != parsed.cut)
        std::abort();
    return 0;
}
