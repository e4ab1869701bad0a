#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "competitors_window.h"
#include "cp1252.h"
#include "main_form.h"
#include "spy_window.h"

namespace {
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }
std::string B(const QString& text) { return cp1252::fromUtf8(text.toStdString()); }
}  // namespace

MainWindow::MainWindow(TMainForm& main, QWidget* parent) : QMainWindow(parent), main_(main) {
  setWindowTitle(QStringLiteral("Tavolux"));
  auto* central = new QWidget;
  auto* form = form_ = new QFormLayout;
  for (int slot = 1; slot <= 3; ++slot) {
    auto* edit = new QLineEdit;
    auto* browse = new QPushButton(QStringLiteral("..."));
    browse->setFixedWidth(32);
    edits_[slot - 1] = edit;
    browse_[slot - 1] = browse;
    edit->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(browse);
    form->addRow(slot == 1 ? QStringLiteral("Display File") : QStringLiteral("Display File %1").arg(slot), row);
    connect(edit, &QLineEdit::textEdited, this, [this, slot](const QString& text) {
      main_.DisplayFileSlot(slot).text = B(text);
      main_.Guarded("DisplayFileChange", [this, slot] { main_.DisplayFileChange(slot); });
    });
    connect(browse, &QPushButton::clicked, this, [this, slot] {
      QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Display File"), SlotEdit(slot)->text(),
                                                  QStringLiteral("Standings File (*.txt)"));
      if (file.isEmpty()) return;
      main_.DisplayFileSlot(slot).text = B(file);
      main_.Guarded("DisplayFileChange", [this, slot] { main_.DisplayFileChange(slot); });
    });
  }

  label1_ = new QLabel;
  label1_->setAutoFillBackground(true);
  close_ = new QPushButton(U(main_.BtnClose.caption));
  connect(close_, &QPushButton::clicked, this, &QWidget::close);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(label1_, 1);
  bottom->addWidget(close_);
  auto* layout = new QVBoxLayout(central);
  layout->addLayout(form);
  layout->addStretch();
  layout->addLayout(bottom);
  setCentralWidget(central);

  QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
  autoCreate_ = options->addAction(U(main_.CreateStandingstxt1.caption));
  autoCreate_->setCheckable(true);
  connect(autoCreate_, &QAction::triggered, this, [this] { main_.CreateStandingstxt1Click(); });
  QAction* showSpy = options->addAction(QStringLiteral("Show Spy"));
  showSpy->setShortcut(Qt::Key_F12);
  connect(showSpy, &QAction::triggered, this, [this] {
    main_.bounds = {x(), y(), frameGeometry().width(), frameGeometry().height()};
    main_.ShowSpy1Click();
  });

  AddCompetitorListMenu(menuBar(), main_.Competitors, [this] { return main_.ResMode; }, [this] {
    main_.Competitors.RebuildKnownCompetitors();
    emit main_.changed();
  });

  spy_ = new SpyWindow(main_);
  main_.hooks.cursorPos = [] {
    QPoint p = QCursor::pos();
    return std::pair{p.x(), p.y()};
  };
  main_.hooks.setCursorHidden = [this](bool hidden) {
    if (hidden == cursorHidden_) return;
    cursorHidden_ = hidden;
    if (hidden) QApplication::setOverrideCursor(Qt::BlankCursor);
    else QApplication::restoreOverrideCursor();
  };
  connect(&main_, &TMainForm::changed, this, &MainWindow::Refresh);
  move(main_.bounds.left, main_.bounds.top);
  resize(main_.bounds.width, main_.bounds.height);
  Refresh();
}

MainWindow::~MainWindow() {
  main_.hooks.cursorPos = nullptr;
  main_.hooks.setCursorHidden = nullptr;
  delete spy_;
}

void MainWindow::Refresh() {
  for (int slot = 1; slot <= 3; ++slot) {
    const Edit& e = main_.DisplayFileSlot(slot);
    QString text = U(e.text);
    if (SlotEdit(slot)->text() != text) SlotEdit(slot)->setText(text);
    SlotEdit(slot)->setToolTip(U(e.hint));
    form_->setRowVisible(slot - 1, e.visible);
  }
  label1_->setText(U(main_.Label1.text));
  QPalette pal = label1_->palette();
  Color c = main_.Label1.color;
  pal.setColor(QPalette::Window, c == clBtnFace ? palette().color(QPalette::Button)
                                                : QColor(colorRed(c), colorGreen(c), colorBlue(c)));
  label1_->setPalette(pal);
  autoCreate_->setChecked(main_.CreateStandingstxt1.checked);
  close_->setEnabled(main_.BtnClose.enabled);
  spy_->Refresh();
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      main_.FormActivate();
      if (close_->isEnabled()) close_->setFocus();
    } else {
      main_.FormDeactivate();
    }
  }
  QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  QApplication::quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int slot = 1; slot <= 3; ++slot)
      if (watched == SlotEdit(slot))
        main_.Guarded("DisplayFileDblClick", [this, slot] { main_.DisplayFileDblClick(slot); });
  }
  return QMainWindow::eventFilter(watched, event);
}
