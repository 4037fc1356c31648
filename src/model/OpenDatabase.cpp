#include "model/OpenDatabase.h"

namespace model {

OpenDatabase::OpenDatabase() {
    lists.setChangeObserver([this](DataList list) { emit listChanged(list); });
}

OpenDatabase::~OpenDatabase() = default;

void OpenDatabase::open() {
    applyFilter();
    MyTable.open();
    MyDataSource.notifyDataChanged();
}

void OpenDatabase::close() {
    if (!MyTable.isOpen())
        return;
    try {
        MyTable.close();
    } catch (...) {
        // The table is closed even when writing its index failed: the views must know.
        MyDataSource.notifyDataChanged();
        throw;
    }
    MyDataSource.notifyDataChanged();
}

void OpenDatabase::reopen() {
    close();
    open();
    emit reopened();
}

void OpenDatabase::setSearchFilter(dbase::Table::Filter filter) {
    searchFilter_ = std::move(filter);
    searchCriteria_.reset();
    searchDescription_.clear();
}

void OpenDatabase::setSearchCriteria(dbase::SearchCriteria criteria, QString description) {
    searchFilter_ = {};
    searchCriteria_ = std::move(criteria);
    searchDescription_ = std::move(description);
}

void OpenDatabase::setSearchOn(bool on) {
    if (searchOn_ == on)
        return;
    searchOn_ = on;
    emit searchStateChanged(on);
}

// The engine calls no filter at all while no search is in force, so walking every item costs
// nothing extra then.
void OpenDatabase::applyFilter() {
    if (searchOn_ && searchCriteria_)
        MyTable.setCriteria(*searchCriteria_);
    else if (searchOn_ && searchFilter_)
        MyTable.setFilter(searchFilter_);
    else if (MyTable.filtered())
        MyTable.setFilter({});
}

// Taking the filter off an open table rebuilds its visible rows in place, which costs far less
// than reading the table again, and the current item stays current.
void OpenDatabase::endSearch() {
    setSearchOn(false);
    applyFilter();
    if (MyTable.isOpen())
        MyDataSource.notifyDataChanged();
}

void OpenDatabase::restoreSearch() {
    setSearchOn(true);
    if (!MyTable.isOpen())
        return;
    // Setting the filter rebuilds the visible records; without one a refresh does the same.
    if (searchFilter_ || searchCriteria_)
        applyFilter();
    else
        MyTable.refresh();
    MyDataSource.notifyDataChanged();
}

OpenDatabase::Snapshot OpenDatabase::snapshot() const {
    return {settings,
            settingsContext,
            basePath,
            databaseSettingsPath,
            indexFilePath,
            sortExpression,
            MyTable.databaseName(),
            MyTable.tableName(),
            MyTable.indexName(),
            MyTable.isOpen(),
            lists.content()};
}

void OpenDatabase::restore(const Snapshot& snapshot) {
    settings = snapshot.settings;
    settingsContext = snapshot.settingsContext;
    basePath = snapshot.basePath;
    databaseSettingsPath = snapshot.databaseSettingsPath;
    indexFilePath = snapshot.indexFilePath;
    sortExpression = snapshot.sortExpression;
    lists.restore(snapshot.lists);
    close();
    MyTable.setExclusive(false);
    MyTable.setDatabaseName(snapshot.folder);
    MyTable.setTableName(snapshot.tableName);
    MyTable.setIndexName(snapshot.indexName);
    if (snapshot.wasOpen)
        open();
}

SearchSuspension::SearchSuspension(OpenDatabase& database)
    : database_(database), searchWasOn_(database.searchOn()) {
    if (searchWasOn_)
        database_.endSearch();
}

SearchSuspension::~SearchSuspension() {
    if (!searchWasOn_)
        return;
    try {
        database_.restoreSearch();
    } catch (...) {
        // The table refused the refresh; the search stays in force for the next reopening, and
        // the error that the command itself met is the one the user hears.
    }
}

} // namespace model
