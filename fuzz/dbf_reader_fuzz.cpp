// Opens arbitrary bytes as a table, read-only, and reads every field of every record, and reads
// its structure alone: the only acceptable failure is a DatabaseError whose message is UTF-8,
// and every warning the table gives is UTF-8 too. Bytes after the mark "#MEMO#" and one more
// byte (even: .DBT, odd: .FPT) become the memo file beside the table.
#include "MessageCheck.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableProbe.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

const std::string& workFolder() {
    static const std::string folder = [] {
        std::string pattern = "/tmp/dbf-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::abort();
        }
        return pattern;
    }();
    return folder;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::abort();
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::abort();
    }
    std::fclose(file);
}

constexpr std::string_view MemoMark = "#MEMO#";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = workFolder() + "/FUZZ.DBF";
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::remove((workFolder() + "/FUZZ.DBT").c_str());
    std::remove((workFolder() + "/FUZZ.FPT").c_str());
    const std::size_t mark = input.find(MemoMark);
    if (mark != std::string_view::npos && mark + MemoMark.size() < input.size()) {
        const std::string_view memo = input.substr(mark + MemoMark.size() + 1);
        const bool foxPro = (static_cast<unsigned char>(input[mark + MemoMark.size()]) & 1) != 0;
        writeFile(workFolder() + (foxPro ? "/FUZZ.FPT" : "/FUZZ.DBT"), memo);
        input = input.substr(0, mark);
    }
    writeFile(path, input);

    try {
        (void)dbase::readTableStructure(path);
    } catch (const dbase::DatabaseError& error) {
        requireUtf8Message(error.what());
    }

    dbase::Table table;
    table.setDatabaseName(workFolder());
    table.setTableName("FUZZ");
    table.setReadOnly(true);
    try {
        table.open();
        (void)table.info();
        for (table.first(); !table.eof(); table.next()) {
            dbase::RecordView record = table.current();
            for (int field = 0; field < table.fieldCount(); ++field) {
                (void)record.raw(field);
                (void)record.text(field);
                (void)record.isBlank(field);
                (void)record.number(field);
                (void)record.date(field);
                if (record.text(field).find('\0') != std::string::npos) {
                    std::abort(); // no value ever holds a NUL
                }
                (void)record.utf8Text(field);
                (void)record.windows1252Text(field);
            }
        }
        for (int row = table.recordCount() - 1; row >= 0; --row) {
            (void)table.recordAt(row).text(0);
        }
        for (const std::string& warning : table.info().warnings) {
            requireUtf8Message(warning.c_str());
        }
    } catch (const dbase::DatabaseError& error) {
        requireUtf8Message(error.what());
    }
    return 0;
}
