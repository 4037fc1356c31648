/*
 * Runs the Search and Replace dialog. The user picks an item field, types a value to find and a
 * replacement, and may ask to confirm each change. StartButtonClick gathers the field's display
 * name, table position and definition, lets planReplace check the texts, and on refusal focuses
 * the box named in the refusal. runReplace closes the shared database, checks whether the file is
 * in use, reopens the table exclusively and runs replaceAll with hooks that refresh the counters
 * and ask the question. It then reopens the table shared, rebuilding the sort index after a
 * failure. The record the viewer showed, the counters and the suspended search are restored before
 * the user hears the outcome.
 */
#include "records/SrchRep.h"

#include "find/SortIndex.h"
#include "model/ItemSchema.h"
#include "model/ItemTable.h"
#include "model/NumberText.h"
#include "platform/forms/EditMask.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/MessageBox.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <memory>

namespace records {
namespace {

const QString InUseMessage =
    "Search and Replace requires exclusive use of the DBase File.  Make sure that the DBase File "
    "is not in use by another program  or that no other users are running the software or that "
    "no other copies of the software are in use.";
const QString NotTakenMessage =
    "Error in running search and replace.  Search and replace will be aborted.";
const QString DateMask = "99/99/0000;1";
const QString NumberMask = "ccccccccc;1";
// How often the counters are shown while records go by without a question.
constexpr int CountsEveryMilliseconds = 100;

QFont arial(int pixels) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    return font;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, QRect place,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* result = new QLabel(caption, parent);
    result->setObjectName(name);
    result->setAlignment(alignment);
    result->setGeometry(place);
    return result;
}

QString countText(std::uint64_t count) {
    // Counts are passed to the shared number formatter as doubles with no decimals.
    return QString::fromStdString(model::USNumberText(static_cast<double>(count), 0, 0));
}

QString changedRecords(std::uint64_t changed) {
    // Only exactly 1 takes the singular: "1 record was changed" but "0 records were changed".
    return countText(changed) + (changed == 1 ? " record was" : " records were") + " changed";
}

} // namespace

TSearchAndReplace::TSearchAndReplace(QWidget* owner, model::OpenDatabase& database)
    : QDialog(owner), database_(database) {
    setObjectName("SearchAndReplace");
    setWindowTitle("Search and Replace");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(arial(15));
    setFixedSize(430, 272);

    FieldLabel = label(this, "FieldLabel", "Field ", {16, 14, 140, 26});
    FieldBox = new QComboBox(this);
    FieldBox->setObjectName("FieldBox");
    FieldBox->setEditable(false);
    FieldBox->setMaxVisibleItems(15);
    FieldBox->setGeometry(160, 14, 254, 26);
    SearchLabel = label(this, "SearchLabel", "Text To Search For", {16, 52, 140, 26});
    SearchText = new forms::MaskEdit(this);
    SearchText->setObjectName("SearchText");
    SearchText->setGeometry(160, 52, 254, 26);
    ReplaceLabel = label(this, "ReplaceLabel", "Replacement Text", {16, 90, 140, 26});
    ReplaceText = new forms::MaskEdit(this);
    ReplaceText->setObjectName("ReplaceText");
    ReplaceText->setGeometry(160, 90, 254, 26);
    ConfirmBox = new QCheckBox("Confirm Before Replacing", this);
    ConfirmBox->setObjectName("ConfirmBox");
    ConfirmBox->setGeometry(160, 124, 254, 24);
    StartButton = new QPushButton("&Start Search", this);
    StartButton->setObjectName("StartButton");
    StartButton->setGeometry(70, 156, 130, 34);
    CancelButton = new QPushButton("&Cancel", this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setGeometry(230, 156, 130, 34);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(10, 200, 410, 62);
    const Qt::Alignment centred = Qt::AlignCenter;
    ProcessedLabel = label(this, "ProcessedLabel", "Processed", {30, 204, 120, 20}, centred);
    FoundLabel = label(this, "FoundLabel", "Found", {155, 204, 120, 20}, centred);
    ChangedLabel = label(this, "ChangedLabel", "Changed", {280, 204, 120, 20}, centred);
    ProcessedCount = label(this, "ProcessedCount", "", {30, 228, 120, 22}, centred);
    FoundCount = label(this, "FoundCount", "", {155, 228, 120, 22}, centred);
    ChangedCount = label(this, "ChangedCount", "", {280, 228, 120, 22}, centred);

    // The display names change only between showings of this window.
    for (const std::string& name : database_.settings.fieldNames)
        FieldBox->addItem(QString::fromStdString(name));
    // The box starts with no entry selected, so no field-specific mask is set until the user makes
    // a choice.
    FieldBox->setCurrentIndex(-1);

    // The signal is connected only after the items are filled and the index cleared, so setting up
    // the box does not reach FieldBoxChange.
    connect(FieldBox, &QComboBox::currentIndexChanged, this, &TSearchAndReplace::FieldBoxChange);
    connect(StartButton, &QPushButton::clicked, this, &TSearchAndReplace::StartButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TSearchAndReplace::CancelButtonClick);
}

void TSearchAndReplace::showEvent(QShowEvent* event) {
    // Only shows caused by the program apply presentation and colours. A restore from the window
    // system does not.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TSearchAndReplace::FormShow() {
    ui::PresentDialog(*this, database_);
    SetColors();
}

void TSearchAndReplace::SetColors() {
    ui::SetColors(
        database_.settings.colorSets[model::ConfigureColorSet],
        {.window = this,
         .minorTitles = {FieldLabel, SearchLabel, ReplaceLabel, ProcessedLabel, FoundLabel,
                         ChangedLabel, ProcessedCount, FoundCount, ChangedCount},
         .panels = {Bevel1},
         .edits = {SearchText, ReplaceText},
         .combos = {FieldBox},
         .checks = {ConfirmBox}});
}

void TSearchAndReplace::FieldBoxChange(int index) {
    // -1 arrives when the selection is cleared. Names beyond the schema's field count are ignored
    // too. In both cases fieldNumber_ and the masks keep their previous state.
    if (index < 0 || index >= model::ItemFieldCount)
        return;
    fieldNumber_ = index + 1;
    const model::ItemField& field = model::ItemFields[static_cast<std::size_t>(index)];
    const QChar separator = database_.formats.dateSeparator;
    // Both boxes get the same setup because the search value and the replacement are of the same
    // kind. Date masks use the database's current date separator.
    for (forms::MaskEdit* box : {SearchText, ReplaceText}) {
        switch (field.kind) {
        case model::FieldKind::Text:
            // Text fields get no mask, and typing is capped at the schema width of the field.
            box->setEditMask("", separator);
            box->setMaxLength(field.width);
            break;
        case model::FieldKind::Date:
            box->setEditMask(DateMask, separator);
            break;
        case model::FieldKind::Integer:
        case model::FieldKind::Float:
            box->setEditMask(NumberMask, separator);
            break;
        }
    }
}

void TSearchAndReplace::CancelButtonClick() {
    reject();
}

void TSearchAndReplace::StartButtonClick() {
    // 1 to 5, and the replacement checked against the field before anything changes.
    const dbase::Table& table = database_.MyTable;
    ReplaceRequest request;
    request.fieldNumber = fieldNumber_;
    request.searchText = SearchText->maskedText();
    request.replaceText = ReplaceText->maskedText();
    // With no field chosen, the request goes on with field number 0, so planReplace answers with
    // the "no field" refusal.
    if (fieldNumber_ > 0) {
        const std::size_t number = static_cast<std::size_t>(fieldNumber_);
        request.displayName = QString::fromStdString(database_.settings.fieldNames[number - 1]);
        // A closed table, or one without this field, yields -1, and the run is abandoned with the
        // general error before any checks.
        request.tableField =
            table.isOpen() ? table.fieldIndex(model::ItemFields[number - 1].tableName) : -1;
        if (request.tableField < 0) {
            forms::showError(this, NotTakenMessage);
            return;
        }
        // The definition comes from the table as it is open now, so width and decimals are checked
        // against the real field.
        request.definition = table.fields()[static_cast<std::size_t>(request.tableField)].def;
    }
    const auto planned = planReplace(request, database_.formats);
    if (const auto* refusal = std::get_if<ReplaceRefusal>(&planned)) {
        forms::showError(this, refusal->message);
        // The focus moves to the box the refusal names, so the user lands on the text to correct.
        QWidget* box = refusal->box == ReplaceBox::Field    ? static_cast<QWidget*>(FieldBox)
                       : refusal->box == ReplaceBox::Search ? SearchText
                                                            : ReplaceText;
        box->setFocus();
        return;
    }
    runReplace(std::get<ReplacePlan>(planned));
}

void TSearchAndReplace::runReplace(const ReplacePlan& plan) {
    dbase::Table& table = database_.MyTable;
    // The viewer's record is remembered before the table closes, with 0 meaning none, so returnTo
    // can come back to it afterwards.
    const dbase::Table::Bookmark current = table.isOpen() ? table.bookmark() : 0;
    // 6
    try {
        // A failure to close is reported but does not end the attempt, and the in-use check still
        // follows.
        database_.close();
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
    }
    // When another user holds the file, the table is reopened shared and the viewer restored, with
    // nothing changed.
    if (model::DBaseInUse(table.path())) {
        forms::showError(this, InUseMessage);
        giveTableBack();
        returnTo(current);
        return;
    }
    // 7 to 14. The search in force comes back on every way out of this block, before the user
    // hears how the run ended.
    ReplaceCounts counts;
    // Zero counters are shown before the first record is read.
    showCounts(counts);
    setRunning(true);
    // NotTaken remains the outcome unless the exclusive open succeeds.
    enum class Outcome { NotTaken, Failed, Cancelled, Completed } outcome = Outcome::NotTaken;
    QString failure;
    {
        // The suspension lasts until the closing brace, so the search comes back after the table
        // has been reopened.
        const model::SearchSuspension suspended(database_);
        // The wait pointer lasts for the whole block, except while the confirm hook has a question
        // open.
        std::optional<WaitPointer> waiting(std::in_place);
        if (takeTableForItself()) {
            try {
                outcome = replaceAll(table, plan, runHooks(waiting, counts), counts)
                              ? Outcome::Completed
                              : Outcome::Cancelled;
                // An error in closing or reopening after the walk also lands in the catch below,
                // which turns a finished run into Failed.
                database_.close();
                reopenShared();
            } catch (const std::exception& error) {
                outcome = Outcome::Failed;
                failure = forms::errorText(error);
                closeAfterFailure();
                // After a failure the sort index is rebuilt, because the records may have changed
                // while the index did not.
                reopenInSortOrder();
            }
        } else {
            // The exclusive open failed, so the table is reopened shared and the outcome stays
            // NotTaken.
            giveTableBack();
        }
    }
    returnTo(current);
    showCounts(counts);
    // Controls are re-enabled only after the viewer and counters are restored.
    setRunning(false);
    switch (outcome) {
    case Outcome::NotTaken:
        forms::showError(this, NotTakenMessage);
        return;
    case Outcome::Failed:
        // Records changed before the error stay changed; the user hears how many.
        forms::showError(this, "Search and replace stopped on an error.  " +
                                   changedRecords(counts.changed) + " before it.\n\n" + failure);
        return;
    case Outcome::Cancelled:
        forms::showNotice(this,
                          "Search and Replace cancelled.  " + changedRecords(counts.changed) + ".",
                          "Notice");
        break;
    case Outcome::Completed:
        // 15
        forms::showNotice(this, "Global Search and Replace Complete.", "Finished");
        break;
    }
    // Only Cancelled and Completed close the dialog. After NotTaken or Failed it stays open for
    // another try.
    accept();
}

// The counters while records go by, and the question before each change when asked for.
ReplaceHooks TSearchAndReplace::runHooks(std::optional<WaitPointer>& waiting,
                                         const ReplaceCounts& counts) {
    ReplaceHooks hooks;
    // The checkbox is read once, so ticking it during the run has no effect.
    const bool confirming = ConfirmBox->isChecked();
    // The timer is held by shared pointer so that every copy of the std::function shares one
    // elapsed clock.
    auto sinceShown = std::make_shared<QElapsedTimer>();
    sinceShown->start();
    hooks.progress = [this, confirming, sinceShown](const ReplaceCounts& now) {
        // Without questions, the counters are redrawn at most every 100 milliseconds. With
        // questions, they are redrawn after every record. processEvents excludes user input, so
        // the window repaints without acting on clicks during the run.
        if (confirming || sinceShown->elapsed() >= CountsEveryMilliseconds) {
            showCounts(now);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceShown->restart();
        }
    };
    if (confirming)
        hooks.confirm = [this, &waiting, &counts](const std::string& item) {
            showCounts(counts);
            // The wait pointer is removed while the question is open and restored afterwards,
            // whatever the answer.
            waiting.reset();
            const ReplaceAnswer answer = askBeforeChanging(item);
            waiting.emplace();
            return answer;
        };
    return hooks;
}

// 8: the table opens for this run alone, in the order it had; the tag "NewIndex" stays in the
// index file throughout, so a run that dies never leaves the table without it.
bool TSearchAndReplace::takeTableForItself() {
    // Exclusive mode is set before the open. If the open fails, giveTableBack clears the flag
    // again through reopenShared.
    try {
        database_.MyTable.setExclusive(true);
        database_.open();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TSearchAndReplace::giveTableBack() {
    try {
        reopenShared();
    } catch (const std::exception&) {
        // If reopening shared fails, the table is closed and reopened with its sort index rebuilt.
        closeAfterFailure();
        reopenInSortOrder();
    }
}

void TSearchAndReplace::closeAfterFailure() {
    try {
        database_.close();
    } catch (const std::exception&) {
        // The index is made anew as the table opens again.
    }
}

// The index file may have fallen behind the records: "NewIndex" is made anew as the table
// opens again.
void TSearchAndReplace::reopenInSortOrder() {
    dbase::Table& table = database_.MyTable;
    // The exclusive flag is cleared first so that both attempts below open the table shared.
    table.setExclusive(false);
    try {
        // The rebuild comes first. If it throws, the second attempt keeps the existing index file.
        find::prepareSortIndex(table, database_.sortExpression, find::SortIndexChoice::Rebuild);
        database_.reopen();
        return;
    } catch (const std::exception&) {
        // Another run took the table in between: its index file is read as it is.
    }
    try {
        database_.close();
        find::prepareSortIndex(table, database_.sortExpression,
                               find::SortIndexChoice::KeepExisting);
        database_.reopen();
    } catch (const std::exception& error) {
        // The table stays closed; the viewer shows no items and the user hears why.
        forms::showError(this, forms::errorText(error));
    }
}

void TSearchAndReplace::reopenShared() {
    database_.MyTable.setExclusive(false);
    database_.reopen();
}

void TSearchAndReplace::returnTo(dbase::Table::Bookmark current) {
    dbase::Table& table = database_.MyTable;
    // The data source is told about the move only when gotoBookmark reports success. A bookmark of
    // 0 or a closed table leaves the position alone.
    if (current != 0 && table.isOpen() && table.gotoBookmark(current))
        database_.MyDataSource.notifyCurrentChanged();
}

ReplaceAnswer TSearchAndReplace::askBeforeChanging(const std::string& item) {
    const int answer =
        forms::showMessage({"Item = \"" + QString::fromStdString(item) + "\".  Change this record?",
                            "Confirm", forms::Yes | forms::No | forms::YesToAll | forms::Cancel,
                            forms::MessageIcon::Question, forms::Yes, false, this});
    // Any result other than the three listed answers counts as Cancel.
    switch (answer) {
    case forms::Yes:
        return ReplaceAnswer::Yes;
    case forms::YesToAll:
        return ReplaceAnswer::YesToAll;
    case forms::No:
        return ReplaceAnswer::No;
    default:
        return ReplaceAnswer::Cancel;
    }
}

void TSearchAndReplace::showCounts(const ReplaceCounts& counts) {
    ProcessedCount->setText(countText(counts.processed));
    FoundCount->setText(countText(counts.found));
    ChangedCount->setText(countText(counts.changed));
}

// While the run goes on nothing in the window may start another or close it.
void TSearchAndReplace::setRunning(bool running) {
    // Cancel is disabled along with the rest, so the window cannot be closed from its own buttons
    // until the run ends.
    for (QWidget* control : std::initializer_list<QWidget*>{FieldBox, SearchText, ReplaceText,
                                                            ConfirmBox, StartButton, CancelButton})
        control->setEnabled(!running);
}

} // namespace records
