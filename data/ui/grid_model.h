#pragma once
// A read-only table model over a StringGrid: row 0 gives the headers, the
// data rows follow. Views stay quick with 20 000 rows since nothing is copied.
#include <QAbstractTableModel>

#include "core/controls.h"

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  GridModel(const StringGrid& grid, QObject* parent = nullptr) : QAbstractTableModel(parent), grid_(grid) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The grid changed shape or content.
  void Reset();

 private:
  const StringGrid& grid_;
};
