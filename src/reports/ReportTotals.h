#pragma once

// The bookkeeping of a run: totals weighted by quantity, and the group breaks of the first one
// or two sort levels that are set.

#include "reports/ReportRecord.h"

#include <QString>

#include <array>
#include <string_view>

namespace reports {

// The totals of the total field list, indexed by its numbers less one: Cost, Value,
// Replacement Cost, Quantity.
struct Totals {
    std::array<double, TotalFieldNames.size()> values{};

    // An item of quantity q adds q to the quantity and q times each amount to the money.
    void add(double quantity, double cost, double value, double replacementCost);
    void clear() { values.fill(0); }
    // Total field number 1 to 4; 0 for any other number.
    double of(int totalField) const;
};

// A quantity as the totals count it: blanks trimmed, a sign and the digits that follow it;
// text without leading digits counts 0.
double wholeQuantity(std::string_view text);

// The item fields (1 to 22) a run groups by; 0 where it does not group at that level.
struct GroupFields {
    int first = 0;
    int second = 0;
    bool grouped() const { return first > 0; }
};
// The first sort level that is set gives the first field and the next one set the second, as
// far as the definition asks for groups.
GroupFields groupFields(const std::array<int, 4>& sortLevels, bool level1Group, bool level2Group);

// Tells the group breaks while the items pass in order. Values are compared exactly.
class GroupTracker {
public:
    // A text no real value is expected to match, so that the first item starts a group.
    static constexpr const char16_t* NoGroupYet = u"zzxkytrweq";

    explicit GroupTracker(const GroupFields& fields) : fields_(fields) {}

    // The item's group values (the second ignored without a second field); true when they
    // start a new group, which then becomes the current one.
    bool isBreak(const QString& first, const QString& second);
    // What the group header shows: "first" or "first, second".
    QString headerText() const;

private:
    GroupFields fields_;
    QString last1_ = QString::fromUtf16(NoGroupYet);
    QString last2_ = QString::fromUtf16(NoGroupYet);
};

} // namespace reports
