#include "reports/LineRefit.h"

#include <cstdint>

namespace reports {

void refitLine(ReportLine& line, int width) {
    int sum = 0;
    std::size_t stop = line.size() - 1;
    for (std::size_t k = 0; k < line.size(); ++k) {
        ReportPart& part = line[k];
        if (part.FieldWidth <= 0)
            part.FieldWidth = static_cast<std::int16_t>(width);
        sum += part.FieldWidth;
        if (sum >= width) {
            stop = k;
            break;
        }
    }
    // Whatever the walk ended on, the columns before the stopping part are fewer than width, so
    // it keeps a width of at least 1.
    ReportPart& last = line[stop];
    last.FieldWidth = static_cast<std::int16_t>(width - (sum - last.FieldWidth));
    for (std::size_t k = stop + 1; k < line.size(); ++k)
        line[k].FieldWidth = 0;
}

} // namespace reports
