/*
 * Shows a list in a table view through a private model. Columns, rows and signals count from 1 in
 * Grid's methods, and these are turned into the model's 0-based indexes. Texts live in a TextTable
 * holding only rows up to the last one written, and an optional order shows those rows rearranged;
 * any write first settles that order into the table, so the shown row and the text row agree.
 * Colours are kept per cell, falling back to the column's colour, and check-box columns store "1"
 * or "0" as their text. Changes to rows or columns go through a model reset.
 */
#include "app/ui/grid.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>
#include <numeric>

namespace app {

// Only rows up to the last one written are stored: 9999 empty rows cost nothing but
// their count. The texts are one table, so a long list is filled by sharing the table
// it was built in, and shown in another order through a list of its rows, without
// moving a text.
class GridModel : public QAbstractTableModel {
public:
  // Its size is the column count.
  QStringList headings;
  // One flag per column; a flagged column shows a check box, checked when its text is "1".
  std::vector<bool> checkColumns;
  std::vector<QColor> columnColors; // a column's colour where a cell has none
  int rowCount_ = 0;
  TextTable texts;            // rows 0 .. texts.rows()-1 of rowCount_; the rest are empty
  std::vector<int> order;     // row r shows texts row order[r]; empty: row r shows row r
  std::vector<QColor> colors; // cells' own colours, row by row; empty until one is set

  int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rowCount_; }
  int columnCount(const QModelIndex &parent = {}) const override {
    return parent.isValid() ? 0 : int(headings.size());
  }
  int cols() const { return int(headings.size()); }
  // Rows past the order's end show their own text row.
  int textRow(int r) const { return r >= 0 && r < int(order.size()) ? order[r] : r; }
  QStringView cell(int r, int c) const { return texts.cell(textRow(r), c); }
  // Puts the texts in the order they are shown in, before they are written to.
  void settleOrder() {
    // Writes address text rows by the shown row, so the order is made real first; reorderRows
    // moves only spans.
    if (!order.empty())
      texts.reorderRows(order);
    order.clear();
  }

  // A cell's own colour wins over its column's. Out of range the colour is invalid, which callers
  // read as no colour.
  QColor colorAt(int r, int c) const {
    if (r < 0 || r >= rowCount_ || c < 0 || c >= cols())
      return {};
    const size_t at = size_t(r) * cols() + c;
    if (at < colors.size() && colors[at].isValid())
      return colors[at];
    return c < int(columnColors.size()) ? columnColors[c] : QColor();
  }
  QColor &colorForWrite(int r, int c) {
    // The colour list grows to cover every cell up to row r, with the new entries invalid:
    // colouring one cell in row 5 of a 3-column grid takes 18 entries.
    const size_t needed = (size_t(r) + 1) * cols();
    if (colors.size() < needed)
      colors.resize(needed);
    return colors[size_t(r) * cols() + c];
  }
  void setRowCount(int count) {
    rowCount_ = count;
    if (count == 0)
      order.clear();
    // Only shrinking touches the texts. It settles the order first, because the order indexes text
    // rows, then drops the texts past the count; growing only raises rowCount_.
    if (texts.rows() > count) {
      settleOrder();
      texts.resizeRows(count);
    }
    if (colors.size() > size_t(count) * cols())
      colors.resize(size_t(count) * cols());
  }
  // The texts and colours laid out for a new number of columns.
  void setColumnCount(int count) {
    settleOrder();
    // cell() gives empty text past the old column count, so new columns start empty and surplus
    // ones are dropped.
    TextTable relaid(count);
    for (int r = 0; r < texts.rows(); ++r) {
      relaid.newRow();
      for (int c = 0; c < count; ++c)
        relaid.addCell(texts.cell(r, c));
    }
    std::vector<QColor> recoloured;
    const int oldCount = texts.columns();
    if (!colors.empty() && oldCount > 0) {
      // Colours are copied cell by cell for the columns both layouts have, over the rows the
      // colour list covers.
      const size_t rows = colors.size() / oldCount;
      recoloured.resize(rows * count);
      for (size_t r = 0; r < rows; ++r)
        for (int c = 0; c < std::min(count, oldCount); ++c)
          recoloured[r * count + c] = colors[r * oldCount + c];
    }
    texts = std::move(relaid);
    colors = std::move(recoloured);
  }
  bool isCheck(int c) const { return c >= 0 && c < int(checkColumns.size()) && checkColumns[c]; }

  QVariant data(const QModelIndex &index, int role) const override {
    const int r = index.row();
    const int c = index.column();
    // A check column answers only CheckStateRole, so its "1" or "0" text is never drawn.
    if (isCheck(c)) {
      if (role == Qt::CheckStateRole)
        return cell(r, c) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
      return {};
    }
    if (role == Qt::DisplayRole) {
      const QStringView text = cell(r, c);
      // Empty text gives no value, so empty rows are drawn without building strings.
      return text.isEmpty() ? QVariant() : QVariant(text.toString());
    }
    if (role == Qt::ForegroundRole) {
      const QColor color = colorAt(r, c);
      return color.isValid() ? QVariant(color) : QVariant();
    }
    return {};
  }
  bool setData(const QModelIndex &index, const QVariant &value, int role) override {
    if (role != Qt::CheckStateRole || !isCheck(index.column()))
      return false;
    // index.row() is the shown row; settling the order makes it the text row too.
    settleOrder();
    texts.setCell(index.row(), index.column(), value.toInt() == Qt::Checked ? u"1" : u"0");
    emit dataChanged(index, index);
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex &index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isCheck(index.column()))
      f |= Qt::ItemIsUserCheckable;
    return f;
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (role != Qt::DisplayRole)
      return {};
    if (o == Qt::Horizontal)
      return section < headings.size() ? headings[section] : QVariant();
    // The side header numbers rows from 1.
    return section + 1;
  }
  void changed(int r, int c) { emit dataChanged(index(r, c), index(r, c)); }
  // Anything that changes the row or column count, or moves rows, goes through a reset, so the
  // view drops every index it holds.
  void resetWith(auto &&fn) {
    beginResetModel();
    fn();
    endResetModel();
  }
};

Grid::Grid(QWidget *parent) : QTableView(parent), model_(new GridModel) {
  // Parented to the grid, which deletes it.
  model_->setParent(this);
  setModel(model_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A fixed row height spares the view from measuring each row of a long list.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  connect(this, &QTableView::clicked, this,
          [this](const QModelIndex &index) { emit cellClicked(index.column() + 1, index.row() + 1); });
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int section) { emit cellClicked(section + 1, 0); });
}

Grid::~Grid() = default;

void Grid::setHeadings(const QStringList &headings) {
  model_->resetWith([&] {
    model_->headings = headings;
    model_->checkColumns.assign(headings.size(), false);
    model_->columnColors.assign(headings.size(), QColor());
    model_->setColumnCount(int(headings.size()));
  });
}

void Grid::setColumnWidthChars(int col, int chars) {
  // The width is `chars` widths of the digit 0 plus 8 for margins; `col` counts from 1.
  setColumnWidth(col - 1, fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 8);
}

int Grid::maxCols() const { return int(model_->headings.size()); }

void Grid::setMaxRows(int rows) {
  rows = std::max(rows, 0);
  model_->resetWith([&] { model_->setRowCount(rows); });
}

int Grid::maxRows() const { return model_->rowCount_; }

void Grid::clearRows(int rows) {
  model_->resetWith([&] {
    // Setting 0 first drops every stored text, colour and order, and the count is then raised with
    // empty rows.
    model_->setRowCount(0);
    model_->setRowCount(std::max(rows, 0));
  });
}

QString Grid::text(int col, int row) const { return model_->cell(row - 1, col - 1).toString(); }

void Grid::setText(int col, int row, const QString &text) {
  // Outside the rows and columns nothing happens; a row past the stored texts makes the table grow
  // to hold it.
  if (row < 1 || row > maxRows() || col < 1 || col > maxCols())
    return;
  model_->settleOrder();
  model_->texts.setCell(row - 1, col - 1, text);
  model_->changed(row - 1, col - 1);
}

void Grid::setTextColor(int col, int row, const QColor &color) {
  if (row < 1 || row > maxRows() || col < 1 || col > maxCols())
    return;
  model_->colorForWrite(row - 1, col - 1) = color;
  model_->changed(row - 1, col - 1);
}

void Grid::setRowTextColor(int row, const QColor &color) {
  for (int c = 1; c <= maxCols(); ++c)
    setTextColor(c, row, color);
}

void Grid::setColumnTextColor(int col, const QColor &color) {
  if (col < 1 || col > maxCols())
    return;
  model_->columnColors[col - 1] = color;
  // One signal covers the whole column, since rows without a colour of their own take the
  // column's.
  if (maxRows() > 0)
    emit model_->dataChanged(model_->index(0, col - 1), model_->index(maxRows() - 1, col - 1));
}

QColor Grid::textColor(int col, int row) const {
  const QColor color = model_->colorAt(row - 1, col - 1);
  // No colour anywhere reads as black.
  return color.isValid() ? color : QColor(Qt::black);
}

void Grid::setCheckBoxColumn(int col) {
  if (col >= 1 && col <= maxCols())
    model_->checkColumns[col - 1] = true;
}

int Grid::checkValue(int col, int row) const { return text(col, row) == QLatin1String("1") ? 1 : 0; }

void Grid::setCheckValue(int col, int row, int value) {
  setText(col, row, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void Grid::setRowTexts(const TextTable &rows) { setRowTexts(rows, {}); }

void Grid::setRowTexts(const TextTable &rows, std::vector<int> order) {
  // An order that doesn't match the row count is ignored, and the rows show in their own order.
  if (!order.empty() && int(order.size()) != rows.rows())
    order.clear();
  GridModel &m = *model_;
  // With the same columns and no more stored rows than the new table has, the grid takes the table
  // itself, sharing its block, and keeps the order as a view; otherwise each cell is copied with
  // the order applied.
  const bool shared = rows.columns() == m.cols() && m.texts.rows() <= rows.rows();
  auto fill = [&] {
    // The row count only grows here: rows counted past a shorter list stay counted.
    m.rowCount_ = std::max(m.rowCount_, rows.rows());
    if (shared) {
      m.texts = rows;
      m.order = std::move(order);
    } else {
      m.settleOrder();
      if (m.texts.rows() < rows.rows())
        m.texts.resizeRows(rows.rows());
      for (int r = 0; r < rows.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c)
          m.texts.setCell(r, c, rows.cell(order.empty() ? r : order[r], c));
    }
    // The filled rows' own colours go.
    const size_t filled = std::min(m.colors.size(), size_t(rows.rows()) * m.cols());
    std::fill(m.colors.begin(), m.colors.begin() + filled, QColor());
  };
  // The same rows again in another order change no row or column: the view repaints
  // what it shows rather than laying out every row anew.
  if (shared && rows.rows() == m.texts.rows() && rows.rows() > 0) {
    fill();
    // The selection would stay on the same row index while that row now shows another text, so it
    // is cleared.
    clearSelection();
    emit m.dataChanged(m.index(0, 0), m.index(rows.rows() - 1, m.cols() - 1));
  } else {
    m.resetWith(fill);
  }
}

void Grid::setRowTexts(const std::vector<QStringList> &rows) {
  // The table leaves out texts past the grid's column count.
  TextTable table(maxCols());
  for (const QStringList &row : rows) {
    table.newRow();
    for (const QString &text : row)
      table.addCell(text);
  }
  setRowTexts(table);
}

void Grid::setTopRow(int row) {
  if (row >= 1 && row <= maxRows())
    scrollTo(model_->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

// rowAt gives -1 when no row is at the top, so an empty grid reads 0.
int Grid::topRow() const { return rowAt(0) + 1; }

void Grid::sortBlock(int row1, int row2, const std::vector<SortKey> &keys) {
  row1 = std::max(row1, 1);
  // Rows count from 1 and are clamped to the grid; fewer than two rows leave nothing to sort.
  row2 = std::min(row2, maxRows());
  if (row1 >= row2)
    return;
  model_->resetWith([&] {
    GridModel &m = *model_;
    const int cols = m.cols();
    m.settleOrder();
    // Rows past those written sort as empty rows.
    if (m.texts.rows() < row2)
      m.texts.resizeRows(row2);
    std::vector<int> order(m.texts.rows());
    std::iota(order.begin(), order.end(), 0);
    const auto first = order.begin() + (row1 - 1);
    const auto last = order.begin() + row2;
    // The sort is stable, so rows equal on every key keep their order. Texts compare by UTF-16
    // code units with case counting, so "10" comes before "9".
    std::stable_sort(first, last, [&](int a, int b) {
      for (const SortKey &k : keys) {
        const int cmp = m.texts.cell(a, k.col - 1).compare(m.texts.cell(b, k.col - 1));
        if (cmp != 0)
          return k.order == Order::Ascending ? cmp < 0 : cmp > 0;
      }
      return false;
    });
    m.texts.reorderRows(order);
    if (!m.colors.empty()) {
      // Colours move with their rows, and the list keeps at least its old size, so colours past
      // the stored rows stay.
      std::vector<QColor> recoloured(std::max(m.colors.size(), order.size() * cols));
      for (size_t to = 0; to < order.size(); ++to)
        for (int c = 0; c < cols; ++c) {
          const size_t from = size_t(order[to]) * cols + c;
          if (from < m.colors.size())
            recoloured[to * cols + c] = m.colors[from];
        }
      m.colors = std::move(recoloured);
    }
  });
}

} // namespace app
