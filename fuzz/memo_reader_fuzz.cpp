// Reads arbitrary bytes as a memo file of each kind, at the blocks a table might name: the first
// byte chooses the kind, the rest is the file. Opening may fail with a DatabaseError; reading a
// memo may only give nothing, with a fault that is UTF-8.
#include "MessageCheck.h"
#include "platform/dbase/DatabaseError.h"
#include "platform/dbase/MemoFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The input as a file of its own, removed when the run is over.
class InputFile {
public:
    InputFile(const std::uint8_t* data, std::size_t size) {
        const int fd = ::mkstemp(path_.data());
        if (fd < 0)
            std::abort();
        std::size_t done = 0;
        while (done < size) {
            const ssize_t put = ::write(fd, data + done, size - done);
            if (put <= 0)
                std::abort();
            done += static_cast<std::size_t>(put);
        }
        ::close(fd);
    }
    ~InputFile() { ::unlink(path_.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_ = "/tmp/memo_reader_fuzz-XXXXXX";
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto kind = static_cast<dbase::MemoKind>(data[0] % 3);
    const InputFile file(data + 1, size - 1);
    try {
        dbase::MemoFile memo(file.path(), kind);
        // Every block a small file has, and numbers the file itself holds, as a table might.
        for (std::uint32_t block = 0; block < 64; ++block)
            (void)memo.text(block);
        for (std::size_t at = 1; at + 4 <= size; at += 97) {
            const std::uint32_t block = data[at] | (data[at + 1] << 8) |
                                        (static_cast<std::uint32_t>(data[at + 2]) << 16) |
                                        (static_cast<std::uint32_t>(data[at + 3]) << 24);
            if (const auto text = memo.text(block); text && text->size() > size)
                std::abort(); // a memo never holds more than its file
        }
        requireUtf8Message(memo.fault().c_str());
    } catch (const dbase::DatabaseError& error) {
        requireUtf8Message(error.what());
    }
    return 0;
}
