#pragma once

#include <QColor>
#include <QEvent>
#include <QTableView>

#include <optional>

namespace forms {

class GridCellDelegate;
class TableModel;

// The viewer grid: a table view over a TableModel whose current row follows the table's cursor,
// and whose row moves move the cursor. Titles are one line, left aligned unless the model says
// otherwise; there are no fixed columns; a horizontal scroll bar appears as needed.
class DbGrid : public QTableView {
    Q_OBJECT

public:
    explicit DbGrid(QWidget* parent = nullptr);

    // The grid does not own the model.
    void setTableModel(TableModel* model);
    TableModel* tableModel() const { return model_; }

    void setTitlesVisible(bool visible);
    bool titlesVisible() const;
    void setRowIndicator(bool visible); // the marker column at the left of the current row
    bool rowIndicator() const;
    void setColumnLines(bool visible);
    bool columnLines() const { return columnLines_; }
    void setRowLines(bool visible);
    bool rowLines() const { return rowLines_; }
    // Field editing selects single cells and edits them in place (typing, F2, or a click on the
    // current cell; a check box column by a click or the space bar), as far as the table can be
    // changed; without it the grid selects whole rows and edits nothing. The record is posted
    // when the cursor leaves its row, or before anything outside the grid acts on the window
    // (a click, a shortcut, closing it); Esc drops the row's changes; Ctrl+Delete asks the owner
    // to delete the record.
    void setFieldEditing(bool enabled);
    bool fieldEditing() const { return fieldEditing_; }

    void setCellColor(const QColor& color);
    void setCellTextColor(const QColor& color);
    void setTitleColor(const QColor& background, const QColor& text = Qt::black);
    void setTitleFont(const QFont& font);
    // The column widths (in characters of the grid font) from the model's columns; called on
    // every model reset and font change.
    void applyColumnWidths();

    // Writes the open editor's text and posts the record being edited. False when the text or
    // the record was refused: the user has been told and is back in the cell.
    bool commitPendingEdit();

    // The cell's writer refused what was typed: the grid says why and opens the editor on the
    // same cell with the same text, before the cursor may leave the row.
    void refuseInput(const QModelIndex& index, const QString& typed, const QString& message);

signals:
    void rowDoubleClicked(int row);
    void deleteRequested();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Refusal {
        int row;
        int column;
        QString typed;
        QString message;
    };

    void followCursor();
    void modelReset();
    void currentRowChanged(const QModelIndex& current);
    // Where a posted record went: its row, another row (its key changed), or out of sight (the
    // table's filter no longer passes it).
    enum class Posted { InPlace, Moved, Hidden };
    // Posts the edited row; the grid stays on the record wherever its new key put it, and says
    // so when the filter no longer shows it.
    Posted postEditedRow();
    void leaveEditedRow(int target);
    void reportRefusedInput();
    bool hasPendingEdit() const;
    bool leavesTheGrid(QObject* watched, QEvent::Type type) const;

    TableModel* model_ = nullptr;
    GridCellDelegate* delegate_ = nullptr;
    bool columnLines_ = true;
    bool rowLines_ = true;
    bool fieldEditing_ = false;
    bool syncing_ = false;
    std::optional<Refusal> refused_;
};

} // namespace forms
