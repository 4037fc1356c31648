/*
 * Checks a search-and-replace request and turns its two typed texts into values of the chosen
 * field's kind. planReplace trims both texts and checks the field number. It then dispatches on
 * the field's kind in the item schema to planText, planNumber or planDate. Each of these either
 * fills the ReplacePlan or returns a ReplaceRefusal naming the box to return to and the message to
 * show. Only the replacement is checked against the field's width, decimals and character set,
 * because it is the value that gets written.
 */
#include "records/ReplaceRules.h"

#include "model/ItemSchema.h"
#include "platform/text/Cp1252.h"
#include "records/EditRules.h"

#include <cmath>
#include <optional>

namespace records {
namespace {

const QString NoFieldMessage = "No field has been selected.";
const QString BadSearchValue = "Invalid search value entered.  Please correct.";
const QString BadReplacementValue = "Invalid replacement value entered.  Please correct.";
const QString BadSearchDate = "Invalid search date entered.  Please correct.";
const QString BadReplacementDate = "Invalid replacement date entered.  Please correct.";

ReplaceRefusal refuse(ReplaceBox box, const QString& message) {
    return {box, message};
}

QString quoted(const QString& name) {
    return "\"" + name + "\"";
}

// A stored number is rounded to the field's decimals; a value that would lose digits that way
// is refused rather than changed behind the user's back.
bool keepsItsDecimals(double value, int decimals) {
    // Example with one decimal: 1.25 scales to 12.5, which is 0.5 from its rounding and is
    // refused. 1.2 scales to 12 within floating-point error and passes. The tolerance is 1e-9 up
    // to a scaled value of 1, and beyond that it grows with the value.
    const double scaled = value * std::pow(10.0, decimals);
    return std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::abs(scaled));
}

std::optional<dbase::Date> typedDate(const model::DisplayFormats& formats, const QString& text) {
    // An empty or separators-only date box reads as no date. A blank date can therefore be neither
    // sought nor written.
    if (text.isEmpty() || isBlankDate(text))
        return std::nullopt;
    return model::readDate(formats, text);
}

std::variant<ReplacePlan, ReplaceRefusal> planText(const ReplaceRequest& request,
                                                   ReplacePlan plan) {
    bool lossless = true;
    // A search text with characters that Windows-1252 cannot hold is not refused. It is kept and
    // marked unmatchable, so the run walks the table and finds nothing.
    plan.sought = text::cp1252FromUtf8(request.searchText.toStdString(), &lossless);
    plan.matchable = lossless;
    std::string replacement = text::cp1252FromUtf8(request.replaceText.toStdString(), &lossless);
    // The replacement, unlike the search text, is refused when conversion would lose characters,
    // since it is what gets stored.
    if (!lossless)
        return refuse(ReplaceBox::Replacement,
                      "The replacement text holds a character that the database cannot "
                      "store.  Please correct.");
    // Length is compared in converted bytes, one per character in Windows-1252, against the
    // field's defined length in the open table.
    if (replacement.size() > static_cast<std::size_t>(request.definition.length))
        return refuse(ReplaceBox::Replacement, "The replacement text is longer than the field " +
                                                   quoted(request.displayName) + " holds (" +
                                                   QString::number(request.definition.length) +
                                                   " characters).  Please correct.");
    plan.replacement = std::move(replacement);
    return plan;
}

std::variant<ReplacePlan, ReplaceRefusal> planNumber(const ReplaceRequest& request,
                                                     ReplacePlan plan) {
    const std::optional<double> sought = readDecimal(request.searchText);
    // Numbers go straight to readDecimal without CleanTypedNumber, so a typed grouping separator
    // such as "1,000" makes the value invalid.
    if (!sought)
        return refuse(ReplaceBox::Search, BadSearchValue);
    const std::optional<double> replacement = readDecimal(request.replaceText);
    if (!replacement)
        return refuse(ReplaceBox::Replacement, BadReplacementValue);
    // Width is checked before decimals, so a value that is both too wide and too precise gets the
    // width message.
    if (!fitsNumberField(request.definition, *replacement))
        return refuse(ReplaceBox::Replacement, "The replacement value is too large for the field " +
                                                   quoted(request.displayName) +
                                                   ".  Please correct.");
    if (!keepsItsDecimals(*replacement, request.definition.decimals))
        return refuse(ReplaceBox::Replacement,
                      "The replacement value has more decimal places than the field " +
                          quoted(request.displayName) + " holds (" +
                          QString::number(request.definition.decimals) + ").  Please correct.");
    plan.sought = *sought;
    plan.replacement = *replacement;
    return plan;
}

std::variant<ReplacePlan, ReplaceRefusal>
planDate(const ReplaceRequest& request, const model::DisplayFormats& formats, ReplacePlan plan) {
    const std::optional<dbase::Date> sought = typedDate(formats, request.searchText);
    if (!sought)
        return refuse(ReplaceBox::Search, BadSearchDate);
    const std::optional<dbase::Date> replacement = typedDate(formats, request.replaceText);
    if (!replacement)
        return refuse(ReplaceBox::Replacement, BadReplacementDate);
    plan.sought = *sought;
    plan.replacement = *replacement;
    return plan;
}

} // namespace

std::variant<ReplacePlan, ReplaceRefusal> planReplace(const ReplaceRequest& typed,
                                                      const model::DisplayFormats& formats) {
    ReplaceRequest request = typed;
    request.searchText = typed.searchText.trimmed();
    request.replaceText = typed.replaceText.trimmed();
    // Field numbers run from 1 to ItemFieldCount. Zero means nothing was chosen and is refused
    // before the schema is indexed.
    if (request.fieldNumber < 1 || request.fieldNumber > model::ItemFieldCount)
        return refuse(ReplaceBox::Field, NoFieldMessage);
    ReplacePlan plan;
    // The plan carries the field's position in the open table, which the caller looked up by name.
    // It need not equal fieldNumber - 1.
    plan.field = request.tableField;
    switch (model::ItemFields[static_cast<std::size_t>(request.fieldNumber - 1)].kind) {
    case model::FieldKind::Text:
        return planText(request, std::move(plan));
    case model::FieldKind::Integer:
    case model::FieldKind::Float:
        return planNumber(request, std::move(plan));
    case model::FieldKind::Date:
        break;
    }
    // Date fields, and any kind the switch does not list, are planned as dates.
    return planDate(request, formats, std::move(plan));
}

} // namespace records
