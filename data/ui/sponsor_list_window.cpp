/*
 * Shows a TSponsorList's rows in a three-column table with Add, Modify, Delete and Close buttons.
 * Every edit goes through Run, which calls the list's handler, refills the table and selects a
 * valid row again. Every way of closing, including Escape, passes through closeEvent, which calls
 * the list's Close with the IniFile. RunSponsorListDialog loads the list before the dialog is
 * built and sets visible only while it runs.
 */
#include "data/ui/sponsor_list_window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/sponsor_list.h"

namespace {

class SponsorListDialog : public QDialog {
 public:
  SponsorListDialog(TSponsorList& list, IniFile& ini, QWidget* parent) : QDialog(parent), list_(list), ini_(ini) {
    setWindowTitle(QStringLiteral("Sponsors"));
    auto* layout = new QVBoxLayout(this);
    grid_ = new QTableWidget(0, 3);
    grid_->setObjectName(QStringLiteral("SponsorGrid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("JPEG Image")});
    grid_->setColumnWidth(0, 40);
    grid_->setColumnWidth(1, 40);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setMinimumSize(520, 260);
    layout->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    // The handler type is generic so that each lambda can be connected as it is.
    const auto add = [&](const char* caption, auto handler) {
      auto* b = new QPushButton(QString::fromLatin1(caption));
      connect(b, &QPushButton::clicked, this, handler);
      buttons->addWidget(b);
    };
    add("&Add", [this] { Run([this] { list_.AddClick(); }); });
    // currentRow is -1 when no row is selected, and that value is passed to the handler unchanged.
    add("&Modify", [this] { Run([this] { list_.ModifyClick(grid_->currentRow()); }); });
    add("&Delete", [this] { Run([this] { list_.DeleteClick(grid_->currentRow()); }); });
    buttons->addStretch();
    add("Close", [this] { close(); });
    layout->addLayout(buttons);
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { Run([this, row] { list_.ModifyClick(row); }); });
    Fill();
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    list_.Close(ini_);
    event->accept();
  }
  // Escape calls reject; sending it through close makes sure closeEvent still saves the list.
  void reject() override { close(); }

 private:
  // The row is read before the handler runs. It is then clamped to the new row count, so after
  // deleting the last of three rows the selection moves from row 2 to row 1. An empty list ends
  // with selectRow(-1), which selects nothing.
  void Run(const std::function<void()>& handler) {
    const int row = grid_->currentRow();
    handler();
    Fill();
    grid_->selectRow(std::min(std::max(row, 0), grid_->rowCount() - 1));
  }
  void Fill() {
    // All items are recreated from Rows on every fill, so the table always matches the list after
    // any handler.
    grid_->setRowCount(static_cast<int>(list_.Rows.size()));
    for (int r = 0; r < grid_->rowCount(); ++r) {
      const SponsorRow& row = list_.Rows[static_cast<std::size_t>(r)];
      const std::string cells[] = {row.X, row.Y, row.Image};
      for (int c = 0; c < 3; ++c)
        grid_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(cells[c])));  // paths are UTF-8
    }
  }

  TSponsorList& list_;
  IniFile& ini_;
  QTableWidget* grid_;
};

}  // namespace

void RunSponsorListDialog(TSponsorList& list, IniFile& ini, QWidget* parent) {
  list.Load(ini);
  SponsorListDialog dialog(list, ini, parent);
  // visible is true only while exec is running.
  list.visible = true;
  dialog.exec();
  list.visible = false;
}
