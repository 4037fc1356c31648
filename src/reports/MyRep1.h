#pragma once

#include "model/OpenDatabase.h"
#include "platform/forms/FileDialog.h"
#include "platform/report/PrintDestination.h"
#include "reports/ReportRecord.h"
#include "reports/ReportRun.h"
#include "ui/Dimensions.h"

#include <QDialog>
#include <QString>

#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace reports {

class TPrintSelect;

// The report chooser: lists the definitions of "PNHOLD.URP" and runs the chosen one to the
// printer, to a PDF file, to the preview or to a text file, over every item or over those of
// the search in force. One instance lives from start-up to the end, hidden between uses; it
// works on the report work record the main window allocated.
class TMyReport : public QDialog {
    Q_OBJECT

public:
    TMyReport(QWidget* owner, model::OpenDatabase& database, ReportDefinition& reportWork);

    // The printer selection window, created after this one by the program block.
    void setPrinterSelection(TPrintSelect* printSelect) { printSelect_ = printSelect; }

    // (Re)fills the list from "PNHOLD.URP"; a file that cannot be read leaves it empty and is
    // reported when the chooser is shown.
    void LoadReportBox();

    void DoView();
    void DoPrint();
    void DoPrintToFile();
    void DoPrintToPdf();
    void DoNew();
    void DoModify();
    void DoInsurance();
    void PrinterSetupClick();
    void DoHelp();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createMenu();
    void createControls(QWidget* client);
    void connectControls();
    void FormShow();
    void SetColors();
    QString sortOrderText() const;

    // Runs the selected definition (MyRep1Run.cpp): mode 3 into the text file at filePath,
    // mode 1 on the chosen printer or, given a filePath, into that PDF file.
    void DoIt(OutputMode mode, const QString& filePath = QString());
    std::optional<ReportDefinition> readSelectedReport();
    report::PrintDestination printerDestination() const;
    int selectedRow() const;
    void selectionError(const QString& text);

    model::OpenDatabase& database_;
    ReportDefinition& reportWork_;
    TPrintSelect* printSelect_ = nullptr;
    ui::DimensionRecord dimensions_;
    std::optional<QString> loadError_; // why the list is empty, until the user has heard it

    forms::FileDialogRequest MySaveDialog;
    forms::FileDialogRequest MyPdfDialog;

    QMenuBar* MainMenu = nullptr;
    QMenu* MenuFile = nullptr;
    QAction* MenuView = nullptr;
    QAction* MenuPrint = nullptr;
    QAction* MenuPrintToFile = nullptr;
    QAction* MenuPrintToPdf = nullptr;
    QAction* PrinterSetup = nullptr;
    QAction* MenuExit = nullptr;
    QMenu* MenuOptions = nullptr;
    QAction* MenuInsurance = nullptr;
    QAction* MenuModify = nullptr;
    QAction* MenuNew = nullptr;
    QAction* MenuHelp = nullptr;

    QLabel* WhatLabel = nullptr;
    QRadioButton* ExportSearch = nullptr;
    QRadioButton* ExportEntire = nullptr;
    QLabel* StyleLabel = nullptr;
    QListWidget* ReportBox = nullptr;
    QGroupBox* SortOrderPanel = nullptr;
    QLabel* SortOrderLabel = nullptr;
    QPushButton* ViewButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* FileButton = nullptr;
    QPushButton* PdfButton = nullptr;
    QPushButton* NewButton = nullptr;
    QPushButton* ModifyButton = nullptr;
    QPushButton* InsButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* ExitButton = nullptr;
};

} // namespace reports
