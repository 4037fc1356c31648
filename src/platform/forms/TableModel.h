#pragma once

#include "platform/dbase/Table.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace forms {

class DataSource;

// The text shown for one field of one record.
using CellFormatter = std::function<QString(const dbase::RecordView& record, int field)>;

// The field's text as the table holds it, through fromAnsi.
QString defaultCellText(const dbase::RecordView& record, int field);

// How a cell of a column is edited in place.
enum class CellEditor {
    Text,     // a line of text
    CheckBox, // a check box: checked and unchecked each stand for a stored text
    DropDown, // a line of text with a list of texts to choose from
};

// Writes what the user gave a cell into the table's edit buffer (the record is being edited).
// Returns the message to show when the input cannot be taken (nothing is written then), or an
// empty text. The table engine's refusals may also be thrown.
using CellWriter = std::function<QString(dbase::Table& table, int field, const QString& typed)>;

struct GridColumn {
    int field = 0;                                              // the table's field index (0-based)
    QString title;                                              // column title
    int width = 15;                                             // in characters of the grid font
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter; // of the cells
    CellFormatter formatter;                                    // empty: defaultCellText

    CellEditor editor = CellEditor::Text;
    int maxLength = 0;     // the most characters an editor takes; 0 for no limit of its own
    QString checkedText;   // CheckBox: the text a checked box stores and shows checked
    QString uncheckedText; // CheckBox: the text an unchecked box stores
    std::function<QStringList()> choices; // DropDown: the texts offered, read as it opens
    CellWriter writer;                    // empty: the text stored as it is typed
};

// The visible records of a data source as rows, the configured columns as columns. Rows are read
// from the table only when a view asks for them (Table::recordAt), through a small bounded
// cache, so a table of a million records opens and scrolls as fast as a small one. Every
// dataChanged of the data source resets the model and drops the cache.
class TableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TableModel(DataSource& source, QObject* parent = nullptr);

    DataSource& dataSource() const { return source_; }

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    // The alignment of the column titles (one for all columns).
    void setTitleAlignment(Qt::Alignment alignment);
    Qt::Alignment titleAlignment() const { return titleAlignment_; }

    // Whether cells take edits (in place); they do only while the table can be changed too.
    void setEditable(bool editable);
    bool editable() const { return editable_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes a cell of the current record through its column's writer, putting the record into
    // edit state first; the record is posted when the cursor leaves it. A text column takes
    // Qt::EditRole, a check box Qt::CheckStateRole. False when the input was refused; the reason
    // is kept for takeLastRefusal.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Why the last write was refused, once; empty when it was not.
    QString takeLastRefusal();

    // Rises with every reset; cached rows of an older generation are never shown.
    std::uint64_t generation() const { return generation_; }
    // How many rows have been read from the table so far (the cache's misses).
    std::uint64_t rowsRead() const { return rowsRead_; }
    static constexpr std::size_t CacheRows = 512;

private:
    void resetFromSource();
    void currentMoved();
    const std::vector<QString>* rowTexts(int row) const;
    QString cellText(const QModelIndex& index) const;
    QString freshCellText(const QModelIndex& index) const;
    bool takesEdits(const QModelIndex& index) const;

    DataSource& source_;
    std::vector<GridColumn> columns_;
    Qt::Alignment titleAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool editable_ = false;
    QString lastRefusal_;
    int rows_ = 0;
    int indicatorRow_ = -1;
    std::uint64_t generation_ = 0;
    mutable std::uint64_t rowsRead_ = 0;
    mutable std::unordered_map<int, std::vector<QString>> cache_;
    mutable std::vector<QString> editingRow_;
};

} // namespace forms
