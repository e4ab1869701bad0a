/*
 * Shows the operator window and drives the whole program. Controls and keys call LumaroApp
 * handlers; after most of them syncControls redraws the controls from app_.scb and board_->sync()
 * redraws the board from app_.results. The board window is created here, held by a raw pointer and
 * deleted in the destructor. syncing_ is true while the controls are written from the form, and
 * handlers fed by control signals return early then, so the form is not written back. On first
 * show startUp loads the state and starts the watch timer; closing saves the settings.
 */
#include "standalone/windows/scb_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

namespace lumaro {

namespace fs = std::filesystem;

ScbWindow::ScbWindow(LumaroApp& app, LumaroDialogs& dialogs, QWidget* parent)
    : QWidget(parent), app_(app), dialogs_(dialogs), board_(new ResultsWindow(app.results)) {
  setObjectName("TSCBForm");
  setWindowTitle(kAppTitle);
  setAcceptDrops(true);
  buildControls();

  watchTimer_.setInterval(kWatchIntervalMs);
  connect(&watchTimer_, &QTimer::timeout, this, &ScbWindow::WatchTimerTimer);
  cursorTimer_.setInterval(kCursorIntervalMs);
  connect(&cursorTimer_, &QTimer::timeout, this, &ScbWindow::cursorTick);

  // F8 in the operator window and F8 on the board both toggle the board.
  auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
  f8->setContext(Qt::WindowShortcut);
  connect(f8, &QShortcut::activated, this, &ScbWindow::ResultsButtonClick);
  connect(board_, &ResultsWindow::f8Pressed, this, &ScbWindow::ResultsButtonClick);
  // An arrow moves the board, updates the Left edit and places the board again.
  connect(board_, &ResultsWindow::arrowPressed, this, [this](int dx) {
    app_.moveBoard(dx);
    syncControls();
    board_->sync();
  });
  // Ctrl+F flips full screen and keeps the chosen screen and scaling.
  connect(board_, &ResultsWindow::fullScreenKeyPressed, this, [this] {
    app_.setBoardScreen(app_.scb.Screen, !app_.scb.FullScreen, app_.scb.ScaleToFit);
    syncControls();
    board_->sync();
  });
  // The drop-down follows the screens once the toolkit has settled the change.
  auto screensChanged = [this] {
    // Deferred to the event loop, with syncing_ set so no handler writes the form while the
    // drop-down is rebuilt.
    QTimer::singleShot(0, this, [this] {
      syncing_ = true;
      syncScreens();
      syncing_ = false;
    });
  };
  connect(qApp, &QGuiApplication::screenAdded, this, screensChanged);
  connect(qApp, &QGuiApplication::screenRemoved, this, screensChanged);
  // A board closed by other means is recorded in the app, and the switch is redrawn.
  connect(board_, &ResultsWindow::closedByUser, this, [this] {
    app_.boardClosed();
    syncControls();
  });
}

ScbWindow::~ScbWindow() {
  // Any blank override cursor is popped before the board goes.
  restoreCursor();
  delete board_;
}

void ScbWindow::buildControls() {
  setFont(QFont("Verdana", 9));
  setStyleSheet("QLabel, QCheckBox, QGroupBox { color: white; }");

  auto* root = new QVBoxLayout(this);

  auto* fileLabel = new QLabel("Select Main.txt from QVN RKT (or drag n drop)");
  XMLFile_ = new QLineEdit;
  XMLFile_->setObjectName("XMLFile");
  auto* browse = new QToolButton;
  browse->setText("...");
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(XMLFile_, 1);
  fileRow->addWidget(browse);
  root->addWidget(fileLabel);
  root->addLayout(fileRow);

  root->addWidget(new QLabel("Main.txt Preview"));
  MainMemo_ = new QPlainTextEdit;
  MainMemo_->setObjectName("MainMemo");
  MainMemo_->setReadOnly(true);
  MainMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  MainMemo_->setFont(QFont("Courier New", 8));
  MainMemo_->setMinimumHeight(200);
  root->addWidget(MainMemo_, 1);

  auto* size = new QGroupBox("Screen Size");
  auto* sizeGrid = new QGridLayout(size);
  // Each edit's range matches clampScreen, 0 to 9999.
  auto spin = [&](const char* name, const char* caption, int col) {
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(kScreenMin, kScreenMax);
    sizeGrid->addWidget(new QLabel(caption), 0, col);
    sizeGrid->addWidget(s, 1, col);
    // Any of the four edits sends all four values through screenEdited.
    connect(s, &QSpinBox::valueChanged, this, &ScbWindow::screenEdited);
    return s;
  };
  ScreenLeft_ = spin("ScreenLeft", "Left", 0);
  ScreenTop_ = spin("ScreenTop", "Top", 1);
  ScreenWidth_ = spin("ScreenWidth", "Width", 2);
  ScreenHeight_ = spin("ScreenHeight", "Height", 3);
  Screen_ = new QComboBox;
  Screen_->setObjectName("Screen");
  sizeGrid->addWidget(new QLabel("Screen"), 2, 0);
  sizeGrid->addWidget(Screen_, 2, 1, 1, 3);
  FullScreen_ = new QCheckBox("Full screen");
  FullScreen_->setObjectName("FullScreen");
  ScaleToFit_ = new QCheckBox("Scale to fit");
  ScaleToFit_->setObjectName("ScaleToFit");
  sizeGrid->addWidget(FullScreen_, 3, 0, 1, 2);
  sizeGrid->addWidget(ScaleToFit_, 3, 2, 1, 2);
  ScreenNote_ = new QLabel;
  ScreenNote_->setObjectName("ScreenNote");
  sizeGrid->addWidget(ScreenNote_, 4, 0, 1, 4);
  connect(Screen_, &QComboBox::currentIndexChanged, this, &ScbWindow::screenChosen);
  connect(FullScreen_, &QCheckBox::toggled, this, &ScbWindow::screenChosen);
  connect(ScaleToFit_, &QCheckBox::toggled, this, &ScbWindow::screenChosen);
  root->addWidget(size);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(b);
    return b;
  };
  auto* fontButton = button("Button1", "Font + Color");
  auto* customColor = button("CustomFontColor", "Custom Font Color");
  auto* backButton = button("Button2", "Background");
  auto* imageButton = button("ButtonBackgroundImage", "Background Image");
  root->addLayout(buttons);

  auto* bottom = new QHBoxLayout;
  auto* switchBox = new QVBoxLayout;
  switchBox->addWidget(new QLabel("Scoreboard - F8"));
  ResultsButton_ = new QPushButton;
  ResultsButton_->setObjectName("ResultsButton");
  ResultsButton_->setFocusPolicy(Qt::NoFocus);
  ResultsButton_->setMinimumSize(110, 34);
  switchBox->addWidget(ResultsButton_);
  bottom->addLayout(switchBox);
  ScbBorder_ = new QCheckBox("Show Scb Border");
  ScbBorder_->setObjectName("ScbBorder");
  bottom->addWidget(ScbBorder_);
  bottom->addStretch(1);
  auto* closeButton = new QPushButton("Close");
  closeButton->setObjectName("ButtonClose");
  closeButton->setFocusPolicy(Qt::NoFocus);
  bottom->addWidget(closeButton, 0, Qt::AlignBottom);
  root->addLayout(bottom);

  status_ = new QLabel;
  status_->setObjectName("StatusLabel");
  root->addWidget(status_);

  // textEdited comes only from typing, not from setText, so syncControls writing the field does
  // not loop back here.
  connect(XMLFile_, &QLineEdit::textEdited, this, [this](const QString& t) { app_.setWatchedFile(fromQString(t)); });
  connect(browse, &QToolButton::clicked, this, [this] {
    // The file dialog opens in the folder of the current watched file.
    QString start = QString::fromStdString(app_.watchedPath().parent_path().string());
    QString chosen = dialogs_.chooseTextFile(this, start);
    if (chosen.isEmpty()) return;
    app_.setWatchedFile(fromQString(chosen));
    syncControls();
  });
  connect(fontButton, &QPushButton::clicked, this, &ScbWindow::Button1Click);
  connect(customColor, &QPushButton::clicked, this, &ScbWindow::CustomFontColorClick);
  connect(backButton, &QPushButton::clicked, this, &ScbWindow::Button2Click);
  connect(imageButton, &QPushButton::clicked, this, &ScbWindow::ButtonBackgroundImageClick);
  connect(ResultsButton_, &QPushButton::clicked, this, &ScbWindow::ResultsButtonClick);
  // setChecked in syncControls fires toggled, so syncing_ keeps that from writing the form back.
  connect(ScbBorder_, &QCheckBox::toggled, this, [this](bool on) {
    if (syncing_) return;
    app_.setBorder(on);
    board_->sync();
  });
  // Close goes through closeEvent, which saves the settings.
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

  resize(620, 560);
}

void ScbWindow::startUp(const fs::path& workDir) {
  // Runs only once, even if the window is shown again later.
  if (started_) return;
  started_ = true;
  app_.start(workDir);
  syncControls();
  // Loads the background through the board's loader and shows the returned message on failure.
  if (auto message = app_.loadBackground([this](const fs::path& f) { return board_->loadBitmap(f); }))
    dialogs_.showMessage(this, toQString(*message));
  board_->sync();
  // The watch starts only after the state, the controls and the board are ready.
  watchTimer_.start();
}

void ScbWindow::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!started_) {
    // Centred on its screen before the first start.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    std::error_code ec;
    fs::path here = fs::current_path(ec);  // fails when the folder was removed under us
    // Falls back to "." when the current folder cannot be read.
    startUp(ec ? fs::path(".") : here);
  }
}

void ScbWindow::syncControls() {
  syncing_ = true;
  const TSCBForm& f = app_.scb;
  setWindowTitle(toQString(f.caption));
  QString file = toQString(f.XMLFile);
  // setText moves the text cursor, so the field is rewritten only when the form holds something
  // else.
  if (XMLFile_->text() != file) XMLFile_->setText(file);
  for (auto [box, value] : {std::pair{ScreenLeft_, f.ScreenLeft}, std::pair{ScreenTop_, f.ScreenTop},
                            std::pair{ScreenWidth_, f.ScreenWidth}, std::pair{ScreenHeight_, f.ScreenHeight}}) {
    // Blocked so setValue does not call screenEdited.
    QSignalBlocker block(box);
    box->setValue(value);
  }
  ScbBorder_->setChecked(f.ScbBorder);
  syncScreens();
  ResultsButton_->setText(f.switchText());
  // Green for Open, red for Closed.
  ResultsButton_->setStyleSheet(f.ResultsButton ? "QPushButton { background: lime; color: black; font-weight: bold; }"
                                                : "QPushButton { background: red; color: white; font-weight: bold; }");
  status_->setText(toQString(f.status));
  syncing_ = false;
}

void ScbWindow::syncMemo() {
  // Lines are joined with '\n' and no trailing line break.
  QString text;
  bool first = true;
  for (const auto& line : app_.scb.MainMemo) {
    if (!first) text += '\n';
    first = false;
    text += toQString(line);
  }
  MainMemo_->setPlainText(text);
}

void ScbWindow::WatchTimerTimer() {
  QTime now = QTime::currentTime();
  auto outcome = app_.watchTick({now.hour(), now.minute(), now.second()});
  // A missing file changes nothing, not even the board.
  if (outcome == ScbWatch::Outcome::Missing) return;
  if (outcome == ScbWatch::Outcome::Reloaded) syncMemo();
  // On Failed only the controls, including the status label, are redrawn; the board is not
  // repainted.
  if (outcome == ScbWatch::Outcome::Failed) {
    syncControls();
    return;
  }
  // Reloaded and Unchanged both repaint the board.
  board_->update();
}

void ScbWindow::ResultsButtonClick() {
  app_.toggleBoard();
  syncControls();
  board_->sync();
}

void ScbWindow::screenEdited() {
  if (syncing_) return;
  // After the board is placed, the operator window is raised and activated again, and a hidden
  // pointer is shown.
  app_.setScreen(ScreenLeft_->value(), ScreenTop_->value(), ScreenWidth_->value(), ScreenHeight_->value());
  board_->sync();
  raise();
  activateWindow();
  restoreCursor();
}

void ScbWindow::syncScreens() {
  const TSCBForm& f = app_.scb;
  // The first item, with an empty name, stands for "Position as typed"; each item's data holds the
  // screen name.
  QStringList texts{"Position as typed"}, names{QString()};
  for (QScreen* s : QGuiApplication::screens()) {
    texts << QString("%1 (%2 x %3)").arg(s->name()).arg(s->geometry().width()).arg(s->geometry().height());
    names << s->name();
  }
  const QString chosen = toQString(f.Screen);
  QString note;
  // A chosen screen that is not connected stays in the list, with a note, so the choice is kept.
  if (!chosen.isEmpty() && !names.contains(chosen)) {
    texts << chosen + " (not connected)";
    names << chosen;
    note = "screen " + chosen + " not connected";
  }
  {
    QSignalBlocker block(Screen_);
    Screen_->clear();
    for (int i = 0; i < texts.size(); ++i) Screen_->addItem(texts[i], names[i]);
    // indexOf gives -1 for an unknown name, which becomes the first item.
    Screen_->setCurrentIndex(std::max(0, static_cast<int>(names.indexOf(chosen))));
  }
  for (auto [box, on] : {std::pair{FullScreen_, f.FullScreen}, std::pair{ScaleToFit_, f.ScaleToFit}}) {
    QSignalBlocker block(box);
    box->setChecked(on);
  }
  ScreenNote_->setText(note);
  ScreenNote_->setVisible(!note.isEmpty());
}

void ScbWindow::screenChosen() {
  if (syncing_) return;
  // The screen name is taken from the item data, not from the shown text.
  app_.setBoardScreen(fromQString(Screen_->currentData().toString()), FullScreen_->isChecked(),
                      ScaleToFit_->isChecked());
  syncControls();
  board_->sync();
}

void ScbWindow::afterDialog() {
  // The layout is applied after every dialog, chosen or cancelled.
  app_.applyScoreboardLayout();
  board_->sync();
}

void ScbWindow::Button1Click() {
  // Cancelling the font skips the colour dialog; cancelling only the colour keeps the old colour
  // with the new font.
  if (auto font = dialogs_.chooseFont(this, toQFont(app_.boardFont()))) {
    // Qt's font dialog has no colour; the colour follows in its own dialog.
    QColor color = toQColor(app_.fontColor());
    if (auto c = dialogs_.chooseColor(this, color, "Font + Color")) color = *c;
    app_.setBoardFont(fromQFont(*font), fromQColor(color));
  }
  afterDialog();
}

void ScbWindow::CustomFontColorClick() {
  if (auto c = dialogs_.chooseColor(this, toQColor(app_.fontColor()), "Custom Font Color")) app_.setFontColor(fromQColor(*c));
  afterDialog();
}

void ScbWindow::Button2Click() {
  if (auto c = dialogs_.chooseColor(this, toQColor(app_.backColor()), "Background")) app_.setBackColor(fromQColor(*c));
  afterDialog();
}

void ScbWindow::ButtonBackgroundImageClick() {
  QString startDir;
  // The dialog starts in the current image's folder, joined to workDir, only if that file exists;
  // an absolute path replaces workDir in the join.
  fs::path current = app_.workDir() / nativePath(app_.backgroundImage());
  std::error_code ec;
  if (!app_.backgroundImage().empty() && fs::exists(current, ec))
    startDir = QString::fromStdString(current.parent_path().string());
  QString chosen = dialogs_.chooseBitmap(this, startDir);
  // On cancel the operator is asked whether to clear the image; No keeps the current path.
  if (!chosen.isEmpty())
    app_.chooseBackground(fromQString(chosen));
  else if (dialogs_.askYesNo(this, "Clear the image?"))
    app_.clearBackground();
  // The image is loaded again in every case, and any failure message is shown.
  if (auto message = app_.loadBackground([this](const fs::path& f) { return board_->loadBitmap(f); }))
    dialogs_.showMessage(this, toQString(*message));
  afterDialog();
}

void ScbWindow::dropPaths(const QStringList& paths) {
  std::vector<std::string> files;
  for (const QString& p : paths) files.push_back(fromQString(p));
  app_.dropFiles(files);
  syncControls();
  raise();
  activateWindow();
}

void ScbWindow::dragEnterEvent(QDragEnterEvent* e) {
  // Only drags carrying URLs are accepted; non-local ones are filtered out on drop.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void ScbWindow::dropEvent(QDropEvent* e) {
  QStringList paths;
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) paths << u.toLocalFile();
  // A drop with no local files is ignored.
  if (paths.isEmpty()) return;
  e->acceptProposedAction();
  dropPaths(paths);
}

void ScbWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A gradient from navy at the top to blue at the bottom, behind the white text the style sheet
  // sets.
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(0, 0, 128));
  g.setColorAt(1, QColor(0, 64, 255));
  p.fillRect(rect(), g);
}

void ScbWindow::closeEvent(QCloseEvent* e) {
  // The timers stop first, so no tick runs during the save.
  watchTimer_.stop();
  cursorTimer_.stop();
  restoreCursor();
  // Saving only after startUp keeps a window closed before its first show from rewriting the file
  // with defaults.
  if (started_) {
    std::string error;
    // A failed save is reported on stderr, and the window still closes.
    if (!app_.close(&error)) std::fprintf(stderr, "lumaro: settings not saved: %s\n", error.c_str());
  }
  // The board is hidden here and deleted in the destructor.
  board_->hide();
  e->accept();
}

bool ScbWindow::event(QEvent* e) {
  // While the operator window is active, the pointer is never hidden. On deactivation its position
  // is remembered and the timer starts.
  if (e->type() == QEvent::WindowActivate) {
    cursorTimer_.stop();
    restoreCursor();
  } else if (e->type() == QEvent::WindowDeactivate) {
    QPoint pos = QCursor::pos();
    hider_.start(pos.x(), pos.y());
    cursorTimer_.start();
  }
  return QWidget::event(e);
}

void ScbWindow::cursorTick() {
  QPoint pos = QCursor::pos();
  // The pointer is hidden only if it has not moved over a whole tick: start at (100, 200) and a
  // tick at (100, 200) hides it; a move shows it again.
  if (hider_.tick(pos.x(), pos.y())) {
    // cursorHidden_ makes sure the override cursor is pushed only once, keeping the pushes and
    // pops balanced.
    if (!cursorHidden_) QApplication::setOverrideCursor(Qt::BlankCursor);
    cursorHidden_ = true;
  } else {
    restoreCursor();
  }
}

void ScbWindow::restoreCursor() {
  // The override cursor is popped only when this window pushed it.
  if (!cursorHidden_) return;
  QApplication::restoreOverrideCursor();
  cursorHidden_ = false;
}

}  // namespace lumaro
