/*
 * Presents a DataSource's table as a Qt table model and reads record texts only when a view asks
 * for them. cellText goes through rowTexts, which reads a record on a cache miss, formats each
 * column with its formatter or defaultCellText, and keeps the row's texts in cache_ by row number.
 * The source's dataChanged signal resets the model and empties the cache, while currentChanged and
 * stateChanged repaint just the rows the indicator leaves and enters. setData edits the current
 * record, putting the source into edit state first and writing through the column's writer or
 * setFieldText; a refusal waits in lastRefusal_ for takeLastRefusal.
 */
#include "platform/forms/TableModel.h"

#include "platform/forms/AnsiText.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/ErrorText.h"

#include <utility>

namespace forms {
namespace {

// Edit shows "I", Insert shows "*", and every other state shows the triangle.
QString indicatorFor(dbase::Table::State state) {
    switch (state) {
    case dbase::Table::State::Edit:
        return QStringLiteral("I");
    case dbase::Table::State::Insert:
        return QStringLiteral("*");
    default:
        return QString(QChar(0x25B6)); // a right-pointing triangle
    }
}

} // namespace

QString defaultCellText(const dbase::RecordView& record, int field) {
    return fromAnsi(record.text(field));
}

TableModel::TableModel(DataSource& source, QObject* parent)
    : QAbstractTableModel(parent), source_(source) {
    // rows_ and indicatorRow_ are snapshots taken here; they change only in a reset or in
    // currentMoved.
    rows_ = source_.rowCount();
    indicatorRow_ = source_.currentRow();
    connect(&source_, &DataSource::dataChanged, this, &TableModel::resetFromSource);
    connect(&source_, &DataSource::currentChanged, this, &TableModel::currentMoved);
    // The marker's symbol depends on the state, so a state change repaints it just as a move does.
    connect(&source_, &DataSource::stateChanged, this, &TableModel::currentMoved);
}

// New columns change every cached row's texts, so the cache is emptied and the generation raised
// inside the reset.
void TableModel::setColumns(std::vector<GridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    cache_.clear();
    ++generation_;
    rows_ = source_.rowCount();
    indicatorRow_ = source_.currentRow();
    endResetModel();
}

// Only the titles change, so the header is repainted without a reset.
void TableModel::setTitleAlignment(Qt::Alignment alignment) {
    titleAlignment_ = alignment;
    if (!columns_.empty())
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void TableModel::resetFromSource() {
    beginResetModel();
    cache_.clear();
    ++generation_;
    rows_ = source_.rowCount();
    indicatorRow_ = source_.currentRow();
    endResetModel();
}

void TableModel::currentMoved() {
    const int old = indicatorRow_;
    const int now = source_.currentRow();
    // A current row outside the snapshot, such as -1 or a row added since the last reset, gets no
    // indicator.
    indicatorRow_ = (now >= 0 && now < rows_) ? now : -1;
    // The current row may show the edit buffer, so it is never served from the cache.
    if (old >= 0 && old < rows_) {
        cache_.erase(old);
        emit headerDataChanged(Qt::Vertical, old, old);
        if (!columns_.empty())
            emit dataChanged(index(old, 0), index(old, columnCount() - 1));
    }
    if (indicatorRow_ >= 0 && indicatorRow_ != old) {
        cache_.erase(indicatorRow_);
        emit headerDataChanged(Qt::Vertical, indicatorRow_, indicatorRow_);
        if (!columns_.empty())
            emit dataChanged(index(indicatorRow_, 0), index(indicatorRow_, columnCount() - 1));
    }
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

const std::vector<QString>* TableModel::rowTexts(int row) const {
    const dbase::Table& table = source_.table();
    // A command may have changed the table without telling the data source yet; a row that is
    // no longer there reads as empty rather than out of range.
    if (!table.isOpen() || row < 0 || row >= rows_ || row >= table.recordCount())
        return nullptr;
    // While the current record is being edited, its row is read from the edit buffer through
    // table.current(), not from recordAt.
    const bool editingHere = source_.isEditing() && row == source_.currentRow();
    if (!editingHere) {
        if (auto found = cache_.find(row); found != cache_.end())
            return &found->second;
    }
    // A full cache is emptied in one go instead of losing a single row: at 512 rows, the next miss
    // starts it afresh.
    if (cache_.size() >= CacheRows)
        cache_.clear();
    const dbase::RecordView record = editingHere ? table.current() : table.recordAt(row);
    // Counts every read from the table, the edit buffer's included.
    ++rowsRead_;
    std::vector<QString> texts;
    texts.reserve(columns_.size());
    for (const GridColumn& column : columns_) {
        // A field the table lacks gives an empty text, so texts[i] always belongs to columns_[i].
        if (column.field < 0 || column.field >= table.fieldCount())
            texts.emplace_back();
        else if (column.formatter)
            texts.push_back(column.formatter(record, column.field));
        else
            texts.push_back(defaultCellText(record, column.field));
    }
    if (editingHere) {
        // The buffer changes as the user types; keep it out of the cache.
        editingRow_ = std::move(texts);
        // The pointer lasts only until a later rowTexts call empties the cache or overwrites
        // editingRow_, so callers use it at once.
        return &editingRow_;
    }
    return &cache_.insert_or_assign(row, std::move(texts)).first->second;
}

QString TableModel::cellText(const QModelIndex& index) const {
    try {
        const std::vector<QString>* texts = rowTexts(index.row());
        if (texts == nullptr)
            return QString();
        return texts->at(static_cast<std::size_t>(index.column()));
    } catch (const dbase::DatabaseError&) {
        // A record that cannot be read shows as blank; the command that works on the table
        // reports the fault.
        return QString();
    }
}

// An editor starts from the text as the formats in force write it now, never from a cached
// text written under an earlier choice, so that what it reads back is what the cell holds.
QString TableModel::freshCellText(const QModelIndex& index) const {
    // Reads straight from the table, bypassing cache_ and editingRow_, with the same range checks
    // as rowTexts.
    const dbase::Table& table = source_.table();
    const int row = index.row();
    if (!table.isOpen() || row < 0 || row >= rows_ || row >= table.recordCount())
        return QString();
    // Precondition: the column is in range; data checks it before calling here.
    const GridColumn& column = columns_[static_cast<std::size_t>(index.column())];
    if (column.field < 0 || column.field >= table.fieldCount())
        return QString();
    try {
        const dbase::RecordView record =
            row == source_.currentRow() ? table.current() : table.recordAt(row);
        return column.formatter ? column.formatter(record, column.field)
                                : defaultCellText(record, column.field);
    } catch (const dbase::DatabaseError&) {
        return QString();
    }
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    // This guard makes the columns_ lookup below safe for every role.
    if (!index.isValid() || index.column() >= columnCount())
        return {};
    const GridColumn& column = columns_[static_cast<std::size_t>(index.column())];
    const bool checkBox = column.editor == CellEditor::CheckBox;
    switch (role) {
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    case Qt::DisplayRole:
        // A check box column shows the box alone.
        return checkBox ? QString() : cellText(index);
    case Qt::EditRole:
        return freshCellText(index);
    case Qt::ToolTipRole:
        return cellText(index);
    case Qt::CheckStateRole:
        if (!checkBox)
            return {};
        // Only an exact match with checkedText shows checked; uncheckedText, any other text and an
        // unreadable record's blank all show unchecked.
        return cellText(index) == column.checkedText ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return columns_[static_cast<std::size_t>(section)].title;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(titleAlignment_);
        return {};
    }
    // Only the indicator row shows a symbol in the row header; every other row's header is blank.
    if (role == Qt::DisplayRole)
        return section == indicatorRow_ ? indicatorFor(source_.state()) : QString();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

void TableModel::setEditable(bool editable) {
    editable_ = editable;
}

bool TableModel::takesEdits(const QModelIndex& index) const {
    // canModify is asked on every call, so a table that can no longer be changed stops taking
    // edits even while editable_ is set.
    return editable_ && index.isValid() && index.column() < columnCount() && source_.canModify();
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (takesEdits(index)) {
        const bool checkBox =
            columns_[static_cast<std::size_t>(index.column())].editor == CellEditor::CheckBox;
        // A check box column is toggled through CheckStateRole and never opens a text editor.
        flags |= checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    }
    return flags;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Cleared first, so an earlier refusal is never reported for this call.
    lastRefusal_.clear();
    // Only the record under the cursor is edited: the cursor moves first, posting the row it
    // leaves.
    if (!takesEdits(index) || index.row() != source_.currentRow())
        return false;
    const GridColumn& column = columns_[static_cast<std::size_t>(index.column())];
    QString typed;
    if (column.editor == CellEditor::CheckBox) {
        if (role != Qt::CheckStateRole)
            return false;
        const bool checked = value.toInt() == Qt::Checked;
        typed = checked ? column.checkedText : column.uncheckedText;
    } else {
        if (role != Qt::EditRole)
            return false;
        typed = value.toString();
    }
    try {
        // Only the first write to a record calls edit(); later cells of the same record write into
        // the same buffer.
        if (!source_.isEditing())
            source_.edit();
        dbase::Table& table = source_.table();
        if (column.writer)
            lastRefusal_ = column.writer(table, column.field, typed);
        else
            table.setFieldText(column.field, toAnsi(typed));
    } catch (const std::exception& error) {
        // Every std::exception, the database's refusals included, becomes the refusal text, and
        // nothing is reported as changed.
        lastRefusal_ = errorText(error);
    }
    if (!lastRefusal_.isEmpty())
        return false;
    // The whole row is signalled, not just the edited cell.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

QString TableModel::takeLastRefusal() {
    // Returns the text and leaves it empty, so a second call gives an empty text.
    return std::exchange(lastRefusal_, QString());
}

} // namespace forms
