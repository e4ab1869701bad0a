#include "main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include "competitors_window.h"
#include "cp1252.h"
#include "main_form.h"
#include "output_tabs.h"
#include "scoreboard_menu.h"
#include "settings_store.h"
#include "spy_window.h"
#include "sport_modes.h"

namespace {
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }
std::string B(const QString& text) { return cp1252::fromUtf8(text.toStdString()); }
// Captions keep their "&" accelerators; a "\r\n" in a caption is a line break.
QString Caption(const std::string& bytes) {
  QString text = U(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  return text;
}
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
    edit->setObjectName(QStringLiteral("DisplayFile%1").arg(slot == 1 ? QString() : QString::number(slot)));
    edit->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(browse);
    form->addRow(slot == 1 ? U(main_.DisplayFileLabel.text) : QStringLiteral("Display File %1").arg(slot), row);
    connect(edit, &QLineEdit::textEdited, this, [this, slot](const QString& text) {
      main_.DisplayFileSlot(slot).text = B(text);
      main_.Guarded("DisplayFileChange", [this, slot] { main_.DisplayFileChange(slot); });
    });
    connect(browse, &QPushButton::clicked, this, [this, slot] {
      QString current = SlotEdit(slot)->text();
      QString folder = current.isEmpty() ? QString::fromStdString(main_.WorkingFolder().string())
                                         : QFileInfo(current).absolutePath();
      QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Display File"), folder,
                                                  QStringLiteral("Standings File (*.txt)"));
      if (file.isEmpty()) return;
      main_.DisplayFileSlot(slot).text = B(file);
      main_.Guarded("DisplayFileChange", [this, slot] { main_.DisplayFileChange(slot); });
    });
  }

  auto* options = new QHBoxLayout;
  useScoreboard_ = Check(main_.UseScoreboard.caption.c_str(), [this](bool on) {
    main_.UseScoreboard.checked = on;
    main_.ScbController.UseScoreboardClick();
    emit main_.changed();
  });
  buildExcel_ = Check(main_.BuildExcel.caption.c_str(), [this](bool) { main_.BuildExcelClick(); });
  options->addWidget(useScoreboard_);
  options->addWidget(buildExcel_);
  options->addStretch();

  outputTabs_ = new OutputTabsWidget(main_, nullptr, central);
  outputTabs_->outputTabSwitch = [this](int) { OutputControlChange(main_); main_.LayoutRefresh(); };
  BuildJudgesPage();
  BuildBoardPages();

  label1_ = new QLabel;
  label1_->setAutoFillBackground(true);
  close_ = new QPushButton(U(main_.BtnClose.caption));
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(label1_, 1);
  bottom->addWidget(new QLabel(QStringLiteral("Press Esc to show this screen")));
  bottom->addWidget(close_);

  auto* layout = new QVBoxLayout(central);
  layout->addLayout(form);
  layout->addLayout(options);
  layout->addWidget(outputTabs_, 1);
  layout->addLayout(bottom);
  setCentralWidget(central);
  // The venue look: white buttons with bold text and a dark red border,
  // light blue when pointed at, light grey when pressed.
  central->setStyleSheet(QStringLiteral(
      "QPushButton { background: white; font-weight: bold; border: 2px solid rgb(187,35,52);"
      " border-radius: 4px; padding: 3px 10px; }"
      "QPushButton:hover { background: rgb(190,230,253); }"
      "QPushButton:pressed { background: rgb(244,244,244); }"
      "QPushButton:disabled { color: grey; border-color: rgb(220,160,165); }"));
  BuildMenus();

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

  // A window stored beyond the screen comes back at its edge.
  resize(main_.bounds.width, main_.bounds.height);
  QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1920, 1080);
  int left = main_.bounds.left > screen.width() ? screen.width() - width() : main_.bounds.left;
  int top = main_.bounds.top > screen.height() ? screen.height() - height() : main_.bounds.top;
  move(left, top);
  Refresh();
}

MainWindow::~MainWindow() {
  main_.hooks.cursorPos = nullptr;
  main_.hooks.setCursorHidden = nullptr;
  delete spy_;
}

QCheckBox* MainWindow::Check(const char* caption, std::function<void(bool)> toggled) {
  auto* box = new QCheckBox(Caption(caption));
  connect(box, &QCheckBox::toggled, this, [this, toggled](bool on) {
    if (refreshing_) return;
    main_.Guarded("CheckBox", [&] { toggled(on); });
  });
  return box;
}

void MainWindow::BuildMenus() {
  QMenu* sport = menuBar()->addMenu(QStringLiteral("&Sport"));
  auto* sportGroup = new QActionGroup(this);
  const char* sportNames[3] = {"Diving", "Synchro", "Trampoline"};
  for (int mode = 0; mode < 3; ++mode) {
    sports_[mode] = sport->addAction(QString::fromLatin1(sportNames[mode]));
    sports_[mode]->setCheckable(true);
    sportGroup->addAction(sports_[mode]);
    connect(sports_[mode], &QAction::triggered, this, [this, mode] {
      main_.Guarded("SportClick", [&] { SportSwitch(main_, mode); });
    });
  }

  QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
  QMenu* language = options->addMenu(QStringLiteral("Display Language"));
  auto* languageGroup = new QActionGroup(this);
  const char* languageNames[3] = {"English", "French", "Both"};
  for (int l = 0; l < 3; ++l) {
    languages_[l] = language->addAction(QString::fromLatin1(languageNames[l]));
    languages_[l]->setCheckable(true);
    languageGroup->addAction(languages_[l]);
    connect(languages_[l], &QAction::triggered, this, [this, l] { LanguageClick(main_, l); });
  }
  nationMode_ = options->addAction(Caption(main_.UseCountryMode.caption));
  nationMode_->setCheckable(true);
  connect(nationMode_, &QAction::triggered, this, [this](bool on) { main_.UseCountryMode.checked = on; });
  QAction* masters = options->addAction(QStringLiteral("Masters Mode"));
  masters->setCheckable(true);
  connect(masters, &QAction::triggered, this, [this](bool on) { main_.MastersMode.checked = on; });
  flash_ = options->addAction(Caption(main_.UseFlash.caption));
  flash_->setCheckable(true);
  connect(flash_, &QAction::triggered, this, [this](bool on) {
    main_.UseFlash.checked = on;
    SportSwitch(main_, main_.ResMode);
  });
  options->addSeparator();
  autoCreate_ = options->addAction(U(main_.CreateStandingstxt1.caption));
  autoCreate_->setCheckable(true);
  connect(autoCreate_, &QAction::triggered, this, [this] { main_.CreateStandingstxt1Click(); });
  QAction* restore = options->addAction(QStringLiteral("Restore Defaults"));
  connect(restore, &QAction::triggered, this, [this] { RestoreDefaults(main_); });
  QAction* resetFonts = options->addAction(QStringLiteral("Reset Font Sizes"));
  resetFonts->setShortcut(Qt::Key_F10);
  connect(resetFonts, &QAction::triggered, this, [this] { main_.LayoutRefresh(); });
  QAction* showSpy = options->addAction(QStringLiteral("Show Spy"));
  showSpy->setShortcut(Qt::Key_F12);
  connect(showSpy, &QAction::triggered, this, [this] {
    main_.bounds = {x(), y(), frameGeometry().width(), frameGeometry().height()};
    main_.ShowSpy1Click();
  });

  AddScoreboardMenu(menuBar(), main_.ScbLink, main_.ScbControls, this);
  AddCompetitorListMenu(menuBar(), main_.Competitors, [this] { return main_.ResMode; }, [this] {
    main_.Competitors.RebuildKnownCompetitors();
    emit main_.changed();
  });
}

void MainWindow::BuildJudgesPage() {
  QWidget* page = outputTabs_->widget(5);
  judgePanel_ = new QWidget;
  auto* grid = new QGridLayout(judgePanel_);
  manualJudges_ = Check(main_.ManualJudges.caption.c_str(), [this](bool on) {
    main_.ManualJudges.checked = on;
    for (Edit& judge : main_.Judge) judge.enabled = on;
    emit main_.changed();
  });
  grid->addWidget(manualJudges_, 0, 0, 1, 4);
  for (int n = 0; n < 11; ++n) {
    auto* box = new QComboBox;
    box->setEditable(true);
    box->setObjectName(QStringLiteral("Judge%1").arg(n + 1));
    judges_[static_cast<std::size_t>(n)] = box;
    grid->addWidget(new QLabel(QStringLiteral("Judge %1").arg(n + 1)), 1 + n / 4, (n % 4) * 2);
    grid->addWidget(box, 1 + n / 4, (n % 4) * 2 + 1);
    connect(box, &QComboBox::currentTextChanged, this, [this, n](const QString& text) {
      if (!refreshing_) main_.Judge[static_cast<std::size_t>(n)].text = B(text);
    });
  }
  static_cast<QBoxLayout*>(page->layout())->insertWidget(0, judgePanel_);
}

void MainWindow::BuildBoardPages() {
  QWidget* page = outputTabs_->widget(7);
  auto* box = new QVBoxLayout;
  pageTabs_ = new QTabBar;
  pageTabs_->setObjectName(QStringLiteral("SynchroTabs"));
  pageTabs_->setExpanding(false);
  for (int i = 0; i < 8; ++i) pageTabs_->addTab(QString());
  connect(pageTabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (refreshing_) return;
    main_.SynchroTabs.index = index;
    main_.Guarded("SynchroTabsChange", [this] {
      if (main_.ResMode == Diving) main_.DivingParse();
      else if (main_.ResMode == Synchro && main_.hooks.synchroRefresh) main_.hooks.synchroRefresh();
    });
  });
  nextPage_ = new QPushButton(Caption(main_.NextPageButton.caption));
  connect(nextPage_, &QPushButton::clicked, this, [this] {
    main_.Guarded("NextPageButtonClick", [this] { main_.NextPageButtonClick(); });
  });
  freeze_ = Check(main_.FreezeScb.caption.c_str(), [this](bool on) {
    main_.FreezeScb.checked = on;
    if (!on && main_.ResMode == Diving) main_.DivingParse();
    else if (!on && main_.ResMode == Synchro && main_.hooks.synchroRefresh) main_.hooks.synchroRefresh();
  });
  showOfficial_ = Check(main_.ShowOfficial.caption.c_str(), [this](bool on) {
    main_.ShowOfficial.checked = on;
    main_.ShowOfficialChange();
  });
  auto* clear = new QPushButton(Caption(main_.ScbControls.ClearScb.caption));
  connect(clear, &QPushButton::clicked, this, [this] {
    main_.ScbLink.ClearScb([this](int k) -> Label& { return main_.NumberBoardForm.Lines[static_cast<std::size_t>(k)]; });
    emit main_.changed();
  });
  auto* row = new QHBoxLayout;
  row->addWidget(nextPage_);
  row->addWidget(clear);
  row->addWidget(freeze_);
  row->addWidget(showOfficial_);
  row->addStretch();
  box->addWidget(pageTabs_);
  box->addLayout(row);
  static_cast<QBoxLayout*>(page->layout())->insertLayout(0, box);
}

void MainWindow::Refresh() {
  refreshing_ = true;
  for (int slot = 1; slot <= 3; ++slot) {
    const Edit& e = main_.DisplayFileSlot(slot);
    QString text = U(e.text);
    if (SlotEdit(slot)->text() != text) SlotEdit(slot)->setText(text);
    SlotEdit(slot)->setToolTip(U(e.hint));
    form_->setRowVisible(slot - 1, e.visible);
  }
  if (auto* label = qobject_cast<QLabel*>(form_->labelForField(form_->itemAt(0, QFormLayout::FieldRole)->layout())))
    label->setText(U(main_.DisplayFileLabel.text));
  label1_->setText(U(main_.Label1.text));
  QPalette pal = label1_->palette();
  Color c = main_.Label1.color;
  pal.setColor(QPalette::Window, c == clBtnFace ? palette().color(QPalette::Button)
                                                : QColor(colorRed(c), colorGreen(c), colorBlue(c)));
  label1_->setPalette(pal);
  close_->setEnabled(main_.BtnClose.enabled);

  auto sync = [](QCheckBox* box, const CheckBox& c) {
    box->setChecked(c.checked);
    box->setVisible(c.visible);
    box->setEnabled(c.enabled);
  };
  sync(useScoreboard_, main_.UseScoreboard);
  sync(buildExcel_, main_.BuildExcel);
  sync(freeze_, main_.FreezeScb);
  sync(showOfficial_, main_.ShowOfficial);
  sync(manualJudges_, main_.ManualJudges);
  judgePanel_->setVisible(main_.JudgePanel.visible);
  for (std::size_t n = 0; n < judges_.size(); ++n) {
    QComboBox* box = judges_[n];
    if (box->count() != main_.Countries.CountryGrid.rowCount()) {
      box->clear();
      box->addItem(QStringLiteral("Judge%1").arg(n + 1));
      for (int r = 1; r < main_.Countries.CountryGrid.rowCount(); ++r)
        if (!main_.Countries.CountryGrid.cell(0, r).empty()) box->addItem(U(main_.Countries.CountryGrid.cell(0, r)));
    }
    box->setCurrentText(U(main_.Judge[n].text));
    box->setEnabled(main_.Judge[n].enabled);
  }
  const TabControl& pages = main_.SynchroTabs;
  for (int i = 0; i < pageTabs_->count(); ++i) {
    bool shown = static_cast<std::size_t>(i) < pages.captions.size();
    pageTabs_->setTabVisible(i, shown);
    if (shown) pageTabs_->setTabText(i, U(pages.captions[static_cast<std::size_t>(i)]));
  }
  if (pageTabs_->currentIndex() != pages.index) pageTabs_->setCurrentIndex(pages.index);
  nextPage_->setVisible(main_.NextPageButton.visible);

  autoCreate_->setChecked(main_.CreateStandingstxt1.checked);
  sports_[main_.ResMode]->setChecked(true);
  languages_[std::clamp(main_.Language, 0, 2)]->setChecked(true);
  nationMode_->setChecked(main_.UseCountryMode.checked);
  flash_->setChecked(main_.UseFlash.checked);
  flash_->setEnabled(main_.UseFlash.enabled);
  outputTabs_->Refresh();
  spy_->Refresh();
  refreshing_ = false;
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
  if (main_.hooks.canClose && !main_.hooks.canClose()) {
    event->ignore();
    return;
  }
  main_.bounds.left = x();
  main_.bounds.top = y();
  event->accept();
  QApplication::quit();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  QString text = event->text();
  if (text.size() == 1 && text[0].isLetter()) {
    char key = static_cast<char>(text[0].toLatin1());
    main_.Guarded("FormKeyPress", [&] { OperatorKey(main_, key); });
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int slot = 1; slot <= 3; ++slot)
      if (watched == SlotEdit(slot))
        main_.Guarded("DisplayFileDblClick", [this, slot] { main_.DisplayFileDblClick(slot); });
  }
  return QMainWindow::eventFilter(watched, event);
}
