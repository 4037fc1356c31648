/*
 * Turns a parsed key expression into index key bytes for one raw record. parse() builds the node
 * tree, records the result type and key length, and sizes a scratch reserve. evaluate() then walks
 * the tree for each record, appending character results straight into the key string and using
 * that string's tail as scratch for VAL(), STR() and date work. Character keys are padded or cut
 * to the expression's width. Numeric and date keys are reduced to a double (a Julian day for
 * dates) and written in the fixed-length order-preserving encoding. Unreadable numbers and dates
 * become blank values, not errors.
 */
#include "platform/dbase/KeyExpression.h"

#include "platform/dbase/ExpressionParser.h"
#include "platform/dbase/KeyEncoding.h"
#include "platform/dbase/KeyExpressionNode.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace dbase {
namespace {

using Node = KeyExpression::Node;
using Op = Node::Op;

// Evaluation never throws and never allocates beyond the key string's reserved capacity: every
// character step works in place on the tail of the output string.

std::optional<double> parseNumberText(const char* p, const char* end) {
    // Leading blanks are skipped because numeric fields are right-aligned; an all-blank field
    // gives no value.
    while (p < end && *p == ' ')
        ++p;
    if (p == end)
        return std::nullopt;
    // The sign is taken here because from_chars does not accept a leading '+'; for example "
    // -12.50" gives -12.5.
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    double value = 0;
    const auto result = std::from_chars(p, end, value, std::chars_format::fixed);
    // Only the leading number counts and characters after it are ignored, so "12x" gives 12;
    // non-finite results are refused.
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

constexpr std::int64_t kFirstDay = 1721426; // 0001-01-01
constexpr std::int64_t kLastDay = 5373484;  // 9999-12-31

std::optional<std::int64_t> parseDateField(const char* p) {
    // Expects eight digits YYYYMMDD; any non-digit, including the blanks of an empty date field,
    // gives no day.
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return std::nullopt;
        v[i] = p[i] - '0';
    }
    const int year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    const int month = v[4] * 10 + v[5];
    const int day = v[6] * 10 + v[7];
    // February allows 29 here; the leap test below then rejects 19000229, because 1900 is
    // divisible by 100 but not by 400.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap)
        return std::nullopt;
    return keycode::julianDay(year, month, day);
}

void appendText(const Node& node, const char* record, std::string& out);

// Gives the numeric value of a node, or nullopt for a blank or unreadable field. Only fields,
// literals, sums and VAL() yield numbers.
std::optional<double> evalNumber(const Node& node, const char* record, std::string& out) {
    switch (node.op) {
    case Op::Field:
        return parseNumberText(record + node.offset, record + node.offset + node.fieldWidth);
    case Op::Number:
        return node.number;
    case Op::Sum: {
        double total = 0;
        for (const auto& child : node.children)
            total += evalNumber(*child, record, out).value_or(0);
        return total;
    }
    case Op::Val: {
        // VAL() builds its argument's text at the end of out, parses it, then cuts out back to
        // mark, so the caller's text is left as it was.
        const std::size_t mark = out.size();
        appendText(*node.children.front(), record, out);
        const auto value = parseNumberText(out.data() + mark, out.data() + out.size());
        out.resize(mark);
        // VAL() of text holding no number is 0, not blank.
        return value.value_or(0);
    }
    default:
        return std::nullopt;
    }
}

// Gives a date as a Julian day. A field must read as a valid date; a sum needs a date operand.
// Every other node gives no day.
std::optional<std::int64_t> evalDate(const Node& node, const char* record, std::string& out) {
    if (node.op == Op::Field)
        return parseDateField(record + node.offset);
    if (node.op != Op::Sum)
        return std::nullopt;
    // The date operand is the base; all other operands are summed as days and truncated once. For
    // example, a field of 20240131 plus 1.7 gives the day of 2024-02-01.
    std::optional<std::int64_t> base;
    double days = 0;
    for (const auto& child : node.children) {
        if (child->type == 'D') {
            base = evalDate(*child, record, out);
            if (!base)
                return std::nullopt; // a blank date stays blank whatever is added
        } else {
            days += evalNumber(*child, record, out).value_or(0);
        }
    }
    const double day = static_cast<double>(*base) + std::trunc(days);
    // Results outside years 1 to 9999 become blank; the negated comparison also turns NaN into
    // blank.
    if (!(day >= kFirstDay && day <= kLastDay))
        return std::nullopt;
    return static_cast<std::int64_t>(day);
}

// STR(): the number rounded half away from zero at `decimals`, right-aligned in `length`
// bytes, asterisks when it does not fit. Rounding works on decimal digits ("[-]ddd[.ddd]"), so
// 2.5 or 1.005 round as the digits stored in the table say.
void appendRoundedDecimal(const char* p, const char* end, int length, int decimals,
                          std::string& out) {
    // The input is decimal text from to_chars or from a numeric field: an optional '-', digits,
    // then an optional '.' and more digits.
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    const char* dot = std::find(p, end, '.');
    const char* fraction = dot == end ? end : dot + 1;
    const int fractionDigits = static_cast<int>(end - fraction);
    constexpr int kMaxDigits = 400;
    // An integer part longer than kMaxDigits cannot fit the digit buffer, so it is shown as
    // asterisks.
    if (dot - p > kMaxDigits) {
        out.append(static_cast<std::size_t>(length), '*');
        return;
    }

    char digits[kMaxDigits + 24];
    int count = 0;
    // The leading '0' gives a carry somewhere to land. Rounding 99.96 to one decimal turns the
    // digits 0999 into 1000, which prints as 100.0.
    digits[count++] = '0'; // room for a carry
    for (const char* q = p; q < dot; ++q)
        digits[count++] = *q;
    for (int i = 0; i < decimals; ++i)
        digits[count++] = i < fractionDigits ? fraction[i] : '0';
    // Only the first dropped digit decides, and the sign was removed earlier, so rounding is half
    // away from zero: -2.5 at 0 decimals becomes -3.
    if (fractionDigits > decimals && fraction[decimals] >= '5') {
        int i = count - 1;
        while (digits[i] == '9')
            digits[i--] = '0';
        ++digits[i];
    }
    const int integerEnd = count - decimals;
    int first = 0;
    // Leading zeros are dropped, but one integer digit is always kept, so 0.5 prints as "0.5".
    while (first < integerEnd - 1 && digits[first] == '0')
        ++first;
    // A value that rounds to all zeros loses its sign: -0.004 at two decimals prints 0.00.
    if (std::all_of(digits + first, digits + count, [](char c) { return c == '0'; }))
        negative = false;
    // The width counts the sign, the integer digits, and the point with its decimals. For example,
    // -3.14 with length 6 needs 5 and gets one leading blank.
    const int width = (negative ? 1 : 0) + (integerEnd - first) + (decimals ? decimals + 1 : 0);
    if (width > length) {
        out.append(static_cast<std::size_t>(length), '*');
        return;
    }
    out.append(static_cast<std::size_t>(length - width), ' ');
    if (negative)
        out.push_back('-');
    out.append(digits + first, digits + integerEnd);
    if (decimals) {
        out.push_back('.');
        out.append(digits + integerEnd, digits + count);
    }
}

// A blank number prints as 0. Infinities, NaN, or a value that does not fit the text buffer print
// length asterisks.
void appendStrOfValue(std::optional<double> number, int length, int decimals, std::string& out) {
    const double value = number.value_or(0);
    char text[400]; // the widest double in fixed notation is 327 characters
    const auto result =
        std::isfinite(value)
            ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
            : std::to_chars_result{text, std::errc::value_too_large};
    if (result.ec != std::errc()) {
        out.append(static_cast<std::size_t>(length), '*');
        return;
    }
    appendRoundedDecimal(text, result.ptr, length, decimals, out);
}

// A numeric field already holds decimal text; rounding it directly is exact and skips the
// trip through binary floating point. Anything but clean digits takes the general path.
bool appendStrOfField(const Node& field, const char* record, int length, int decimals,
                      std::string& out) {
    const char* p = record + field.offset;
    const char* end = p + field.fieldWidth;
    while (p < end && *p == ' ')
        ++p;
    // Accepts only an optional '-', then digits with at most one '.', and at least one digit. A
    // '+' or trailing blanks send the field to the general path instead.
    const char* q = p < end && *p == '-' ? p + 1 : p;
    bool dot = false;
    bool digit = false;
    for (; q < end; ++q) {
        if (*q >= '0' && *q <= '9')
            digit = true;
        else if (*q == '.' && !dot)
            dot = true;
        else
            return false;
    }
    if (!digit)
        return false;
    appendRoundedDecimal(p, end, length, decimals, out);
    return true;
}

void appendTwoDigits(int value, std::string& out) {
    // Only the tens and units digits are written, so the output is always two characters.
    out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

void appendDate(std::optional<std::int64_t> day, bool dtos, std::string& out) {
    // A blank date gives eight blanks for DTOS and an empty MM/DD/YY mask for DTOC, so the key
    // width stays the same.
    if (!day) {
        out.append(dtos ? "        " : "  /  /  ");
        return;
    }
    const auto date = keycode::civilFromJulian(*day);
    if (dtos) {
        // DTOS writes YYYYMMDD, which sorts in date order; DTOC writes MM/DD/YY with a two-digit
        // year.
        appendTwoDigits(date.year / 100, out);
        appendTwoDigits(date.year % 100, out);
        appendTwoDigits(date.month, out);
        appendTwoDigits(date.day, out);
    } else {
        appendTwoDigits(date.month, out);
        out.push_back('/');
        appendTwoDigits(date.day, out);
        out.push_back('/');
        appendTwoDigits(date.year % 100, out);
    }
}

void appendText(const Node& node, const char* record, std::string& out) {
    // mark is where this node's text begins in out; each string function below edits only bytes
    // from mark on, so the text of earlier siblings is left alone.
    const std::size_t mark = out.size();
    const auto appendChild = [&] { appendText(*node.children.front(), record, out); };
    switch (node.op) {
    case Op::Field:
        out.append(record + node.offset, static_cast<std::size_t>(node.fieldWidth));
        break;
    case Op::Text:
        out.append(node.text);
        break;
    case Op::Concat:
        for (const auto& child : node.children)
            appendText(*child, record, out);
        break;
    case Op::Upper:
        appendChild();
        for (std::size_t i = mark; i < out.size(); ++i)
            out[i] = text::upperAscii(out[i]);
        break;
    case Op::Left:
        appendChild();
        if (out.size() - mark > static_cast<std::size_t>(node.count))
            out.resize(mark + static_cast<std::size_t>(node.count));
        break;
    case Op::Right: {
        appendChild();
        const std::size_t length = out.size() - mark;
        if (length > static_cast<std::size_t>(node.count))
            out.erase(mark, length - static_cast<std::size_t>(node.count));
        break;
    }
    case Op::Substr: {
        appendChild();
        const std::size_t length = out.size() - mark;
        // SUBSTR counts from 1, and a start past the end leaves nothing. A negative count keeps
        // all the rest. For example, SUBSTR of "ABCDE" from 2 for 3 erases one byte and keeps
        // "BCD".
        const std::size_t skip = std::min(length, static_cast<std::size_t>(node.start - 1));
        out.erase(mark, skip);
        if (node.count >= 0 && out.size() - mark > static_cast<std::size_t>(node.count))
            out.resize(mark + static_cast<std::size_t>(node.count));
        break;
    }
    case Op::Trim:
        appendChild();
        while (out.size() > mark && out.back() == ' ')
            out.pop_back();
        break;
    case Op::LTrim: {
        appendChild();
        std::size_t blanks = 0;
        while (mark + blanks < out.size() && out[mark + blanks] == ' ')
            ++blanks;
        out.erase(mark, blanks);
        break;
    }
    case Op::Str: {
        const Node& value = *node.children.front();
        // Here node.count is the STR length and node.start its decimals. A bare field is rounded
        // from its stored digits; other operands, or a field with other text, go through
        // evalNumber and binary conversion.
        if (value.op != Op::Field || !appendStrOfField(value, record, node.count, node.start, out))
            appendStrOfValue(evalNumber(value, record, out), node.count, node.start, out);
        break;
    }
    case Op::Dtos:
    case Op::Dtoc:
        appendDate(evalDate(*node.children.front(), record, out), node.op == Op::Dtos, out);
        break;
    default:
        break;
    }
}

// The most bytes the output string can hold at once while a key is built: every leaf appends
// at most once.
std::size_t scratchNeeded(const Node& node) {
    // Numeric and date fields add nothing because they are parsed in place; STR, DTOS and DTOC
    // count their output width.
    std::size_t total = 0;
    switch (node.op) {
    case Op::Field:
        total = node.type == 'C' ? static_cast<std::size_t>(node.fieldWidth) : 0;
        break;
    case Op::Text:
        total = node.text.size();
        break;
    case Op::Str:
    case Op::Dtos:
    case Op::Dtoc:
        total = static_cast<std::size_t>(node.width);
        break;
    default:
        break;
    }
    for (const auto& child : node.children)
        total += scratchNeeded(*child);
    return total;
}

} // namespace

KeyExpression::KeyExpression() = default;
KeyExpression::KeyExpression(KeyExpression&&) noexcept = default;
KeyExpression& KeyExpression::operator=(KeyExpression&&) noexcept = default;
KeyExpression::~KeyExpression() = default;

KeyExpression KeyExpression::parse(std::string_view text, const std::vector<FieldLayout>& fields) {
    KeyExpression expression;
    expression.text_ = std::string(text);
    expression.root_ = parseKeyExpression(text, fields);
    // The reserve is at least the ordered encoding's length, so the final resize for numeric and
    // date keys also stays within it.
    expression.root_->scratch =
        std::max<std::size_t>(scratchNeeded(*expression.root_), keycode::kOrderedLength);
    expression.keyType_ = expression.root_->type;
    // Character keys take the root's width; numeric and date keys are always kOrderedLength bytes.
    expression.keyLength_ =
        expression.keyType_ == 'C' ? expression.root_->width : keycode::kOrderedLength;
    return expression;
}

const std::string& KeyExpression::text() const {
    return text_;
}
char KeyExpression::keyType() const {
    return keyType_;
}
int KeyExpression::keyLength() const {
    return keyLength_;
}

void KeyExpression::evaluate(const char* record, std::string& key) const {
    // Reserving root_->scratch up front lets evaluation append without reallocating for each
    // record when the same key string is reused.
    key.clear();
    key.reserve(root_->scratch);
    switch (keyType_) {
    case 'C':
        appendText(*root_, record, key);
        // Shorter text is padded with blanks and longer text is cut to keyLength_.
        key.resize(static_cast<std::size_t>(keyLength_), ' ');
        break;
    case 'N': {
        const auto value = evalNumber(*root_, record, key);
        // During numeric evaluation key is only scratch; the resize and encoding then overwrite
        // it, and a blank number is encoded as nullopt.
        key.resize(keycode::kOrderedLength);
        keycode::encodeOrdered(value, key.data());
        break;
    }
    // Every key type other than C and N is treated as a date, and a blank day is encoded as
    // nullopt.
    default: {
        const auto day = evalDate(*root_, record, key);
        key.resize(keycode::kOrderedLength);
        keycode::encodeOrdered(
            day ? std::optional<double>(static_cast<double>(*day)) : std::nullopt, key.data());
        break;
    }
    }
}

} // namespace dbase
