#pragma once

#include "model/DataLists.h"
#include "model/DisplayFormats.h"
#include "model/Settings.h"
#include "platform/dbase/Table.h"
#include "platform/forms/DataSource.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

namespace model {

// What every window shares beyond the open database: where the program and its start lie and
// the screen it is shown on.
struct ProgramState {
    QString programFolder;
    QString startupFolder;
    int screenWidth = 0;
    int screenHeight = 0;
    double screenFactor = 1.0; // the screen-size factor every dialog is scaled by
};

// The open database: the item table with the data source every grid and navigator follows,
// where its files lie, the settings record with its context, the sort expression, the search in
// force and browse mode, and the program-wide state. The main window owns the one instance and
// hands it to every window; a window reads and writes items through it, never through another
// window. Opening, closing and reopening tell the data source themselves.
class OpenDatabase : public QObject {
    Q_OBJECT

public:
    OpenDatabase();
    ~OpenDatabase() override;
    OpenDatabase(const OpenDatabase&) = delete;
    OpenDatabase& operator=(const OpenDatabase&) = delete;

    dbase::Table MyTable;
    forms::DataSource MyDataSource{MyTable};

    Settings settings;
    SettingsContext settingsContext;
    ProgramState program;
    DisplayFormats formats; // how dates, numbers and money are shown and read
    // The five pick lists of the open database; every change signals listChanged.
    DataLists lists;

    // folder + "/" + table name of the open database; empty while none has been opened.
    QString basePath;
    QString databaseSettingsPath; // base path + ".INI"
    QString indexFilePath;        // base path + ".MDX"
    std::string sortExpression;   // "" when no sort level is set

    bool browseMode() const { return settingsContext.browseMode; }

    // -- the table ------------------------------------------------------------------------------
    // Each of these tells the data source; reopen also signals `reopened` once the table is
    // open again, so the viewer settings can be applied after every reopening.
    void open();
    void close(); // nothing when it is closed already
    void reopen();

    // -- the search in force --------------------------------------------------------------------
    bool searchOn() const { return searchOn_; }
    // The criteria a search in force applies to every item; an empty function accepts all.
    void setSearchFilter(dbase::Table::Filter filter);
    // The same as criteria the engine compiles once, with the words that tell the user what
    // they select; they replace a filter function. Applied at the next refresh or restore.
    void setSearchCriteria(dbase::SearchCriteria criteria, QString description);
    // What the search in force selects, in words; empty for a filter function.
    const QString& searchDescription() const { return searchDescription_; }
    // Sets the search-on state: the table's record filter follows it at the next reopen or
    // refresh, as the search window expects.
    void setSearchOn(bool on);
    // Ends the search in force: the state goes off and the table shows every item again.
    void endSearch();
    // Puts a suspended search back, or starts the one just set: the state goes on and the
    // table is refreshed under it.
    void restoreSearch();

    // -- the switch-over ------------------------------------------------------------------------
    // Everything that names the open database, taken as one value so that a failed switch-over
    // can put the database being left back as it was.
    struct Snapshot {
        Settings settings;
        SettingsContext settingsContext;
        QString basePath;
        QString databaseSettingsPath;
        QString indexFilePath;
        std::string sortExpression;
        std::string folder;
        std::string tableName;
        std::string indexName;
        bool wasOpen = false;
        DataLists::Content lists;
    };
    Snapshot snapshot() const;
    // Closes the table, takes every value of the snapshot and reopens the table (shared) when
    // it was open; the engine's refusal passes to the caller with the values already restored.
    void restore(const Snapshot& snapshot);

signals:
    void searchStateChanged(bool on);
    void reopened();
    void listChanged(model::DataList list);

private:
    void applyFilter();

    bool searchOn_ = false;
    dbase::Table::Filter searchFilter_;
    std::optional<dbase::SearchCriteria> searchCriteria_;
    QString searchDescription_;
};

// Suspends the search in force for a command that must see every item (a report run, an
// export of the whole database, search and replace, backup, "&Update Database") and restores it
// on every exit, an error included.
class SearchSuspension {
public:
    explicit SearchSuspension(OpenDatabase& database);
    ~SearchSuspension();
    SearchSuspension(const SearchSuspension&) = delete;
    SearchSuspension& operator=(const SearchSuspension&) = delete;

    bool searchWasOn() const { return searchWasOn_; }

private:
    OpenDatabase& database_;
    bool searchWasOn_;
};

} // namespace model
