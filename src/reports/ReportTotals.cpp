/*
 * Sums quantity-weighted amounts, parses a signed whole quantity from text, picks up to two
 * grouping fields from the sort levels and tells when an item passing in order starts a new group.
 */
#include "reports/ReportTotals.h"

#include <cctype>

namespace reports {

void Totals::add(double quantity, double cost, double value, double replacementCost) {
    values[0] += quantity * cost;
    values[1] += quantity * value;
    values[2] += quantity * replacementCost;
    values[3] += quantity;
}

// Field numbers start at 1, so 4 reads values[3], the quantity; 0 or 5 returns 0.
double Totals::of(int totalField) const {
    if (totalField < 1 || totalField > static_cast<int>(values.size()))
        return 0;
    return values[static_cast<std::size_t>(totalField - 1)];
}

double wholeQuantity(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return 0;
    double sign = 1;
    if (text[at] == '-' || text[at] == '+') {
        sign = text[at] == '-' ? -1 : 1;
        ++at;
    }
    double quantity = 0;
    // Reading stops at the first non-digit, so " 12.7" gives 12, "-3x" gives -3 and "abc" gives 0.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        quantity = quantity * 10 + (text[at] - '0');
    return sign * quantity;
}

GroupFields groupFields(const std::array<int, 4>& sortLevels, bool level1Group, bool level2Group) {
    GroupFields fields;
    if (!level1Group)
        return fields;
    // Levels of 0 or less are skipped: {0, 5, 0, 9} gives 5 then 9, the 9 dropped unless
    // level2Group.
    for (const int level : sortLevels) {
        if (level <= 0)
            continue;
        if (fields.first == 0) {
            fields.first = level;
        } else {
            fields.second = level;
            break;
        }
    }
    if (!level2Group)
        fields.second = 0;
    return fields;
}

bool GroupTracker::isBreak(const QString& first, const QString& second) {
    // A change in the second value breaks even under an unchanged first one; both are then stored.
    if (fields_.second > 0 && second != last2_) {
        last2_ = second;
        last1_ = first;
        return true;
    }
    if (first != last1_) {
        last1_ = first;
        return true;
    }
    return false;
}

QString GroupTracker::headerText() const {
    return fields_.second > 0 ? last1_ + ", " + last2_ : last1_;
}

} // namespace reports
