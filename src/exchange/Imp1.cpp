/*
 * The import format window. It picks a file type, lets the user choose a file of that type, reads
 * the file's field names and hands them with the file to the field-matching dialog. The stored
 * import type sets the radio buttons on each non-spontaneous show. Select File and every close
 * write the chosen type back to the settings. A read error or a file without usable field names
 * ends in a message and leaves the window open; after the matching dialog returns, this window
 * closes.
 */
#include "exchange/Imp1.h"

#include "exchange/DelimitedText.h"
#include "exchange/ExportTarget.h"
#include "exchange/Import1.h"
#include "exchange/ImportSource.h"
#include "model/AppPaths.h"
#include "platform/forms/AnsiText.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/FileDialog.h"
#include "platform/forms/MessageBox.h"
#include "ui/Presentation.h"
#include "ui/WindowColors.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace exchange {

namespace {

// Sets the object name and geometry and returns the widget, so each control is made, named and
// placed in one expression.
template <class Widget> Widget* named(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

const QString NotDelimitedText =
    "The file selected does not appear to be an ASCII delimited text file.  "
    "An ASCII delimited file requires a unique format of each field being "
    "surrounded by double quotes and separated by a comma.  ";

// Every code other than FieldTooLong and TooManyFields gets the unmatched-quote text; DoAscii
// passes only failing codes.
QString firstLineMessage(FirstLineCode code) {
    switch (code) {
    case FirstLineCode::FieldTooLong:
        return NotDelimitedText +
               "The selected file has a field that is greater than 255 characters.";
    case FirstLineCode::TooManyFields:
        return NotDelimitedText + "The selected file has too many fields.  " +
               "There are at least 10 more fields than are required by Pennyhold.";
    default:
        return NotDelimitedText + "The selected file had an unexpected end of a line most "
                                  "likely due to an unmatched quote.";
    }
}

} // namespace

TImportFormat::TImportFormat(QWidget* owner, model::OpenDatabase& database)
    : QDialog(owner), database_(database) {
    setObjectName("ImportFormat");
    setWindowTitle("Import Format");
    resize(300, 196);
    MyPanel = named(new QGroupBox(this), "MyPanel", QRect(12, 10, 276, 110));
    AsciiDelimited = named(new QRadioButton("Ascii Delimited File", MyPanel), "AsciiDelimited",
                           QRect(16, 12, 250, 24));
    DBFFormat =
        named(new QRadioButton("DBase File (DBF)", MyPanel), "DBFFormat", QRect(16, 44, 250, 24));
    SpreadsheetCsvFormat = named(new QRadioButton("Spreadsheet CSV (UTF-8)", MyPanel),
                                 "SpreadsheetCsvFormat", QRect(16, 76, 250, 24));
    FileButton = named(new QPushButton("Select &File", this), "FileButton", QRect(46, 140, 98, 33));
    CancelButton = named(new QPushButton("&Cancel", this), "CancelButton", QRect(156, 140, 98, 33));
    FileButton->setDefault(true);
    connect(FileButton, &QPushButton::clicked, this, &TImportFormat::FileButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TImportFormat::CancelButtonClick);
}

void TImportFormat::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as a restore after minimizing. They skip
    // FormShow so the current choice is not reset from the settings.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TImportFormat::FormShow() {
    ui::PresentDialog(*this, database_);
    // An unknown stored type selects ASCII delimited, because exchangeFormatOf maps it that way.
    switch (exchangeFormatOf(database_.settings.importFileType)) {
    case ExchangeFormat::DBase:
        DBFFormat->setChecked(true);
        break;
    case ExchangeFormat::SpreadsheetCsv:
        SpreadsheetCsvFormat->setChecked(true);
        break;
    case ExchangeFormat::AsciiDelimited:
        AsciiDelimited->setChecked(true);
        break;
    }
    SetColors();
}

void TImportFormat::SetColors() {
    ui::SetColors(database_.settings.colorSets[model::ConfigureColorSet],
                  {.window = this,
                   .panels = {MyPanel},
                   .radios = {AsciiDelimited, DBFFormat, SpreadsheetCsvFormat}});
}

void TImportFormat::FileButtonClick() {
    if (DBFFormat->isChecked()) {
        // The type is stored before the file dialog opens, so it is kept even if that dialog is
        // cancelled.
        database_.settings.importFileType = static_cast<std::int32_t>(ExchangeFormat::DBase);
        DoDBF();
    } else if (SpreadsheetCsvFormat->isChecked()) {
        database_.settings.importFileType =
            static_cast<std::int32_t>(ExchangeFormat::SpreadsheetCsv);
        DoCsv();
    } else {
        database_.settings.importFileType =
            static_cast<std::int32_t>(ExchangeFormat::AsciiDelimited);
        DoAscii();
    }
}

std::optional<QString> TImportFormat::chooseFile(const QString& filter, const QString& extension) {
    forms::FileDialogRequest dialog;
    dialog.kind = forms::FileDialogRequest::Kind::Open;
    dialog.title = "Import Data";
    dialog.filter = filter;
    dialog.defaultExtension = extension;
    dialog.fileMustExist = true;
    dialog.pathMustExist = true;
    // The dialog starts at the last imported file, and only a chosen file replaces it; Cancel
    // keeps the old one.
    dialog.initialPath = QString::fromStdString(database_.settings.lastImportFile);
    dialog.owner = this;
    std::optional<QString> path = forms::runFileDialog(dialog);
    if (path)
        database_.settings.lastImportFile = path->toStdString();
    return path;
}

void TImportFormat::DoAscii() {
    const std::optional<QString> path = chooseFile("Ascii Delimited Text (*.TXT)|*.TXT", "TXT");
    if (!path)
        return;
    ImportFile file;
    file.format = ExchangeFormat::AsciiDelimited;
    file.path = *path;
    // The whole file is read once here, and its bytes travel in the ImportFile along with the
    // path.
    try {
        file.bytes = readImportFile(path->toStdString());
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
        return;
    }
    DelimitedReader reader(file.bytes);
    const FirstLine first = reader.firstLine();
    // The first line must parse as field names; any failure stops before the matching dialog.
    if (first.code != FirstLineCode::Ok) {
        forms::showError(this, firstLineMessage(first.code));
        return;
    }
    // A byte order mark means the names are decoded as UTF-8; without one they are decoded as ANSI
    // text.
    for (const std::string& name : first.names)
        file.fieldNames << (reader.hasByteOrderMark() ? QString::fromUtf8(name)
                                                      : forms::fromAnsi(name));
    showMatching(std::move(file));
}

// Any table the engine reads is taken, whatever program wrote it; the open database itself is
// refused, since its own appends would be read back without end.
void TImportFormat::DoDBF() {
    const std::optional<QString> path = chooseFile("DBase  (*.DBF)|*.DBF", "DBF");
    if (!path)
        return;
    // A chosen name without the DBF extension is refused before any table is opened.
    if (!model::hasDbfExtension(*path)) {
        forms::showError(this, "Invalid file type selected.");
        return;
    }
    if (isOpenDatabaseFile(database_, *path)) {
        forms::showError(this, "The open database cannot be imported into itself.");
        return;
    }
    ImportFile file;
    file.format = ExchangeFormat::DBase;
    file.path = *path;
    try {
        // The table is opened read-only just to list its field names, each converted to UTF-8 and
        // cut to ImportFieldNameLength. For a dBase source, file.bytes stays empty.
        dbase::Table table;
        table.setDatabaseName(QFileInfo(*path).path().toStdString());
        table.setTableName(QFileInfo(*path).fileName().toStdString());
        table.setReadOnly(true);
        table.open();
        for (const dbase::FieldLayout& field : table.fields())
            file.fieldNames << QString::fromStdString(table.toUtf8(field.def.name))
                                   .left(static_cast<int>(ImportFieldNameLength));
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
        return;
    }
    showMatching(std::move(file));
}

void TImportFormat::DoCsv() {
    const std::optional<QString> path = chooseFile("Spreadsheet CSV (*.csv)|*.csv", "csv");
    if (!path)
        return;
    ImportFile file;
    file.format = ExchangeFormat::SpreadsheetCsv;
    file.path = *path;
    try {
        file.bytes = readImportFile(path->toStdString());
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
        return;
    }
    const std::vector<std::string> header = csvHeader(file.bytes);
    // An empty header means no row of names was found, so nothing goes on to matching.
    if (header.empty()) {
        forms::showError(this, "The file selected has no row of field names.  A spreadsheet "
                               "CSV file starts with a row naming its columns.");
        return;
    }
    // A blank column name becomes BlankFieldName so the column can still be matched; other names
    // are cut to ImportFieldNameLength.
    for (const std::string& name : header)
        file.fieldNames << (name.empty() ? QString(BlankFieldName)
                                         : QString::fromUtf8(name).left(
                                               static_cast<int>(ImportFieldNameLength)));
    showMatching(std::move(file));
}

void TImportFormat::showMatching(ImportFile file) {
    {
        TMyImport matching(this, database_, std::move(file));
        matching.exec();
    }
    close();
}

void TImportFormat::CancelButtonClick() {
    close();
}

// Esc goes through close() so that closeEvent stores the type, just as Cancel does.
void TImportFormat::reject() {
    close();
}

void TImportFormat::closeEvent(QCloseEvent* event) {
    // closing_ makes FormClose and done() run only once even if a close is asked for again; the
    // event is accepted either way.
    if (!closing_) {
        closing_ = true;
        FormClose();
        done(QDialog::Rejected);
    }
    event->accept();
}

void TImportFormat::FormClose() {
    // Uses the same mapping as FileButtonClick, so the settings keep the type last selected
    // whether or not a file was chosen.
    if (DBFFormat->isChecked())
        database_.settings.importFileType = static_cast<std::int32_t>(ExchangeFormat::DBase);
    else if (SpreadsheetCsvFormat->isChecked())
        database_.settings.importFileType =
            static_cast<std::int32_t>(ExchangeFormat::SpreadsheetCsv);
    else
        database_.settings.importFileType =
            static_cast<std::int32_t>(ExchangeFormat::AsciiDelimited);
}

} // namespace exchange
