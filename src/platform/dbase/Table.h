#pragma once

#include "platform/dbase/DatabaseError.h"
#include "platform/dbase/Date.h"
#include "platform/dbase/FieldDef.h"
#include "platform/dbase/RecordFormat.h"
#include "platform/dbase/RecordMatcher.h"
#include "platform/dbase/SearchCriteria.h"
#include "platform/text/Cp1252.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbase {

// Read access to one record's fields, by field index (0-based, table field order).
class RecordView {
public:
    // Without a format the record is read as the engine writes its own tables: dBase III/IV,
    // Windows-1252, no memo file.
    RecordView(const char* record, const std::vector<FieldLayout>* fields,
               const RecordFormat* format = nullptr)
        : record_(record), fields_(fields), format_(format) {}

    // The stored bytes of the field, untouched (padding included).
    std::string_view raw(int field) const;
    // The value as the table stores it, in the table's code page: character fields up to their
    // first NUL without trailing blanks; numbers as stored without padding ("-12.2500"); dates
    // "YYYYMMDD"; date-times "YYYY-MM-DD hh:mm:ss"; logicals "T" or "F"; the binary numbers of
    // other programs in plain decimals; varying binary fields in hexadecimal; memo fields the
    // text of their memo. Blank and null fields, numbers of NULs or overflow asterisks, and
    // pictures and objects give "". No value ever holds a NUL.
    std::string text(int field) const;
    // The same value decoded to UTF-8 by the table's code page.
    std::string utf8Text(int field) const;
    // The same value in Windows-1252, the code page of the program's own tables, with the count
    // of characters that code page cannot hold, each now "?".
    text::Cp1252Text windows1252Text(int field) const;
    bool isBlank(int field) const;
    // N, F and the binary number types; nullopt when blank or not a number.
    std::optional<double> number(int field) const;
    // D fields, and the date of date-time fields; nullopt when blank or invalid.
    std::optional<Date> date(int field) const;
    bool deleted() const { return record_[0] == '*'; }

private:
    const FieldLayout& layout(int field) const;
    bool isNull(const FieldLayout& layout) const;
    std::string memoText(int field) const;
    const RecordFormat& format() const;

    const char* record_;
    const std::vector<FieldLayout>* fields_;
    const RecordFormat* format_;
};

struct IndexTagInfo {
    std::string name;
    std::string expression;
    char keyType = 'C';
    int keyLength = 0;
};

// What `pnhold-dbf info` and the checks need of the header.
struct TableInfo {
    std::uint8_t version = 0;
    Date lastUpdate;
    std::uint32_t headerRecordCount = 0; // as the header says
    std::uint32_t physicalRecords = 0;   // whole records present, deleted ones included
    std::uint32_t deletedRecords = 0;
    int headerLength = 0;
    int recordLength = 0;
    std::uint8_t languageDriver = 0;
    bool productionIndexFlag = false; // header byte 28
    bool readOnlyFormat = false;      // a format the engine reads but never writes
    // True when every field is a dBase III/IV type and text is Windows-1252, so that the stored
    // bytes of a record are its values (padding, NULs and asterisks aside).
    bool plainRecords = true;
    std::string codePage; // what text is decoded by, and why: "Windows-1251 (language driver 0xC9)"
    std::string memoFile; // the memo file read; "" when the table has none
    // What the open found amiss and what it mended: a header that counts more records than
    // the file holds, or (writable opens) what a run that died mid-change had left behind.
    std::string repairNote;
    // What a read could not take as it stands, one line each: an index file that cannot be
    // read, a missing or damaged memo file (memos it cannot give read as empty), a code page
    // that is not to be had. Warnings found while reading records appear once they are read.
    std::vector<std::string> warnings;
};

// A dBase table: the table classes of the program talk to this. Configure it while closed
// (folder, table name, exclusive, read-only, index name), then open it. Every refusal is a
// DatabaseError whose message a user can read. A read-only open with no tag selected reads only
// the header; the records are read when a row, a count or an order is first asked for, so that
// countMatching reads the file once.
class Table {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Filter = std::function<bool(const RecordView&)>;
    using Bookmark = std::uint32_t; // record number from 1; 0 is none

    Table();
    ~Table(); // closes (writing the index when the tag set or the records changed)
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // -- configuration ------------------------------------------------------------------------
    void setDatabaseName(const std::string& folder); // the folder holding the table
    const std::string& databaseName() const;
    // The table's file name, with or without ".DBF" (any case); without it the engine finds
    // name + ".DBF" or ".dbf".
    void setTableName(const std::string& name);
    const std::string& tableName() const;
    void setExclusive(bool exclusive); // only while closed
    bool exclusive() const;
    void setReadOnly(bool readOnly); // only while closed
    bool readOnly() const;
    // Selects a tag of the production index by name (any case), or record order with "".
    // While open it reorders at once; a missing tag is a DatabaseError.
    void setIndexName(const std::string& tag);
    const std::string& indexName() const;
    // Makes the next open (re)define the tag `name` from `expression`, replacing a tag of that
    // name: its keys are taken in the open's one pass over the records, and the index file is
    // written before open returns. That open needs write access and the table to itself
    // ("Table is busy." otherwise); a table configured shared becomes shared as soon as the
    // index file is written, without closing, so that other runs may open it. Only while
    // closed; the next open uses the definition up, whether or not it succeeds.
    void defineTagAtOpen(const std::string& name, const std::string& expression);
    std::string path() const;      // the table file's full path
    std::string indexPath() const; // the production index's path (it may not exist)

    // -- life -----------------------------------------------------------------------------------
    void open();
    void close();
    bool isOpen() const;
    State state() const;
    TableInfo info() const;

    // Creates an empty table (replacing any table file of that name, and removing the stale
    // production index beside it). Written as dBase IV without memo, language driver 0x57.
    static void create(const std::string& path, const std::vector<FieldDef>& fields);

    // -- structure ------------------------------------------------------------------------------
    const std::vector<FieldLayout>& fields() const;
    int fieldCount() const;
    int fieldIndex(std::string_view name) const; // any case; -1 when absent
    // Text the table stores (a field name, say) decoded to UTF-8 by the table's code page.
    std::string toUtf8(std::string_view stored) const;

    // -- indexes (the table must be open; writers write the .MDX and set header byte 28) --------
    void addIndex(const std::string& name, const std::string& expression);
    void deleteIndex(const std::string& name); // missing tag: DatabaseError
    std::vector<IndexTagInfo> indexTags() const;
    void regenerateIndexes(); // exclusive only: rebuilds the .MDX safely
    void pack();              // exclusive only: drops deleted records, rewrites table safely

    // -- cursor over the visible records (not deleted, passing the filter, in index order) -------
    int recordCount() const; // visible records
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;            // past the last visible record (also when there are none)
    bool bof() const;            // before the first
    int position() const;        // 0-based row of the current record; -1 when none
    void moveTo(int row);        // clamps to the visible rows
    std::uint32_t recNo() const; // physical record number of the current record; 0 when none
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark mark); // false when that record is no longer visible
    // A row's record without moving the cursor (for a grid that reads only what it shows).
    RecordView recordAt(int row) const;

    // -- the current record ---------------------------------------------------------------------
    RecordView current() const; // the edit buffer while editing or inserting
    std::string fieldText(int field) const { return current().text(field); }
    std::optional<double> fieldNumber(int field) const { return current().number(field); }
    std::optional<Date> fieldDate(int field) const { return current().date(field); }

    void insert(); // a blank record, appended at post
    void edit();
    // Text as stored for character fields (cut to the width); a number for N/F ("" blank);
    // "YYYYMMDD" or "" for dates; T/F/Y/N/? for logicals. Bad input: DatabaseError.
    void setFieldText(int field, std::string_view text);
    void setFieldNumber(int field, std::optional<double> value); // too wide: DatabaseError
    void setFieldDate(int field, std::optional<Date> value);
    void post(); // on disk before it returns, unless inside bulk work
    void cancel();
    void deleteRecord(); // the current record; the cursor moves to the next visible one

    // -- filter and refresh ---------------------------------------------------------------------
    // Takes effect at once, replacing criteria set before; setFilter({}) removes either kind.
    void setFilter(Filter filter);
    // Shows only the records that satisfy the criteria, compiled once into tests over the stored
    // bytes. While open they are compiled and applied at once (a field the table lacks is a
    // DatabaseError that changes nothing); they stay with the table and are compiled again at
    // every open, which refuses criteria the table cannot serve. Replaces a filter callback.
    void setCriteria(SearchCriteria criteria);
    bool filtered() const; // a filter callback or criteria are set
    // Re-reads the header (records appended by other runs) and rebuilds the visible order,
    // keeping the current record when it is still visible.
    void refresh();

    // -- searching (the table must be open) -----------------------------------------------------
    // The criteria compiled for this table's records; serves while the table stays open.
    RecordMatcher compile(const SearchCriteria& criteria) const;
    // The visible records (not deleted, passing the filter) that satisfy the matcher, counted in
    // one read of the file; needs no order, so a read-only open with no tag reads the file once.
    std::uint64_t countMatching(const RecordMatcher& matcher);
    // The first visible row after `row` (-1: from the first row) whose record satisfies the
    // matcher or the test; -1 when none does. One read of the file in large blocks, then a walk
    // of the visible order; the cursor does not move. A pending edit is posted first.
    int findNext(int row, const RecordMatcher& matcher);
    int findNext(int row, const Filter& test);

    // -- bulk work ------------------------------------------------------------------------------
    // Between beginBulk and endBulk posts are written at once but synced once, by endBulk, and
    // the orders catch up once, at endBulk: an edited record keeps its row (and stays visible)
    // until then, appended records join the rows then, and a record whose keys did not change
    // keeps its place. Bulk work on an exclusive table writes without a lock per record.
    void beginBulk();
    void endBulk();
    // Ends bulk work (every level of it) by taking back the records it appended, so that an
    // import that is cancelled or fails leaves the table as it was: the file is cut back to the
    // records before them, with the header's count and date, and the orders, as they were.
    // Records that another run appended after them cannot be cut off with them; ours are then
    // deleted instead, which hides them just the same. Edits of existing records stay, as
    // endBulk leaves them.
    void cancelBulk();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace dbase
