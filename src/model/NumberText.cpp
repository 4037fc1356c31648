/*
 * Turns doubles into fixed-point text for display. FixedText rounds from the shortest decimal
 * form. PlainNumberText pads that text, and USNumberText groups its whole digits with commas
 * before padding. Both public functions cut the result to 255 characters after padding, so a wide
 * minimum width still yields at most 255.
 */
#include "model/NumberText.h"

#include "model/Utility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace model {

namespace {

constexpr std::size_t MaxText = 255;

// A longer text keeps its first 255 characters and loses its right end.
std::string CutText(std::string text) {
    if (text.size() > MaxText)
        text.resize(MaxText);
    return text;
}

// The value in fixed point, rounded half away from zero from its shortest exact decimal form,
// so that 2.675 (as typed and stored) gives 2.68 rather than the 2.67 of its binary neighbour.
std::string FixedText(double value, int decimals) {
    // Not-a-number and the infinities skip digits and rounding; USNumberText recognises them and
    // never groups them.
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // A negative decimals count acts as zero, and one above 255 acts as 255.
    const std::size_t places = static_cast<std::size_t>(std::clamp(decimals, 0, int(MaxText)));
    char buffer[512];
    // Without a precision, to_chars writes the fewest digits that read back as the same double.
    // The magnitude is written and the sign is added at the end, so rounding goes half away from
    // zero: -2.5 at no decimals gives "-3".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t point = digits.find('.');
    std::string whole(digits.substr(0, point));
    std::string fraction =
        point == std::string_view::npos ? "" : std::string(digits.substr(point + 1));

    // For 2.675 at two decimals the fraction is "675"; its third digit '5' sets roundUp, the
    // fraction is cut to "67", and the loop below makes it "68".
    bool roundUp = fraction.size() > places && fraction[places] >= '5';
    fraction.resize(places, '0');
    for (std::size_t i = fraction.size(); roundUp && i-- > 0;) {
        roundUp = fraction[i] == '9';
        fraction[i] = roundUp ? '0' : char(fraction[i] + 1);
    }
    // A carry runs leftward through nines into the whole part. For 9.995 at two places the
    // fraction becomes "00", the whole part "0", and a leading 1 is inserted, giving "10.00".
    for (std::size_t i = whole.size(); roundUp && i-- > 0;) {
        roundUp = whole[i] == '9';
        whole[i] = roundUp ? '0' : char(whole[i] + 1);
    }
    if (roundUp)
        whole.insert(whole.begin(), '1');

    std::string text = places > 0 ? whole + "." + fraction : whole;
    // A negative value that rounds to all zeros, such as -0.001 at two places, loses its minus
    // sign and gives "0.00".
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return value < 0 && !zero ? "-" + text : text;
}

} // namespace

std::string PlainNumberText(double value, int width, int decimals) {
    return CutText(PadLeft(FixedText(value, decimals), width));
}

std::string USNumberText(double value, int minimumWidth, int decimals) {
    std::string text = FixedText(value, decimals);
    const std::size_t start = text.starts_with('-') ? 1 : 0;
    // Without a point, find gives npos and min turns it into the text's end.
    const std::size_t end = std::min(text.find('.'), text.size());
    // The digit check keeps commas out of "NAN", "INF" and "-INF". For "1234567.00" the commas go
    // in at 4 and then 1, giving "1,234,567.00"; "-1234" gives "-1,234".
    const bool digits = end > start && std::all_of(text.begin() + std::ptrdiff_t(start),
                                                   text.begin() + std::ptrdiff_t(end),
                                                   [](char c) { return c >= '0' && c <= '9'; });
    // Commas go only between digits, so none ever follows the minus sign.
    if (digits)
        for (std::size_t at = end; at > start + 3; at -= 3)
            text.insert(at - 3, 1, ',');
    return CutText(PadLeft(std::move(text), minimumWidth));
}

} // namespace model
