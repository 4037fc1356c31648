#include "platform/text/CodePage.h"

#include "platform/text/Cp1252.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <utility>

namespace text {
namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";
const iconv_t NoHandle = reinterpret_cast<iconv_t>(-1);

} // namespace

struct CodePage::Decoder {
    std::string name;
    bool windows1252 = false;
    // A code page of one byte per character gets a table of every byte's UTF-8, worked out once;
    // the others go through iconv text by text.
    bool singleByte = false;
    std::array<std::string, 256> table;
    iconv_t handle = NoHandle;

    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() {
        if (handle != NoHandle) {
            iconv_close(handle);
        }
    }

    void reset() const { iconv(handle, nullptr, nullptr, nullptr, nullptr); }

    // Converts in[0, size) to UTF-8, appending to out. False when iconv stopped: errno tells why
    // and `used` how much of the input it took.
    bool convert(const char* in, std::size_t size, std::string& out, std::size_t& used) const {
        char* input = const_cast<char*>(in); // iconv's interface; it never writes the input
        std::size_t inputLeft = size;
        char buffer[1024];
        for (;;) {
            char* output = buffer;
            std::size_t outputLeft = sizeof buffer;
            const std::size_t result = iconv(handle, &input, &inputLeft, &output, &outputLeft);
            out.append(buffer, static_cast<std::size_t>(output - buffer));
            used = size - inputLeft;
            if (result != static_cast<std::size_t>(-1)) {
                return true;
            }
            if (errno != E2BIG) {
                return false;
            }
        }
    }

    // Fills the byte table, unless some byte only begins a longer sequence.
    void tryByteTable() {
        for (int byte = 0; byte < 256; ++byte) {
            const char in = static_cast<char>(byte);
            std::string utf8;
            std::size_t used = 0;
            reset();
            if (convert(&in, 1, utf8, used)) {
                if (utf8.empty()) {
                    return; // a shift byte of a stateful code page
                }
                table[static_cast<std::size_t>(byte)] = utf8;
            } else if (errno == EILSEQ) {
                table[static_cast<std::size_t>(byte)] = ReplacementCharacter;
            } else {
                return;
            }
        }
        singleByte = true;
    }

    std::string decode(std::string_view bytes) const {
        std::string out;
        out.reserve(bytes.size() + bytes.size() / 2);
        if (singleByte) {
            for (const char c : bytes) {
                out += table[static_cast<unsigned char>(c)];
            }
            return out;
        }
        reset();
        std::size_t at = 0;
        while (at < bytes.size()) {
            std::size_t used = 0;
            if (convert(bytes.data() + at, bytes.size() - at, out, used)) {
                break;
            }
            out += ReplacementCharacter;
            if (errno != EILSEQ) {
                break; // a sequence cut off by the end of the text
            }
            at += used + 1;
            reset();
        }
        return out;
    }
};

CodePage::CodePage(std::shared_ptr<const Decoder> decoder) : decoder_(std::move(decoder)) {}

CodePage CodePage::windows1252() {
    static const std::shared_ptr<const Decoder> own = [] {
        auto decoder = std::make_shared<Decoder>();
        decoder->name = "CP1252";
        decoder->windows1252 = true;
        return decoder;
    }();
    return CodePage(own);
}

std::optional<CodePage> CodePage::named(const std::string& iconvName) {
    const iconv_t handle = iconv_open("UTF-8", iconvName.c_str());
    if (handle == NoHandle) {
        return std::nullopt;
    }
    auto decoder = std::make_shared<Decoder>();
    decoder->name = iconvName;
    decoder->handle = handle;
    decoder->tryByteTable();
    return CodePage(std::move(decoder));
}

const std::string& CodePage::name() const {
    return decoder_->name;
}

bool CodePage::isWindows1252() const {
    return decoder_->windows1252;
}

std::string CodePage::toUtf8(std::string_view bytes) const {
    if (decoder_->windows1252) {
        return utf8FromCp1252(bytes);
    }
    return decoder_->decode(bytes);
}

} // namespace text
