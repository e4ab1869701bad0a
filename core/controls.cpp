/*
 * Stores the string grid's cells as a vector of rows and checks every access against the counts.
 * Resizing keeps both counts non-negative and makes every row exactly colCount wide. A read
 * outside the grid returns shared empty values; a write outside it is dropped.
 */
#include "core/controls.h"

#include <algorithm>
#include <utility>

namespace {
const std::string kEmpty;
const std::vector<std::string> kEmptyRow;
}  // namespace

void StringGrid::resize(int cols, int rows) {
  // Negative counts become 0. Existing cells keep their text and new ones start empty; new columns
  // get width 64 while existing widths stay.
  colCount_ = std::max(0, cols);
  rowCount_ = std::max(0, rows);
  cells_.resize(static_cast<std::size_t>(rowCount_));
  for (auto& r : cells_) r.resize(static_cast<std::size_t>(colCount_));
  colWidths.resize(static_cast<std::size_t>(colCount_), 64);
}

const std::string& StringGrid::cell(int col, int row) const {
  // Returns a reference to a static empty string, so callers always get a valid reference even out
  // of range.
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return kEmpty;
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void StringGrid::setCell(int col, int row, std::string text) {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return;
  cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(text);
}

const std::vector<std::string>& StringGrid::row(int row) const {
  if (row < 0 || row >= rowCount_) return kEmptyRow;
  return cells_[static_cast<std::size_t>(row)];
}

void StringGrid::setRow(int row, std::vector<std::string> cells) {
  if (row < 0 || row >= rowCount_) return;
  // The row is padded or cut to colCount: three cells in a five-column grid get two empty cells
  // added.
  cells.resize(static_cast<std::size_t>(colCount_));
  cells_[static_cast<std::size_t>(row)] = std::move(cells);
}

void StringGrid::swapRows(int a, int b) {
  if (a < 0 || b < 0 || a >= rowCount_ || b >= rowCount_) return;
  std::swap(cells_[static_cast<std::size_t>(a)], cells_[static_cast<std::size_t>(b)]);
}

// Empties every text but keeps the row and column counts.
void StringGrid::clear() {
  for (auto& r : cells_)
    for (auto& c : r) c.clear();
}

// Example: height 240, row height 24, no grid lines and one fixed row leave room 216, so 9 rows
// fit. With rowCount 6 and topRow 1 only 5 rows remain, so the result is 5. A step of 0 or less
// gives 0.
int StringGrid::visibleRowCount() const {
  int step = defaultRowHeight + gridLineWidth;
  if (step <= 0) return 0;
  int room = bounds.height - fixedRows * step;
  int fit = std::max(0, room / step);
  return std::min(fit, std::max(0, rowCount_ - topRow));
}
