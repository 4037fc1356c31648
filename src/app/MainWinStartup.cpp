// Creation of the main window, its showing and activation, and its closing.

#include "app/MainWin.h"

#include "app/CommandLine.h"
#include "find/Mylocate.h"
#include "find/SortString.h"
#include "model/AppPaths.h"
#include "model/DisplayFormats.h"
#include "model/HelpFile.h"
#include "model/ItemTable.h"
#include "model/SettingsStore.h"
#include "platform/forms/AnsiText.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/DbGrid.h"
#include "platform/forms/DbNavigator.h"
#include "platform/forms/ErrorText.h"
#include "platform/forms/HelpViewer.h"
#include "platform/forms/MessageBox.h"
#include "reports/ReportFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>

namespace app {

namespace {

constexpr const char* Caption = "Pennyhold Inventory 97";

} // namespace

void TMain::FormCreate(const QStringList& arguments) {
    // 1
    reportWork_ = std::make_unique<reports::ReportDefinition>();
    // 2, 3
    DisableEndSearch();
    setWindowTitle(Caption);
    ViewerLabel->setText("Inventory Viewer");
    // 4
    model::ProgramState& program = database_.program;
    program.programFolder = model::programFolder();
    program.startupFolder = model::startupFolder();
    settingsContext.startupFolder = program.startupFolder.toStdString();
    // 5
    ViewerLabel->move((clientWidth() - ViewerLabel->width()) / 2, ViewerLabel->y());
    // 6: the five shared fonts live in the settings record as font descriptions; the windows
    // make their fonts from them when they apply them.
    // 7: a report file that cannot be written is made at the next start; the user hears why.
    try {
        reports::ensureReportFile(program.programFolder.toStdString());
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
    }
    // The help file comes with the program; "He&lp" names the file when it is missing.
    model::installHelpFile(program.programFolder);
    // 8, 9
    model::ReadSettings(settings, settingsContext, model::GlobalSettingsFile,
                        model::SettingsMode::Global);
    move(settings.mainWindowLeft, settings.mainWindowTop);
    resize(settings.mainWindowWidth, settings.mainWindowHeight);
    // 10
    checkFormatItems();
    // 11, 12
    if (!chooseStartDatabase())
        return;
    if (!openStartDatabase())
        return;
    // 13 to 19
    SetButtonBar();
    chooseScreenFactor();
    LoadIntlSettings();
    SetMenuLastFiles();
    // Browse mode is known before the conversion, which a read-only run never makes.
    const CommandLine commandLine = parseCommandLine(arguments);
    decideBrowseMode(commandLine.browse);
    CheckForConversion();
    createLocateComponent();
    if (!commandLine.database.isEmpty())
        openNamedDatabase(commandLine.database);
}

void TMain::checkFormatItems() {
    model::applyStoredFormats(database_.formats, settings);
    showFormatChecks();
}

bool TMain::chooseStartDatabase() {
    if (QFile::exists(QString::fromStdString(settings.lastDatabase)))
        return true;
    const QString master =
        model::joinPath(database_.program.programFolder, model::DefaultDatabaseName);
    settings.lastDatabase = master.toStdString();
    if (QFile::exists(master))
        return true;
    bool created = false;
    try {
        created = MakeNewDB(master);
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
    }
    if (!created)
        startState_ = StartState::DefaultDatabaseFailed;
    return created;
}

bool TMain::openStartDatabase() {
    for (;;) {
        const QString path = QString::fromStdString(settings.lastDatabase);
        try {
            if (CheckDBaseFormat(this, path)) {
                nameTable(path);
                setWindowTitle(QString(Caption) + " (" + model::tableNameOf(path) + ")");
                database_.indexFilePath = QString::fromStdString(MyTable.indexPath());
                setDatabasePaths(path);
                model::ReadSettings(settings, settingsContext,
                                    database_.databaseSettingsPath.toStdString(),
                                    model::SettingsMode::Database);
                database_.sortExpression = find::BuildSortString(settings.sortLevels);
                selectSortIndex(IndexChoice::ReuseOrCreate);
                MyTable.setExclusive(false);
                database_.open();
                return true;
            }
        } catch (const std::exception& error) {
            // A file that is no table at all, or whose index cannot be used, is treated as one
            // that fails the check, after the engine's own words.
            forms::showError(this, forms::errorText(error));
            database_.close();
            MyTable.setExclusive(false);
            database_.databaseSettingsPath.clear();
            database_.basePath.clear();
        }
        forms::showError(this, "The last database used as recorded in the INI file is not a "
                               "valid Pennyhold Inventory 97 file.  You will need to choose a "
                               "new file.");
        OpenOutcome outcome = OpenOutcome::Refused;
        try {
            outcome = runOpenDialog();
        } catch (const std::exception& error) {
            forms::showError(this, forms::errorText(error));
        }
        if (outcome == OpenOutcome::Opened)
            return true;
        // Without a usable database there is nothing to show: Cancel ends the program rather
        // than asking for ever.
        if (outcome == OpenOutcome::Cancelled) {
            startState_ = StartState::NoDatabaseChosen;
            return false;
        }
    }
}

void TMain::chooseScreenFactor() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        database_.program.screenWidth = screen->size().width();
        database_.program.screenHeight = screen->size().height();
    }
    struct Size {
        int width;
        int height;
        double factor;
        QAction* item;
    };
    const std::array<Size, 3> larger = {{
        {800, 600, 1.25, N800x600},
        {1024, 768, 1.6, N1024x768},
        {1280, 1024, 2.0, N1280x1024},
    }};
    model::ProgramState& program = database_.program;
    program.screenFactor = 1.0;
    QAction* checked = N640x480;
    for (const Size& size : larger) {
        if (settings.windowSize == size.width && program.screenWidth >= size.width &&
            program.screenHeight >= size.height) {
            program.screenFactor = size.factor;
            checked = size.item;
        }
    }
    for (QAction* item : {N640x480, N800x600, N1024x768, N1280x1024})
        item->setChecked(item == checked);
}

void TMain::LoadIntlSettings() {
    model::LoadIntlSettings(database_.formats, QLocale::system());
}

void TMain::createLocateComponent() {
    MyLocate = new find::TMyLocateDialog(this, database_);
    MyLocate->Caption = "Locate Field Value";
    MyLocate->MatchType = find::TMyLocateMatchType::mtPartialMatchStart;
    MyLocate->CaseSensitive = false;
    MyLocate->SortFields = find::TMyFieldSortType::fsSortByFieldName;
    MyLocate->DefaultButton = find::TMyDefaultButtonType::dbFindNext;
    MyLocate->FieldSelection = find::TMyFieldSelection::fsAllFields;
    MyLocate->ShowMessages = true;
    MyLocate->setDataSource(MyDataSource);
}

void TMain::decideBrowseMode(bool browse) {
    if (!browse)
        return;
    model::StartBrowseMode(settings, settingsContext);
    setBrowseModeControls();
}

void TMain::setBrowseModeControls() {
    for (QAction* item : {MenuAdd, MenuCopy, MenuDelete, MenuBackup, MenuRestore, MenuViewer,
                          MenuImport, MenuSearchReplace, MenuRebuild, MenuPack})
        item->setEnabled(false);
    MenuMaintain->menuAction()->setEnabled(false);
    for (QToolButton* button : {AddSpeed, CopySpeed, ImportSpeed, DeleteSpeed, ViewerSpeed})
        button->setEnabled(false);
    for (QPushButton* button : {AddButton, CopyButton, DeleteButton, ViewerButton})
        button->setEnabled(false);
    MyNavigator->setVisibleButtons({forms::DbNavigator::First, forms::DbNavigator::Prior,
                                    forms::DbNavigator::Next, forms::DbNavigator::Last});
    ViewerGrid->setFieldEditing(false);
}

void TMain::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QMainWindow::showEvent(event);
}

void TMain::FormShow() {
    DoFileSpecific();
    // Also bound here, so that the navigator works while the window has not been activated
    // yet (focus held elsewhere, or no window manager at all).
    MyNavigator->setDataSource(MyDataSource);
}

bool TMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QMainWindow::event(event);
}

void TMain::FormActivate() {
    MyNavigator->setDataSource(MyDataSource);
    // The tip speaks of start-up: it comes at the first activation only, not each time the user
    // returns to this window, and not later when tips were switched on meanwhile.
    if (!startupTipShown_) {
        startupTipShown_ = true;
        if (settings.showTips)
            showStartupTip();
    }
}

void TMain::closeEvent(QCloseEvent* event) {
    if (startState_ == StartState::Running && !closed_)
        FormClose();
    QMainWindow::closeEvent(event);
}

void TMain::FormClose() {
    closed_ = true;
    // 1
    database_.setSearchOn(false);
    // 2
    const QRect placement =
        isMaximized() || isMinimized() ? normalGeometry() : QRect(pos(), size());
    settings.mainWindowLeft = placement.x();
    settings.mainWindowTop = placement.y();
    settings.mainWindowWidth = placement.width();
    settings.mainWindowHeight = placement.height();
    // 3
    if (browseMode())
        settings.fieldEditing = settingsContext.savedFieldEditing;
    // 4: a settings file that cannot be written is named to the user, never lost in silence.
    try {
        model::WriteSettings(settings, settingsContext, model::GlobalSettingsFile,
                             model::SettingsMode::Global);
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
    }
    if (!database_.databaseSettingsPath.isEmpty()) {
        try {
            model::WriteSettings(settings, settingsContext,
                                 database_.databaseSettingsPath.toStdString(),
                                 model::SettingsMode::Database);
        } catch (const std::exception& error) {
            forms::showError(this, forms::errorText(error));
        }
    }
    // The table writes its index as it closes; a failure there is reported too.
    try {
        database_.close();
    } catch (const std::exception& error) {
        forms::showError(this, forms::errorText(error));
    }
    // 5
    reportWork_.reset();
}

} // namespace app
