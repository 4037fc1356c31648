#pragma once

#include "model/OpenDatabase.h"
#include "platform/forms/FileDialog.h"
#include "platform/report/FilePrinter.h"
#include "platform/report/PrintDestination.h"

#include <QDialog>

#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QScrollArea;
class QToolButton;

namespace report {
class FilePreview;
class PageStream;
} // namespace report

namespace reports {

// The pages of a preview run, one at a time with zoom, in colour or black, and printed whole,
// by the page shown or by a range on the chosen printer (into a PDF file where the system has no
// printer). It opens in the place and size it was last closed in. The caller keeps the page
// stream until the window is gone; while it prints, the window stays open.
class TMyPreview : public QDialog {
    Q_OBJECT

public:
    TMyPreview(QWidget* owner, model::OpenDatabase& database, const report::PageStream& stream,
               const QString& reportName, const report::PrintDestination& printer);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenu();
    void createToolBar();
    void connectControls();
    void restorePlacement();

    void FormShow();
    void FormClose();
    void SetColors();
    void MyFilePreviewPageChange(int page);
    void MyFilePreviewZoomChange(double percent);
    void ZoomEditExit();
    void PageEditExit();
    void DoPrintPage();
    void DoPrintReport();
    void DoPrintRange();
    void printPages(int firstPage, int lastPage);
    std::optional<report::PrintDestination> destinationForPrint();
    void DoUseColor();
    void DoZoomPageWidth();
    void DoZoomPage();

    model::OpenDatabase& database_;
    const report::PrintDestination printer_;
    forms::FileDialogRequest MyPdfDialog;
    bool started_ = false;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* MenuFile = nullptr;
    QAction* MenuPrintPage = nullptr;
    QAction* MenuPrintReport = nullptr;
    QAction* MenuPrintRange = nullptr;
    QAction* MenuExit = nullptr;
    QMenu* MenuNavigate = nullptr;
    QAction* MenuPrevPage = nullptr;
    QAction* MenuNextPage = nullptr;
    QAction* MenuFirstPage = nullptr;
    QAction* MenuLastPage = nullptr;
    QMenu* MenuView = nullptr;
    QAction* MenuUseColor = nullptr;
    QMenu* MenuZoomIn = nullptr;
    QMenu* MenuZoomOut = nullptr;
    QAction* MenuZoomPageWidth = nullptr;
    QAction* MenuZoomPage = nullptr;

    QFrame* Panel2 = nullptr;
    QToolButton* SBZoomIn = nullptr;
    QToolButton* SBZoomOut = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* ZoomEdit = nullptr;
    QToolButton* SBPrevPage = nullptr;
    QToolButton* SBNextPage = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* PageEdit = nullptr;
    QLabel* PageLabel = nullptr;
    QToolButton* SBZoomPageWidth = nullptr;
    QToolButton* SBZoomPage = nullptr;
    QToolButton* SBPrint = nullptr;
    QToolButton* SBDone = nullptr;
    QScrollArea* ScrollBox1 = nullptr;

    report::FilePreview* MyFilePreview = nullptr;
    report::FilePrinter MyFilePrinter;
};

} // namespace reports
