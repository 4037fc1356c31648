#pragma once

// How the page range window reads its two boxes and judges the range.

#include <QString>

namespace reports {

// The whole number a box's text starts with, blanks around it ignored: "2a" is 2. A text that
// starts with no digits is 0; a number too large for an int is the largest int.
int leadingNumber(const QString& text);

enum class RangeFault { None, StartPage, EndPage };

// The starting page is judged first: it lies in 1 to the page count; the ending page lies
// between the starting page and the page count.
RangeFault checkPageRange(int firstPage, int lastPage, int pageCount);

} // namespace reports
