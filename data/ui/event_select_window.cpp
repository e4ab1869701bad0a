/*
 * Shows a TEventSelect's TreeGrid2 in a read-only table where one row can be selected, and edits
 * the dialog's own copy of the form. Grid row 0 supplies the headers, so grid row r is table row
 * r-1, and form_.Row is the table row plus one, with 0 meaning no data row. Paint recolours every
 * cell from EventCell after each change of row or status. Releasing the mouse on a status cell
 * opens a pop-up whose actions call ProposeStatus. ExecEventSelect copies the edited form back
 * only when the dialog is accepted.
 */
#include "data/ui/event_select_window.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/cp1252.h"

namespace {

QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }

// Color is split into its red, green and blue channels for QColor.
QColor ToQColor(Color c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c)); }

// Reports a released mouse button over the grid's cells.
class ReleaseFilter : public QObject {
 public:
  ReleaseFilter(QTableWidget* grid, std::function<void(int, int, QPoint)> released)
      : QObject(grid), grid_(grid), released_(std::move(released)) {}

 protected:
  // The filter always returns false, so the grid still handles the release itself, for example by
  // selecting the row. A release outside any cell is ignored, and the position is passed on in
  // global coordinates so the menu can be placed there.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonRelease) return false;
    const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
    const QModelIndex cell = grid_->indexAt(at);
    if (cell.isValid()) released_(cell.row(), cell.column(), grid_->viewport()->mapToGlobal(at));
    return false;
  }

 private:
  QTableWidget* grid_;
  std::function<void(int, int, QPoint)> released_;
};

class PlainSelectionDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Clearing the selected and focus states stops Qt's highlight from painting over each cell's own
  // background colour.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  }
};

}  // namespace

EventSelectDialog::EventSelectDialog(const TEventSelect& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(U(form_.caption));
  setObjectName(QStringLiteral("EventSelect"));
  // No title-bar buttons: the dialog ends with OK or Cancel.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(U(form_.Label1.text));
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  layout->addWidget(label);

  const StringGrid& g = form_.TreeGrid2;
  // One table row fewer than the grid has, because grid row 0 becomes the header.
  grid_ = new QTableWidget(g.rowCount() - 1, EventGridColumns);
  grid_->setObjectName(QStringLiteral("TreeGrid2"));
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  grid_->setShowGrid(true);
  // The chosen row is shown underlined; its status colour stays visible.
  grid_->setItemDelegate(new PlainSelectionDelegate(grid_));
  int width = 0;
  const QFontMetrics metrics(grid_->font());
  for (int c = 0; c < EventGridColumns; ++c) {
    grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(U(g.cell(c, 0))));
    const bool shown = form_.colVisible[static_cast<std::size_t>(c)];
    grid_->setColumnHidden(c, !shown);
    // The stored widths are the narrowest; a wider text widens its column.
    int w = form_.colWidths[static_cast<std::size_t>(c)];
    // Every row, header included, is measured, with 16 pixels of padding. For example, a stored
    // width of 60 and a widest text of 80 give a column of 96.
    for (int r = 0; r < g.rowCount(); ++r) w = std::max(w, metrics.horizontalAdvance(U(EventCell(form_, c, r).text)) + 16);
    grid_->setColumnWidth(c, w);
    // Only shown columns add to the minimum width; the 24 added below leaves room for the frame.
    if (shown) width += w;
  }
  grid_->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { font-weight: bold; }"));
  grid_->setMinimumWidth(width + 24);
  // The height fits at most 18 rows of 26 pixels plus 30 for the header. For example, 5 grid rows
  // give 160, and 40 rows give 498.
  grid_->setMinimumHeight(std::min(18, g.rowCount()) * 26 + 30);
  layout->addWidget(grid_, 1);
  Paint();
  // Row is 1-based, so a value of 0 leaves the table with no selection.
  if (form_.Row >= 1) grid_->selectRow(form_.Row - 1);
  // This is connected after the first selectRow, so the initial selection does not paint a second
  // time. A current row of -1 stores 0.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) {
    form_.Row = row + 1;
    Paint();
  });
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { TryAccept(); });
  // Mouse events reach the viewport, not the table, so the filter watches the viewport. The filter
  // is parented to the grid and is deleted with it.
  grid_->viewport()->installEventFilter(new ReleaseFilter(grid_, [this](int row, int col, QPoint at) {
    // OpensStatusMenu decides for each column and 1-based row whether a release opens the menu.
    if (OpensStatusMenu(form_, col, row + 1)) StatusClick(row + 1, at);
  }));

  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("OK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  connect(ok, &QPushButton::clicked, this, [this] { TryAccept(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Centred on the operator window.
  if (parent) move(parent->geometry().center() - rect().center());
}

// Each data cell's item is created on first use and then reset in full: text, background, black
// text, and the italic and underline flags from EventCell.
void EventSelectDialog::Paint() {
  const StringGrid& g = form_.TreeGrid2;
  for (int r = 1; r < g.rowCount(); ++r)
    for (int c = 0; c < EventGridColumns; ++c) {
      const EventCellLook look = EventCell(form_, c, r);
      auto* item = grid_->item(r - 1, c);
      if (!item) grid_->setItem(r - 1, c, item = new QTableWidgetItem);
      item->setText(U(look.text));
      item->setBackground(ToQColor(look.background));
      item->setForeground(Qt::black);
      QFont f = grid_->font();
      f.setItalic(look.italic);
      f.setUnderline(look.underline);
      item->setFont(f);
      item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}

void EventSelectDialog::StatusClick(int row, const QPoint& at, bool exec) {
  form_.Row = row;
  grid_->selectRow(row - 1);
  // Each click replaces the previous menu, so StatusMenu() always returns the latest one.
  delete menu_;
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("BoardSelect"));
  const auto& items = StatusMenuItems();
  // The cell's current proposed status chooses the default action; an index that matches no item
  // leaves no default.
  const int preferred = StatusMenuDefault(form_.TreeGrid2.cell(EvProposed, row));
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction* action = menu_->addAction(QString::fromLatin1(items[i].caption));
    action->setObjectName(QString::fromLatin1(items[i].name));
    if (static_cast<int>(i) == preferred) menu_->setDefaultAction(action);
    // The letter is copied into a std::string that the lambda owns, so the action does not rely on
    // the items table's storage.
    connect(action, &QAction::triggered, this, [this, row, letter = std::string(items[i].letter)] {
      ProposeStatus(form_, row, letter);
      Paint();
    });
  }
  // With exec false the menu is built but not shown. The pop-up opens 22 pixels below the release
  // point.
  if (exec) menu_->popup(at + QPoint(0, 22));
}

void EventSelectDialog::TryAccept() {
  // When CanAccept refuses, the dialog simply stays open.
  if (CanAccept(form_)) accept();
}

bool ExecEventSelect(TEventSelect& form, QWidget* parent) {
  EventSelectDialog dialog(form, parent);
  // visible is true only while the dialog is running.
  form.visible = true;
  int result = dialog.exec();
  form.visible = false;
  if (result != QDialog::Accepted) return false;
  // The copy was made before visible was set, so visible is cleared again after the form is copied
  // back.
  form = dialog.Form();
  form.visible = false;
  return true;
}
