// Compiles arbitrary text as a key expression over a fixed field list; whatever compiles is
// evaluated on a well-formed record and on one made of the input bytes, and every key must
// have the promised length.
#include "MessageCheck.h"
#include "platform/dbase/DatabaseError.h"
#include "platform/dbase/KeyExpression.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Places each field right after the one before it, starting at offset 1 so the byte before ITEM
// stays free: ITEM covers 1 to 30, BRAND starts at 31, QUANTITY at 51.
std::vector<dbase::FieldLayout> makeFields() {
    using dbase::FieldType;
    const std::vector<dbase::FieldDef> defs = {
        {"ITEM", FieldType::Character, 30, 0},   {"BRAND", FieldType::Character, 20, 0},
        {"QUANTITY", FieldType::Numeric, 11, 0}, {"COST", FieldType::Float, 20, 2},
        {"PURCHDATE", FieldType::Date, 8, 0},    {"INSURED", FieldType::Logical, 1, 0},
        {"NOTES", FieldType::Memo, 10, 0},
    };
    std::vector<dbase::FieldLayout> fields;
    int offset = 1;
    for (const auto& d : defs) {
        fields.push_back({d, offset});
        offset += d.length;
    }
    return fields;
}

const std::vector<dbase::FieldLayout> kFields = makeFields();
// 101 bytes: the leading byte plus the seven field lengths of makeFields.
constexpr std::size_t kRecordLength = 1 + 30 + 20 + 11 + 20 + 8 + 1 + 10;
// The pieces follow the field order; NOTES is ten spaces.
const std::string kRecord = std::string(" Desk lamp, brass              Acme Lighting       ") +
                            "         12" + "              129.99" + "19991231" + "T" +
                            "          ";

// Whatever the record holds, the key must be exactly as long as the expression promises.
void check(const dbase::KeyExpression& expression, const std::string& record) {
    std::string key;
    expression.evaluate(record.data(), key);
    if (key.size() != static_cast<std::size_t>(expression.keyLength()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A record literal that drifts from the layout aborts every run, before any expression reads
    // past it.
    if (kRecord.size() != kRecordLength)
        std::abort();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto expression = dbase::KeyExpression::parse(text, kFields);
        check(expression, kRecord);
        // Repeats the input bytes to fill a whole record, so input "ab" gives "abab…"; with no
        // input it stays all spaces.
        std::string hostile(kRecordLength, ' ');
        for (std::size_t i = 0; i < kRecordLength && size > 0; ++i)
            hostile[i] = static_cast<char>(data[i % size]);
        check(expression, hostile);
    } catch (const dbase::DatabaseError& error) {
        // Only a DatabaseError is accepted; any other exception leaves the function and the fuzzer
        // reports it.
        requireUtf8Message(error.what());
    }
    return 0;
}
