/*
 * Turns part editor choices into stored report parts and back. fieldListEntries and fieldEntryOf
 * map list positions to the names a part stores, partCaption reads a stored part for its box, and
 * storePart writes a choice into its line. A report line's entries follow model::ItemFields order
 * and a totals line's follow TotalFieldNames, so one entry number means a different field on each
 * kind of line; every call takes totalsLine to pick the table.
 */
#include "reports/PartRules.h"

#include "platform/forms/AnsiText.h"
#include "reports/LineRefit.h"

namespace reports {
namespace {

// Keeps at most capacity bytes; a shorter text stays whole.
std::string cut(const std::string& text, std::size_t capacity) {
    return text.substr(0, capacity);
}

} // namespace

QStringList fieldListEntries(bool totalsLine, const FieldDisplayNames& displayNames) {
    QStringList entries;
    if (totalsLine) {
        for (const char* name : TotalFieldNames)
            entries << QString::fromLatin1(name);
    } else {
        for (const std::string& name : displayNames)
            entries << QString::fromStdString(name);
    }
    return entries;
}

int fieldEntryOf(const std::string& partName, bool totalsLine) {
    if (totalsLine) {
        for (std::size_t i = 0; i < TotalFieldNames.size(); ++i) {
            if (partName == TotalFieldNames[i])
                return static_cast<int>(i);
        }
        return -1;
    }
    for (std::size_t i = 0; i < model::ItemFields.size(); ++i) {
        if (partName == model::ItemFields[i].tableName)
            return static_cast<int>(i);
    }
    return -1;
}

QString partCaption(const ReportPart& part, bool totalsLine,
                    const FieldDisplayNames& displayNames) {
    switch (partKind(part)) {
    case PartKind::Filler:
        return QStringLiteral("Filler");
    case PartKind::Label:
        return forms::fromAnsi(part.LabelName);
    case PartKind::Field:
        break;
    }
    const int entry = totalsLine ? -1 : fieldEntryOf(part.PartName, false);
    if (entry < 0)
        return forms::fromAnsi(part.PartName);
    return QString::fromStdString(displayNames[static_cast<std::size_t>(entry)]);
}

std::optional<int> readPartWidth(const QString& text) {
    bool ok = false;
    const QString trimmed = text.trimmed();
    // Digits alone, after an optional sign: toInt would also take other notations.
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        // Only index 0 may hold a sign, so "+5" passes this loop but "5+" does not; an empty text
        // or a lone "-" also passes here and is then refused by toInt.
        const bool sign = i == 0 && (trimmed[i] == '-' || trimmed[i] == '+');
        if (!sign && !(trimmed[i] >= '0' && trimmed[i] <= '9'))
            return std::nullopt;
    }
    const int value = trimmed.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void storePart(ReportLine& line, int partIndex, const PartChoice& choice, bool totalsLine,
               int reportWidth) {
    ReportPart& part = line[static_cast<std::size_t>(partIndex)];
    // The width goes in before refitLine so that the refit works with this part's new width.
    part.FieldWidth = static_cast<std::int16_t>(choice.width);
    refitLine(line, reportWidth);
    // Both are reset so that a part turned from a field or label into another kind keeps no old
    // label text or field number.
    part.LabelName.clear();
    part.FieldNumber = 0;
    switch (choice.kind) {
    case PartKind::Filler:
        part.PartName = FillerPartName;
        break;
    case PartKind::Label:
        part.PartName = LabelPartName;
        part.LabelName = cut(choice.label, LabelNameCapacity);
        break;
    case PartKind::Field: {
        const auto entry = static_cast<std::size_t>(choice.fieldEntry);
        part.PartName =
            cut(totalsLine ? TotalFieldNames[entry] : model::ItemFields[entry].tableName,
                PartNameCapacity);
        // FieldNumber is 1-based: entry 0 is stored as 1, leaving 0 for filler and label parts.
        part.FieldNumber = static_cast<std::uint8_t>(entry + 1);
        break;
    }
    }
}

} // namespace reports
