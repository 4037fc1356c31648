#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Tables from other programs hold text in their own code page. This turns such text into UTF-8,
// through the C library's iconv for every code page but Windows-1252, which has a table here.
namespace text {

class CodePage {
public:
    // The program's own code page; it needs nothing of the system.
    static CodePage windows1252();
    // The code page iconv knows by `iconvName` ("CP1251", "CP932", "UTF-8", …); nullopt when the
    // system has no such code page.
    static std::optional<CodePage> named(const std::string& iconvName);

    const std::string& name() const; // as iconv names it; "CP1252" for Windows-1252
    bool isWindows1252() const;
    // The text in UTF-8. A byte or sequence the code page does not define becomes U+FFFD, so a
    // damaged text still reads, with its damage visible.
    std::string toUtf8(std::string_view bytes) const;

private:
    struct Decoder;
    explicit CodePage(std::shared_ptr<const Decoder> decoder);
    std::shared_ptr<const Decoder> decoder_;
};

} // namespace text
