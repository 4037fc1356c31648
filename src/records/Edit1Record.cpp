// The record editor's boxes and the item record: loading, clearing, the change snapshot, the
// checks and the writing of an update, and the Worth totals.

#include "records/Edit1.h"

#include "model/Utility.h"
#include "platform/dbase/DatabaseError.h"
#include "platform/forms/AnsiText.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/EditMask.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"
#include "records/EditRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace records {

namespace {

// The stored Warranty text that ticks the box on load. Any other text, a blank one included,
// leaves it unticked.
const QString WarrantyYes = QStringLiteral("Yes");
// Used for a box that has no entry in typingLimits_, so showText never shortens such a box below
// this length.
constexpr int NoTypingLimit = 32767; // a QLineEdit's own

} // namespace

// -- the boxes ----------------------------------------------------------------------------------

QString TMyEdit::boxText(const QWidget* box) const {
    // Masked date boxes are tested first so that they give their masked text. Any widget that is
    // neither a masked box nor a line edit is read as a drop-down box.
    if (const auto* masked = qobject_cast<const forms::MaskEdit*>(box))
        return masked->maskedText();
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    return static_cast<const QComboBox*>(box)->currentText();
}

// A value longer than the box takes from the keyboard (an amount written with its separators,
// a wider field of a foreign table) is shown whole all the same.
void TMyEdit::showText(QLineEdit* box, const QString& text) {
    // Example: with a typing limit of 10 and a 14-character value, the box takes 14 for now. The
    // next showText with an empty value puts it back to 10.
    const int limit = typingLimits_.value(box, NoTypingLimit);
    box->setMaxLength(std::max<int>(limit, static_cast<int>(text.size())));
    box->setText(text);
}

// Negative when the open table has no such field; every caller here checks for that before using
// the index.
int TMyEdit::fieldIndex(const char* field) const {
    return database_.MyTable.fieldIndex(field);
}

// A field missing from the table reads as empty text, so a table without some field still loads.
QString TMyEdit::fieldText(const char* field) const {
    const int index = fieldIndex(field);
    return index < 0 ? QString() : forms::fromAnsi(database_.MyTable.fieldText(index));
}

// The three other pages are headed with the first field's name and the item text. This runs on
// load, on clear and on leaving Item or a UserDef box, so the headings follow the item as typed.
void TMyEdit::setHeadings() {
    const QString text = pageHeading(fieldName(1), Item->text());
    for (QLabel* heading : {WorthItem, WarrantyItem, OtherItem})
        heading->setText(text);
}

// Takes what the date boxes show now as the baseline for dateToWrite. A blank box stores no date;
// any other text is read back with the database's formats.
void TMyEdit::rememberDates() {
    const auto remember = [this](forms::MaskEdit* box, LoadedDate& loaded) {
        loaded.text = box->maskedText();
        loaded.date = isBlankDate(loaded.text)
                          ? std::nullopt
                          : model::readDate(database_.formats, loaded.text.trimmed());
    };
    remember(WarDate, loadedWarDate_);
    remember(PurchDate, loadedPurchDate_);
}

// The bookmark is taken first so that postRecord can find this same record again, even after the
// search in force has moved the table.
void TMyEdit::LoadInData() {
    const dbase::Table& table = database_.MyTable;
    record_ = table.bookmark();
    // 1
    const std::initializer_list<std::pair<QLineEdit*, const char*>> texts = {
        {Item, "Item"},
        {Brand->lineEdit(), "Brand"},
        {Model, "Model"},
        {Serial, "Serial"},
        {IDMarks, "IDMarks"},
        {Comments, "Descriptio"},
        {Category->lineEdit(), "Category"},
        {Location->lineEdit(), "Location"},
        {TheOwner->lineEdit(), "Owner"},
        {WarNotes, "WarNotes"},
        {Bought->lineEdit(), "BoughtFrom"},
        {UserDef[0], "UserDef1"},
        {UserDef[1], "UserDef2"},
        {UserDef[2], "UserDef3"},
        {UserDef[3], "UserDef4"},
    };
    // showText widens a box where the stored text is longer than its typing limit, so no stored
    // text is cut on display.
    for (const auto& [box, field] : texts)
        showText(box, fieldText(field));
    // The date comes straight from the table rather than from parsing the shown text. The masked
    // text is read after setText, so an untouched box matches loaded.text exactly.
    const auto loadDate = [&](forms::MaskEdit* box, LoadedDate& loaded, const char* field) {
        const int index = fieldIndex(field);
        loaded.date = index < 0 ? std::nullopt : table.fieldDate(index);
        box->setText(loaded.date ? model::dateText(database_.formats, *loaded.date) : QString());
        loaded.text = box->maskedText();
    };
    loadDate(WarDate, loadedWarDate_, "WarDate");
    loadDate(PurchDate, loadedPurchDate_, "PurchDate");
    // 2
    Warranty->setChecked(fieldText("Warranty") == WarrantyYes);
    // 3
    setHeadings();
    // 4
    const auto number = [&](const char* field) {
        const int index = fieldIndex(field);
        return index < 0 ? std::nullopt : table.fieldNumber(index);
    };
    // Amounts are shown as currency text with separators. That text can exceed the typing limit,
    // which is why showText widens the box.
    for (const auto& [box, field] :
         {std::pair{Cost, "Cost"}, std::pair{Value, "Value"}, std::pair{RepCost, "RepCost"}}) {
        const std::optional<double> amount = number(field);
        showText(box, amount ? model::CurrencyText(database_.formats, *amount, 1) : QString());
    }
    // The quantity is shown with no decimals, as a whole count.
    const std::optional<double> quantity = number("Quantity");
    showText(Quantity,
             quantity ? model::NumericText(database_.formats, *quantity, 1, 0) : QString());
    // 5
    CalcTotals();
}

// The defaults of 0 for the amounts and 1 for the quantity make every total read 0. The mode and
// the snapshot are left unchanged; MenuNewClick sets the mode and calls SaveValues afterwards.
void TMyEdit::DoClear() {
    for (QLineEdit* box : {Item, Brand->lineEdit(), Model, Serial, IDMarks, Comments,
                           Category->lineEdit(), Location->lineEdit(), TheOwner->lineEdit()})
        showText(box, QString());
    for (QLineEdit* box : {Cost, Value, RepCost})
        showText(box, "0");
    showText(Quantity, "1");
    Warranty->setChecked(false);
    showText(WarNotes, QString());
    WarDate->clear();
    PurchDate->clear();
    showText(Bought->lineEdit(), QString());
    for (QLineEdit* box : UserDef)
        showText(box, QString());
    // The cleared dates become the baseline, so a date typed later is always read from its text.
    rememberDates();
    CalcTotals();
}

// Each box's text is cut to its snapshot length. The window title is reset here, so callers that
// want another title set it after this call.
void TMyEdit::SaveValues() {
    snapshot_.clear();
    for (const SnapshotBox& entry : snapshotBoxes_)
        snapshot_ << boxText(entry.box).left(entry.length);
    snapshotWarranty_ = Warranty->isChecked();
    setWindowTitle("Edit");
}

bool TMyEdit::ValuesChanged() const {
    for (std::size_t i = 0; i < snapshotBoxes_.size(); ++i) {
        const QWidget* box = snapshotBoxes_[i].box;
        // Before any snapshot has been taken, value() gives empty text, so any non-empty box
        // counts as changed.
        const QString& kept = snapshot_.value(static_cast<qsizetype>(i));
        const QString now = boxText(box);
        // Date boxes are compared trimmed, so differences in padding of the masked text do not
        // count as a change.
        const bool isDate = box == WarDate || box == PurchDate;
        if (isDate ? now.trimmed() != kept.trimmed() : now != kept)
            return true;
    }
    return Warranty->isChecked() != snapshotWarranty_;
}

// -- the update ---------------------------------------------------------------------------------

bool TMyEdit::DoUpdate() {
    // 1, 2
    if (!checkDate(WarDate, "Invalid warranty date specified.  Please correct.") ||
        !checkDate(PurchDate, "Invalid purchase date specified.  Please correct."))
        return false;
    // 3, 4, 5
    if (!checkAmount(Cost, "Cost", "Invalid cost specified.  Please correct.") ||
        !checkAmount(Value, "Value", "Invalid value specified.  Please correct.") ||
        !checkAmount(RepCost, "RepCost", "Invalid replacement cost specified.  Please correct."))
        return false;
    // 6
    if (!checkQuantity())
        return false;
    // 7
    addToLists();
    // 8, 9, 10
    return postRecord();
}

// The page is turned before the focus is set, so the box being refused is visible when it takes
// the focus.
void TMyEdit::refuse(const QString& message, Page page, QWidget* box) {
    forms::showError(this, message);
    turnTo(page);
    box->setFocus();
}

// Blank gives no date. Unchanged text gives the stored date, so a two-digit year is not read
// again. Any other text is parsed, and text that cannot be parsed also gives no date.
std::optional<dbase::Date> TMyEdit::dateToWrite(forms::MaskEdit* box,
                                                const LoadedDate& loaded) const {
    const QString text = box->maskedText();
    if (isBlankDate(text))
        return std::nullopt;
    if (text == loaded.text)
        return loaded.date;
    return model::readDate(database_.formats, text.trimmed());
}

bool TMyEdit::checkDate(forms::MaskEdit* box, const QString& message) {
    const LoadedDate& loaded = box == WarDate ? loadedWarDate_ : loadedPurchDate_;
    // A blank date is accepted. A non-blank date must read as a date. Both date checks send the
    // user to the Warranty page.
    if (isBlankDate(box->maskedText()) || dateToWrite(box, loaded))
        return true;
    refuse(message, Page::Warranty, box);
    return false;
}

// An amount the table's field cannot hold is refused here, before anything is written.
bool TMyEdit::checkAmount(QLineEdit* box, const char* field, const QString& message) {
    // The amount must read with the database's formats and must fit the field's definition. Where
    // the table lacks the field, readability alone decides.
    const std::optional<double> amount = readAmount(database_.formats, box->text());
    const int index = fieldIndex(field);
    if (amount && (index < 0 || fitsNumberField(database_.MyTable.fields()[index].def, *amount)))
        return true;
    refuse(message, Page::Worth, box);
    return false;
}

bool TMyEdit::checkQuantity() {
    // As with the amounts, but the quantity must also read as a 32-bit whole number.
    const std::optional<std::int32_t> quantity = readQuantity(database_.formats, Quantity->text());
    const int index = fieldIndex("Quantity");
    if (quantity &&
        (index < 0 || fitsNumberField(database_.MyTable.fields()[index].def, *quantity)))
        return true;
    refuse("Invalid quantity specified.  Please correct.", Page::Worth, Quantity);
    return false;
}

// The viewer's drop-downs show the same lists, so they take the new entries too.
void TMyEdit::addToLists() {
    AddToList(Brand, model::DataList::Brand);
    AddToList(Location, model::DataList::Location);
    AddToList(Category, model::DataList::Category);
    AddToList(TheOwner, model::DataList::Owner);
    AddToList(Bought, model::DataList::PurchasedFrom);
}

// An engine refusal (the table busy, a full disk) is shown and the record is left as it was:
// the pending insert or edit is cancelled, and the boxes and the mode stay for another try.
bool TMyEdit::postRecord() {
    // Any mode other than Edit inserts a new record, including Add after New or Copy.
    dbase::Table& table = database_.MyTable;
    forms::DataSource& source = database_.MyDataSource;
    const bool inserting = mode_ != model::EditorMode::Edit;
    // Once created, the suspension lasts until postRecord returns, covering the write and the
    // post.
    std::optional<model::SearchSuspension> suspended;
    try {
        if (inserting) {
            source.insert();
        } else {
            if (!table.gotoBookmark(record_)) {
                // An earlier update took the record out of the search in force.
                suspended.emplace(database_);
                if (!table.gotoBookmark(record_))
                    throw dbase::DatabaseError("The item being edited no longer exists.");
            }
            source.edit();
        }
        writeFields();
        // If the shown count grew, the new record is visible and its bookmark is taken. Otherwise
        // the search in force hides it, and the table's physical record count is kept as its
        // bookmark.
        const int shownBefore = table.recordCount();
        source.post();
        if (inserting)
            record_ =
                table.recordCount() > shownBefore ? table.bookmark() : table.info().physicalRecords;
    } catch (const std::exception& error) {
        // Only an insert or edit that is still pending is cancelled; a failure before insert or
        // edit leaves nothing to undo.
        if (source.isEditing())
            source.cancel();
        forms::showError(this, forms::errorText(error));
        return false;
    }
    // After a successful post the mode becomes Edit, so a second update edits this record instead
    // of inserting it again.
    mode_ = model::EditorMode::Edit;
    // The dates just written become the new baseline for a later update.
    rememberDates();
    return true;
}

void TMyEdit::writeFields() {
    dbase::Table& table = database_.MyTable;
    const auto text = [&](const char* field, const QString& value) {
        // Every text is trimmed before it is converted to the table's ANSI text.
        table.setFieldText(fieldIndex(field), forms::toAnsi(value.trimmed()));
    };
    text("Item", Item->text());
    text("Brand", Brand->currentText());
    text("Model", Model->text());
    text("Serial", Serial->text());
    text("Location", Location->currentText());
    text("Descriptio", Comments->text());
    text("BoughtFrom", Bought->currentText());
    text("IDMarks", IDMarks->text());
    text("Category", Category->currentText());
    text("WarNotes", WarNotes->text());
    text("Owner", TheOwner->currentText());
    // Untouched date boxes write back exactly the dates that were loaded.
    table.setFieldDate(fieldIndex("WarDate"), dateToWrite(WarDate, loadedWarDate_));
    table.setFieldDate(fieldIndex("PurchDate"), dateToWrite(PurchDate, loadedPurchDate_));
    // The checks have read every amount already.
    table.setFieldNumber(fieldIndex("Cost"), readAmount(database_.formats, Cost->text()));
    table.setFieldNumber(fieldIndex("Value"), readAmount(database_.formats, Value->text()));
    table.setFieldNumber(fieldIndex("RepCost"), readAmount(database_.formats, RepCost->text()));
    // A quantity that cannot be read would be written as 0, but checkQuantity has already refused
    // that case.
    table.setFieldNumber(fieldIndex("Quantity"),
                         readQuantity(database_.formats, Quantity->text()).value_or(0));
    // Warranty is written through YesNoText, not through WarrantyYes.
    text("Warranty", QString::fromStdString(model::YesNoText(Warranty->isChecked())));
    // The field names are built as UserDef1 to UserDef4, matching UserDef[0] to UserDef[3].
    for (std::size_t i = 0; i < UserDef.size(); ++i)
        text(("UserDef" + std::to_string(i + 1)).c_str(), UserDef[i]->text());
}

// -- totals and leaving the boxes ---------------------------------------------------------------

// A total whose factors do not read as numbers (until the box is left or the update reports it)
// shows nothing rather than a figure that is not the item's.
void TMyEdit::CalcTotals() {
    // Example: a quantity of 3 and a cost of 12.50 show a total cost of 37.50 as currency text,
    // followed by a space.
    const std::optional<std::int32_t> quantity = readQuantity(database_.formats, Quantity->text());
    const auto total = [&](QLabel* label, QLineEdit* box) {
        const std::optional<double> amount = readAmount(database_.formats, box->text());
        label->setText(quantity && amount
                           ? model::CurrencyText(database_.formats, *quantity * *amount, 1) + " "
                           : QString());
    };
    total(TotCostLabel, Cost);
    total(TotRepCostLabel, RepCost);
    total(TotValueLabel, Value);
}

void TMyEdit::amountExit(QLineEdit* box) {
    // An empty box is left empty. Text that cannot be read is left as typed, for DoUpdate to
    // refuse. A readable amount is rewritten as currency text.
    if (!box->text().trimmed().isEmpty())
        if (const std::optional<double> amount = readAmount(database_.formats, box->text()))
            showText(box, model::CurrencyText(database_.formats, *amount, 1));
    CalcTotals();
}

void TMyEdit::CostExit() {
    amountExit(Cost);
}

void TMyEdit::ValueExit() {
    amountExit(Value);
}

void TMyEdit::RepCostExit() {
    amountExit(RepCost);
}

void TMyEdit::QuantityExit() {
    // The box is reformatted with no decimals when its text reads as a number. The totals are then
    // recalculated from the new text.
    if (!Quantity->text().trimmed().isEmpty())
        if (const std::optional<double> number =
                readQuantityNumber(database_.formats, Quantity->text()))
            showText(Quantity, model::NumericText(database_.formats, *number, 1, 0));
    CalcTotals();
}

void TMyEdit::ItemExit() {
    // Only the page headings depend on Item and the UserDef boxes.
    setHeadings();
}

} // namespace records
