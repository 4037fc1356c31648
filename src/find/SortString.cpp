/*
 * Turns the four stored levels into a dBase key expression, one part per set level in level order
 * joined by "+", with out-of-range levels read as none.
 */
#include "find/SortString.h"

#include "model/ItemSchema.h"

namespace find {

int readSortLevel(int stored) {
    return stored >= 0 && stored <= model::ItemFieldCount ? stored : 0;
}

SortLevels readSortLevels(const SortLevels& stored) {
    SortLevels levels{};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        levels[i] = readSortLevel(stored[i]);
    }
    return levels;
}

std::string BuildSortString(const SortLevels& stored) {
    const SortLevels levels = readSortLevels(stored);
    int setLevels = 0;
    for (int level : levels) {
        if (level > 0) {
            ++setLevels;
        }
    }
    if (setLevels == 0) {
        return {};
    }
    // Character parts share 80 key characters, so the key never outgrows a dBase index key.
    const std::string width = std::to_string(80 / setLevels);

    std::string expression;
    for (int level : levels) {
        if (level == 0) {
            continue;
        }
        const model::ItemField& field = model::ItemFields[static_cast<std::size_t>(level - 1)];
        const std::string name = field.tableName;
        switch (field.kind) {
        case model::FieldKind::Text:
            expression += "Upper(Left(" + name + "," + width + "))+";
            break;
        case model::FieldKind::Integer:
            // STR right-justifies in 12 characters, so every number part has the same length.
            expression += "STR(" + name + ",12,0)+";
            break;
        case model::FieldKind::Float:
            expression += "STR(" + name + ",12,2)+";
            break;
        case model::FieldKind::Date:
            // DTOS gives the date as YYYYMMDD, which sorts as text in date order.
            expression += "DTOS(" + name + ")+";
            break;
        }
    }
    if (!expression.empty()) {
        // Drops the "+" after the last part.
        expression.pop_back();
    }
    return expression;
}

} // namespace find
