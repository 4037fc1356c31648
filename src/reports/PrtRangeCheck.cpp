/*
 * Helpers for the page range window without widgets: one reads a box's text, the other judges the
 * two numbers.
 */
#include "reports/PrtRangeCheck.h"

#include <limits>

namespace reports {

int leadingNumber(const QString& text) {
    const QString plain = text.trimmed();
    qsizetype at = 0;
    const bool negative = at < plain.size() && plain[at] == u'-';
    if (at < plain.size() && (plain[at] == u'-' || plain[at] == u'+'))
        ++at;
    constexpr long long Largest = std::numeric_limits<int>::max();
    long long value = 0;
    for (; at < plain.size() && plain[at] >= u'0' && plain[at] <= u'9'; ++at)
        value = std::min(Largest, value * 10 + (plain[at].unicode() - u'0'));
    return static_cast<int>(negative ? -value : value);
}

RangeFault checkPageRange(int firstPage, int lastPage, int pageCount) {
    if (firstPage <= 0 || firstPage > pageCount)
        return RangeFault::StartPage;
    if (lastPage < firstPage || lastPage > pageCount)
        return RangeFault::EndPage;
    return RangeFault::None;
}

} // namespace reports
