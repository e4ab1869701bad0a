/*
 * Presents a StringGrid as a Qt table model with the rows shifted by one, because grid row 0 holds
 * the horizontal headers. Reset tells attached views to read everything again after the grid
 * changes.
 */
#include "data/ui/grid_model.h"

#include "platform/cp1252.h"

namespace {
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }
}  // namespace

int GridModel::rowCount(const QModelIndex& parent) const {
  // max keeps the count at 0 for a grid with no rows; a grid with only its header row also gives
  // 0.
  return parent.isValid() ? 0 : std::max(0, grid_.rowCount() - 1);
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.colCount(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  // Model row r reads grid row r+1, skipping the header row.
  return U(grid_.cell(index.column(), index.row() + 1));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return U(grid_.cell(section, 0));
}

// Nothing changes between the begin and end calls; the pair makes every view drop its cached rows
// and query the model again.
void GridModel::Reset() {
  beginResetModel();
  endResetModel();
}
