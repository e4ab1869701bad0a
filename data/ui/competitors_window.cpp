/*
 * Shows the competitor form in a Qt dialog with two read-only table views over models of the
 * form's grids, the order radios, the search box and six buttons. Each user action calls the
 * form's handler through Run, and Refresh then copies the form's state back into the widgets.
 * drawing_ is set during Refresh so the selection changes it makes are not written back. While the
 * window lives, the form's message and diver-editing hooks point at it.
 */
#include "data/ui/competitors_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/competitors_form.h"
#include "platform/cp1252.h"
#include "data/ui/edit_diver_dialog.h"
#include "data/ui/grid_model.h"

namespace {

// The form holds cp1252 bytes; these two helpers convert them to and from Qt text through UTF-8.
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }
std::string B(const QString& text) { return cp1252::fromUtf8(text.toStdString()); }

QTableView* GridView(const char* name, GridModel* model) {
  auto* view = new QTableView;
  view->setObjectName(QString::fromLatin1(name));
  view->setModel(model);
  // Whole rows, one at a time, with no in-place editing: changes go through the form's handlers.
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(18);
  view->horizontalHeader()->setStretchLastSection(false);
  view->horizontalHeader()->setHighlightSections(false);
  // The column widths were chosen for a small font: three capitals fit in 30.
  QFont font = view->font();
  font.setPointSize(8);
  view->setFont(font);
  view->horizontalHeader()->setFont(font);
  view->setTextElideMode(Qt::ElideNone);
  return view;
}

// A column without a width reads 64; a width of 0 or below hides the column.
void ApplyWidths(QTableView* view, const StringGrid& grid) {
  for (int c = 0; c < grid.colCount(); ++c) {
    int w = c < static_cast<int>(grid.colWidths.size()) ? grid.colWidths[static_cast<std::size_t>(c)] : 64;
    view->setColumnHidden(c, w <= 0);
    if (w > 0) view->setColumnWidth(c, w);
  }
}

QPushButton* FormButton(const Button& b) {
  auto* button = new QPushButton(U(b.caption));
  // Keeps a focused button from becoming the one Enter presses.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

CompetitorsWindow::CompetitorsWindow(TCompetitors& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(U(form_.caption));
  diverModel_ = new GridModel(form_.DiverList, this);
  fullModel_ = new GridModel(form_.FullDiverList, this);
  diverList_ = GridView("DiverList", diverModel_);
  fullDiverList_ = GridView("FullDiverList", fullModel_);

  auto* copy = FormButton(form_.CopyBtn);
  auto* add = FormButton(form_.AddBtn);
  auto* modify = FormButton(form_.ModifyBtn);
  auto* remove = FormButton(form_.DeleteBtn);
  auto* clearAll = FormButton(form_.ClearAllBtn);
  auto* close = FormButton(form_.CloseBtn);

  auto* orderBox = new QGroupBox(QStringLiteral("Order"));
  orderBox->setObjectName(QStringLiteral("DOrder"));
  order_ = new QButtonGroup(this);
  auto* orderLayout = new QHBoxLayout(orderBox);
  const char* orders[3] = {"Name", "Country", "Club"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(orders[i]));
    // Each radio's id is its index, the value that DOrder.index holds and DOrderClick receives.
    order_->addButton(radio, i);
    orderLayout->addWidget(radio);
  }

  competitorPanel_ = new QWidget;
  competitorPanel_->setObjectName(QStringLiteral("CompetitorPanel"));
  auto* buttons = new QGridLayout;
  buttons->addWidget(copy, 0, 0);
  buttons->addWidget(add, 0, 1);
  buttons->addWidget(modify, 0, 2);
  buttons->addWidget(remove, 1, 0);
  buttons->addWidget(clearAll, 1, 1);
  buttons->addWidget(close, 1, 2);
  auto* left = new QVBoxLayout(competitorPanel_);
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(diverList_, 1);
  left->addWidget(orderBox);
  left->addLayout(buttons);

  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("SearchEdit1"));
  referencePanel_ = new QWidget;
  referencePanel_->setObjectName(QStringLiteral("ReferencePanel"));
  auto* right = new QVBoxLayout(referencePanel_);
  right->setContentsMargins(0, 0, 0, 0);
  right->addWidget(search_);
  right->addWidget(new QLabel(U(form_.Label1.text)));
  right->addWidget(fullDiverList_, 1);

  // The reference panel takes the spare width; Refresh fixes the competitor panel's width from the
  // form.
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(competitorPanel_);
  layout->addWidget(referencePanel_, 1);

  connect(copy, &QPushButton::clicked, this, [this] { Run([this] { form_.CopyClick(); }); });
  connect(add, &QPushButton::clicked, this, [this] { Run([this] { form_.AddClick(); }); });
  connect(modify, &QPushButton::clicked, this, [this] { Run([this] { form_.ModifyClick(); }); });
  connect(remove, &QPushButton::clicked, this, [this] { Run([this] { form_.DeleteClick(); }); });
  connect(clearAll, &QPushButton::clicked, this, [this] { Run([this] { form_.ClearAllClick(); }); });
  // Close runs the form's close handler before accepting; ShowCompetitors also runs it after exec
  // returns.
  connect(close, &QPushButton::clicked, this, [this] {
    form_.CloseClick();
    accept();
  });
  connect(order_, &QButtonGroup::idClicked, this, [this](int id) { Run([this, id] { form_.DOrderClick(id); }); });
  connect(fullDiverList_, &QTableView::doubleClicked, this, [this] { Run([this] { form_.FullDiverListDblClick(); }); });
  connect(diverList_, &QTableView::doubleClicked, this, [this] { Run([this] { form_.DiverListDblClick(); }); });
  // textEdited fires only for the user's typing, not for setText in Refresh, so writing the text
  // back cannot loop; the models are not reset here.
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
    Run([this, text] { form_.SearchEdit1Change(B(text)); }, false);
  });
  connect(diverList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // View rows are the grid's rows less the header: view row 0 is form row 1.
            if (!drawing_ && current.isValid()) form_.DiverListRow = current.row() + 1;
          });
  connect(fullDiverList_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!drawing_ && current.isValid()) form_.FullDiverListRow = current.row() + 1;
          });

  // The hooks capture this window, which is why the destructor clears them.
  form_.hooks.showMessage = [this](const std::string& text) {
    QMessageBox::information(this, QStringLiteral("Tavolux"), U(text));
  };
  form_.hooks.editDiver = [this](DiverPage& page) { return ExecEditDiver(page, this); };
  WatchKeys();
  Refresh();
}

CompetitorsWindow::~CompetitorsWindow() {
  form_.hooks.showMessage = nullptr;
  form_.hooks.editDiver = nullptr;
}

void CompetitorsWindow::WatchKeys() {
  // The window sees keys before the control that has the focus.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  installEventFilter(this);
}

void CompetitorsWindow::Run(const std::function<void()>& handler, bool lists) {
  handler();
  Refresh(lists);
}

void CompetitorsWindow::Select(QTableView* view, int row) {
  // Form row 0 means none and gives an invalid index, so the selection is left alone; a row past
  // the end does the same.
  QModelIndex index = view->model()->index(row - 1, 0);
  if (!index.isValid()) return;
  view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view->scrollTo(index);
}

void CompetitorsWindow::Refresh(bool lists) {
  // Set for the whole refresh, so the currentRowChanged handlers ignore the selections Select
  // makes.
  drawing_ = true;
  const TCompetitors& f = form_;
  setWindowTitle(U(f.caption));
  // Rebuilding the views from the grids is skipped when Run is given false, as the search box's
  // handlers do.
  if (lists) {
    diverModel_->Reset();
    fullModel_->Reset();
  }
  ApplyWidths(diverList_, f.DiverList);
  ApplyWidths(fullDiverList_, f.FullDiverList);
  competitorPanel_->setFixedWidth(f.CompetitorPanel.bounds.width);
  referencePanel_->setVisible(f.ReferencePanel.visible);
  // An index outside 0 to 2 finds no button and leaves the radios as they are.
  if (QAbstractButton* b = order_->button(f.DOrder.index)) b->setChecked(true);
  Select(diverList_, f.DiverListRow);
  Select(fullDiverList_, f.FullDiverListRow);
  QString search = U(f.SearchEdit1.text);
  // The text is set only when it differs, with the cursor kept and held to the new length, so
  // typing is not disturbed.
  if (search_->text() != search) {
    int cursor = search_->cursorPosition();
    search_->setText(search);
    search_->setCursorPosition(std::min(cursor, static_cast<int>(search.size())));
  }
  if (form_.focusSearch && f.ReferencePanel.visible) search_->setFocus();
  if (form_.selectSearchText) search_->selectAll();
  // Both are one-shot requests, cleared once applied.
  form_.focusSearch = form_.selectSearchText = false;
  drawing_ = false;
}

bool CompetitorsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn && watched == search_) {
    // Entering the search box selects its text.
    QMetaObject::invokeMethod(search_, &QLineEdit::selectAll, Qt::QueuedConnection);
  }
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Space goes to the form from any watched widget and is swallowed only when the form used it.
  if (key->key() == Qt::Key_Space) {
    bool used = form_.FormKeyPress(' ');
    if (used) Refresh();
    return used;
  }
  // Up and Down in the search box go to the form instead of moving the cursor, and are always
  // swallowed.
  if (watched == search_ && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
    Run([this, key] { form_.SearchEdit1KeyDown(key->key() == Qt::Key_Up ? TCompetitors::KeyUp : TCompetitors::KeyDown); },
        false);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CompetitorsWindow::closeEvent(QCloseEvent* event) {
  // Closing from the title bar also runs the form's close handler.
  form_.CloseClick();
  QDialog::closeEvent(event);
}

void ShowCompetitors(TCompetitors& form, SportMode mode, QWidget* parent) {
  // The form places itself around the frame of the parent's top window; with no parent it is given
  // zeros.
  QWidget* host = parent ? parent->window() : nullptr;
  Bounds around{0, 0, 0, 0};
  if (host) {
    QRect g = host->frameGeometry();
    around = {g.left(), g.top(), g.width(), g.height()};
  }
  form.Show(mode, around);
  CompetitorsWindow window(form, parent);
  window.resize(form.bounds.width, form.bounds.height);
  if (host) window.move(form.bounds.left, form.bounds.top);
  window.exec();
  form.CloseClick();
}

QAction* AddCompetitorListMenu(QMenuBar* bar, TCompetitors& form, std::function<SportMode()> mode,
                               std::function<void()> closed) {
  QAction* action = bar->addAction(QStringLiteral("Competitor List"));
  action->setObjectName(QStringLiteral("CompetitorList"));
  // The form is captured by reference, so it must outlive the menu bar.
  QObject::connect(action, &QAction::triggered, bar, [bar, &form, mode = std::move(mode), closed = std::move(closed)] {
    // With no mode function the dialog opens in diving mode; closed runs after the dialog returns.
    ShowCompetitors(form, mode ? mode() : SportMode::Diving, bar->window());
    if (closed) closed();
  });
  return action;
}
