/*
 * Builds the tabbed panel of output windows (spectator, commentator, promo, finals, number board,
 * judges, countdown and scoreboard) and binds its controls to the application's form model.
 * Position spin boxes write straight into the SpinEdit records collected from WindowPositions, and
 * screen rows write into the display screens' choices. Font, colour and picture buttons go through
 * an OutputDialogs interface, by default QtOutputDialogs over the stock Qt dialogs. Each operator
 * change updates the model and then runs a layout refresh under main_.Guarded. Refresh copies the
 * model back with refreshing_ set, which the handlers check, and also moves the number board's
 * setup group between its own tab and the scoreboard tab.
 */
#include "app/ui/output_tabs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <filesystem>

#include "platform/cp1252.h"
#include "displays/ui/display_window_set.h"
#include "app/tavolux.h"
#include "displays/ui/qt_text_metrics.h"
#include "displays/window_layout.h"

// Starts from the current font, so fields Qt's dialog does not cover are kept; a cancelled dialog
// gives nullopt.
std::optional<Font> QtOutputDialogs::ChooseFont(const Font& current) {
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, ToQFont(current), parent_);
  if (!ok) return std::nullopt;
  Font f = current;
  f.name = ToCp1252(chosen.family());
  // pointSize is -1 for a font sized in pixels, and the old size is kept then.
  f.size = chosen.pointSize() > 0 ? chosen.pointSize() : current.size;
  f.bold = chosen.bold();
  f.italic = chosen.italic();
  f.underline = chosen.underline();
  f.strikeOut = chosen.strikeOut();
  // Qt's font dialog has no colour; the colour dialog follows it.
  if (auto color = ChooseColor(current.color)) f.color = *color;
  return f;
}

std::optional<Color> QtOutputDialogs::ChooseColor(Color current) {
  QColor chosen = QColorDialog::getColor(ToQColor(current), parent_);
  // Qt returns an invalid colour when the dialog is cancelled.
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}

std::optional<std::string> QtOutputDialogs::ChoosePicture(const std::string& folder) {
  QString file = QFileDialog::getOpenFileName(parent_, QStringLiteral("Select a background image"), FromCp1252(folder),
                                              QStringLiteral("Bitmaps (*.bmp)"));
  if (file.isEmpty()) return std::nullopt;
  // The chosen path is stored as code-page 1252 bytes, like every model string.
  return ToCp1252(file);
}

bool QtOutputDialogs::AskYesNo(const std::string& question) {
  // Only an explicit Yes gives true; No and closing the box give false.
  return QMessageBox::question(parent_, QStringLiteral("Tavolux"), FromCp1252(question),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Picks the font the number-board button edits. In any sport but diving, and in diving on the
// scoreboard tab, it is the line font. In diving on the number-board tab it is the label font. Any
// other diving tab gives nullptr, and the button then only refreshes.
Font* NumberBoardFontTarget(DisplayStyles& styles, SportMode sport, int outputTab) {
  if (sport != SportMode::Diving || outputTab == ScoreboardTab) return &styles.numberBoardLineFont;
  if (outputTab == NumberBoardTab) return &styles.numberBoardLabelFont;
  return nullptr;
}

namespace {
// The order must match the tab index constants; Page asserts that each tab lands at its index.
const char* kCaptions[] = {"Spectator", "Commentator",  "Promo",     "Finals",
                           "Number Board", "Judges", "Countdown", "FINA Scoreboard"};
}  // namespace

OutputTabsWidget::OutputTabsWidget(Tavolux& main, OutputDialogs* dialogs, QWidget* parent)
    : QTabWidget(parent), main_(main), dialogs_(dialogs) {
  // Without injected dialogs the widget creates and owns QtOutputDialogs; an injected object is
  // used but not owned.
  if (!dialogs_) {
    ownDialogs_ = std::make_unique<QtOutputDialogs>(this);
    dialogs_ = ownDialogs_.get();
  }
  setObjectName(QStringLiteral("OutputControl"));
  // Maps each position control's name to its SpinEdit in the model. AddSpins looks every name up
  // here, so each name it uses must be one that visitControls reports.
  WindowPositions::visitControls(main_.Form.Positions, [this](const char* name, SpinEdit& e) { edits_[name] = &e; });
  DisplayStyles& s = main_.Form.Styles;

  QWidget* spectator = Page(SpectatorTab, kCaptions[0]);
  AddSpins(spectator, {"SLeft", "STop", "SWidth", "SHeight"});
  AddScreenRow(spectator, ScreenSlot::Spectator);
  // s refers to main_.Form.Styles, which outlives the buttons that capture it.
  AddButton(spectator, "Button1", "Font + Color", [this, &s] { EditFont(s.spectatorFont); });
  AddButton(spectator, "Button2", "Background", [this, &s] { EditColor(s.spectatorColor); });
  AddButton(spectator, "SpectatorFontColor", "Custom Font Color", [this, &s] { EditFontColor(s.spectatorFont); });
  AddButton(spectator, "SpectatorBackgroundImage", "Background Image", [this] { EditBackgroundImage(); });

  QWidget* commentator = Page(CommentatorTab, kCaptions[1]);
  AddSpins(commentator, {"CLeft", "CTop", "CWidth", "CHeight"});
  AddScreenRow(commentator, ScreenSlot::Commentator);
  AddButton(commentator, "Button3", "Font + Color", [this, &s] { EditFont(s.commentatorFont); });
  AddButton(commentator, "Button4", "Background", [this, &s] { EditColor(s.commentatorColor); });

  QWidget* promo = Page(PromoTab, kCaptions[2]);
  AddSpins(promo, {"SpLeft", "SpTop", "SpWidth", "SpHeight"});
  AddScreenRow(promo, ScreenSlot::Promo);
  // The promo picture the sponsor window shows.
  auto* pictureRow = new QHBoxLayout;
  sponsorFile_ = new QLineEdit;
  sponsorFile_->setObjectName(QStringLiteral("SponsorFile"));
  sponsorFile_->setPlaceholderText(QStringLiteral("Promo picture (jpg, bmp, gif)"));
  // Runs on Enter or loss of focus. The path is stored as code-page 1252 bytes and the picture is
  // reloaded.
  connect(sponsorFile_, &QLineEdit::editingFinished, this, [this] {
    main_.Remote.SponsorFile = cp1252::fromUtf8(sponsorFile_->text().toStdString());
    main_.Guarded("SponsorFileChange", [this] { main_.Remote.LoadSponsorPicture(); });
  });
  auto* browse = new QPushButton(QStringLiteral("..."));
  connect(browse, &QPushButton::clicked, this, [this] {
    QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Promo picture"), QString(),
                                                QStringLiteral("Image Files (*.jpg *.jpeg *.bmp *.gif)"));
    if (file.isEmpty()) return;
    // setText does not emit editingFinished, so the model is written here directly as well.
    sponsorFile_->setText(file);
    main_.Remote.SponsorFile = cp1252::fromUtf8(file.toStdString());
    main_.Guarded("SponsorFileChange", [this] { main_.Remote.LoadSponsorPicture(); });
  });
  pictureRow->addWidget(sponsorFile_, 1);
  pictureRow->addWidget(browse);
  static_cast<QBoxLayout*>(promo->layout())->addLayout(pictureRow);
  QWidget* finals = Page(FinalsTab, kCaptions[3]);
  // The finals window gets only left and top spins.
  AddSpins(finals, {"CFLeft", "CFTop"});
  AddScreenRow(finals, ScreenSlot::Finals);

  // The number board's setup moves between its own tab and the scoreboard tab.
  QWidget* board = Page(NumberBoardTab, kCaptions[4]);
  // The setup group starts on the number-board tab; Refresh moves it to the scoreboard tab when
  // that tab is current.
  numberBoardSetup_ = new QGroupBox(QStringLiteral("Screen Size"));
  numberBoardSetup_->setLayout(new QVBoxLayout);
  board->layout()->addWidget(numberBoardSetup_);
  AddSpins(numberBoardSetup_, {"NumLeft", "NumTop", "NumWidth", "NumHeight"});
  AddScreenRow(numberBoardSetup_, ScreenSlot::NumberBoard);
  AddButton(numberBoardSetup_, "Button5", "Font + Color", [this] { EditNumberBoardFont(); });
  AddButton(numberBoardSetup_, "Button6", "Background", [this, &s] { EditColor(s.numberBoardColor); });
  // Kept so Refresh can hide the background-image button for sports without a board picture.
  numberBoardImage_ =
      AddButton(numberBoardSetup_, "NumberBoardBackgroundImage", "Background Image", [this] { EditBackgroundImage(); });

  // The video scoreboard shows on this tab; its position is in the video setup.
  auto* video = new QGroupBox(QStringLiteral("Video Scoreboard"));
  video->setLayout(new QVBoxLayout);
  Page(JudgesTab, kCaptions[5])->layout()->addWidget(video);
  // The video group has only a screen row; its position is set elsewhere.
  AddScreenRow(video, ScreenSlot::Video);

  QWidget* countdown = Page(CountdownTab, kCaptions[6]);
  AddSpins(countdown, {"CountLeft", "CountTop", "CountWidth", "CountHeight"});
  AddScreenRow(countdown, ScreenSlot::Countdown);
  // "Countdown to....." the target hour and minute, or the time of day.
  auto* target = new QHBoxLayout;
  target->addWidget(new QLabel(QStringLiteral("Countdown to.....  Hour")));
  // The hour spin runs from 0 to 23 and the minute spin from 0 to 59. Each is paired with its int
  // in main_.Remote so that Refresh can copy the value back.
  for (int* value : {&main_.Remote.CountHour, &main_.Remote.CountMinute}) {
    auto* spin = new QSpinBox;
    spin->setRange(0, value == &main_.Remote.CountHour ? 23 : 59);
    spin->setObjectName(value == &main_.Remote.CountHour ? QStringLiteral("CountHour") : QStringLiteral("CountMinute"));
    connect(spin, &QSpinBox::valueChanged, this, [this, value](int v) {
      if (!refreshing_) *value = v;
    });
    countdownTarget_.push_back({spin, value});
    target->addWidget(spin);
    if (value == &main_.Remote.CountHour) target->addWidget(new QLabel(QStringLiteral("Min")));
  }
  timeOfDay_ = new QCheckBox(QStringLiteral("Show Time of Day"));
  timeOfDay_->setObjectName(QStringLiteral("TimeofDay"));
  connect(timeOfDay_, &QCheckBox::toggled, this, [this](bool on) {
    // Only the model flag changes; no layout refresh follows.
    if (!refreshing_) main_.Form.TimeofDay.checked = on;
  });
  target->addWidget(timeOfDay_);
  target->addStretch();
  static_cast<QBoxLayout*>(countdown->layout())->addLayout(target);
  AddButton(countdown, "CountdownFont", "Font + Color", [this, &s] { EditFont(s.countdownFont); });
  AddButton(countdown, "CountdownBackground", "Background", [this, &s] { EditColor(s.countdownColor); });
  AddButton(countdown, "CountdownBackgroundImage", "Background Image", [this] { EditBackgroundImage(); });

  // The scoreboard page is left empty here; the main window inserts the board pages into it.
  Page(ScoreboardTab, kCaptions[7]);

  // Also fires for Refresh's setCurrentIndex, which the guard skips. The index is stored first,
  // then outputTabSwitch runs, or a plain layout refresh when none is set, and Refresh then moves
  // the number-board setup to the new tab.
  connect(this, &QTabWidget::currentChanged, this, [this](int index) {
    if (refreshing_) return;
    main_.Form.OutputControl.index = index;
    main_.Guarded("OutputControlChange", [this, index] {
      if (outputTabSwitch) outputTabSwitch(index);
      else main_.LayoutRefresh();
    });
    Refresh();
  });
  // The widget refreshes itself on every changed signal as well as through its owner.
  connect(&main_, &Tavolux::changed, this, &OutputTabsWidget::Refresh);
  Refresh();
}

OutputTabsWidget::~OutputTabsWidget() = default;

// Q_ASSERT checks the tab index only in debug builds, so pages must be added in index order.
QWidget* OutputTabsWidget::Page(int index, const char* caption) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setAlignment(Qt::AlignTop);
  int at = addTab(page, QString::fromLatin1(caption));
  Q_ASSERT(at == index);
  (void)at;
  (void)index;
  return page;
}

// Each spin takes its range and value from the SpinEdit. The label is the position word at the end
// of the name: "CFLeft" gives "Left" and "SpHeight" gives "Height".
void OutputTabsWidget::AddSpins(QWidget* page, std::initializer_list<const char*> names) {
  auto* form = new QFormLayout;
  for (const char* name : names) {
    SpinEdit* edit = edits_.at(name);
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(edit->minValue, edit->maxValue);
    spin->setValue(edit->value);
    spins_[name] = spin;
    // Left, Top, Width or Height after the window's prefix.
    std::string label = name;
    for (const char* part : {"Left", "Top", "Width", "Height"})
      if (label.size() >= std::char_traits<char>::length(part) && label.ends_with(part)) label = part;
    form->addRow(QString::fromStdString(label), spin);
    // The spin writes into its SpinEdit, which stays in the model for the widget's lifetime.
    connect(spin, &QSpinBox::valueChanged, this, [this, edit](int value) {
      if (refreshing_) return;
      edit->value = value;
      main_.Guarded("PositionChange", [this] { main_.LayoutRefresh(); });
      RefreshScreens();  // a window moved onto its screen says so
    });
  }
  static_cast<QBoxLayout*>(page->layout())->addLayout(form);
}

void OutputTabsWidget::AddScreenRow(QWidget* page, ScreenSlot slot) {
  const QString name = QString::fromLatin1(ScreenSlotName(slot));
  ScreenRow row{slot, new QComboBox, new QCheckBox(QStringLiteral("Full screen")),
                new QCheckBox(QStringLiteral("Scale to fit")), new QLabel};
  row.screen->setObjectName(name + QStringLiteral("Screen"));
  row.fullScreen->setObjectName(name + QStringLiteral("FullScreen"));
  row.scaled->setObjectName(name + QStringLiteral("Scale"));
  row.note->setObjectName(name + QStringLiteral("ScreenNote"));
  row.note->setStyleSheet(QStringLiteral("color: #bb2334;"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Screen"), row.screen);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(row.fullScreen);
  boxes->addWidget(row.scaled);
  boxes->addStretch();
  form->addRow(boxes);
  form->addRow(row.note);
  static_cast<QBoxLayout*>(page->layout())->addLayout(form);
  // The handlers below hold a reference to this choice, so it must stay valid as long as the
  // widgets exist.
  ScreenChoice& choice = main_.Displays.Screens.Choice(slot);
  // Item data holds the screen's name, or an empty string for "Position as typed", and is stored
  // as code-page 1252 bytes.
  connect(row.screen, &QComboBox::currentIndexChanged, this, [this, &choice, box = row.screen](int index) {
    if (refreshing_ || index < 0) return;
    choice.screen = ToCp1252(box->itemData(index).toString());
    main_.Guarded("ScreenChange", [this] { main_.LayoutRefresh(); });
    Refresh();
  });
  connect(row.fullScreen, &QCheckBox::toggled, this, [this, &choice](bool on) {
    if (refreshing_) return;
    choice.fullScreen = on;
    main_.Guarded("FullScreenClick", [this] { main_.LayoutRefresh(); });
  });
  connect(row.scaled, &QCheckBox::toggled, this, [this, &choice](bool on) {
    if (refreshing_) return;
    choice.scaled = on;
    main_.Guarded("ScaleClick", [this] { main_.LayoutRefresh(); });
  });
  screenRows_.push_back(row);
}

// Returns nullptr for a slot without a row.
QComboBox* OutputTabsWidget::ScreenBox(ScreenSlot slot) const {
  for (const ScreenRow& row : screenRows_)
    if (row.slot == slot) return row.screen;
  return nullptr;
}

// The screens there are now, the chosen one also when it is not connected.
void OutputTabsWidget::RefreshScreens() {
  const DisplayScreens& screens = main_.Displays.Screens;
  for (const ScreenRow& row : screenRows_) {
    const ScreenChoice& choice = screens.Choice(row.slot);
    // Entry 0 has an empty name, so an empty choice.screen selects "Position as typed".
    QStringList texts{QStringLiteral("Position as typed")};
    QStringList names{QString()};
    for (const ScreenInfo& s : screens.screens) {
      texts << QStringLiteral("%1 (%2 x %3)")
                   .arg(FromCp1252(ShownScreenName(s.name)))
                   .arg(s.geometry.width)
                   .arg(s.geometry.height);
      names << FromCp1252(s.name);
    }
    // The spectator tab places the window of the sport in use.
    DisplayId shown = row.slot == ScreenSlot::Spectator && main_.Sport().Layout().ownSpectatorWindow ? DisplayId::Synchro
                                                                                                     : DisplayId::Screen;
    for (int i = 0; i < kDisplayIds && row.slot != ScreenSlot::Spectator; ++i)
      if (SlotOf(static_cast<DisplayId>(i)) == row.slot) shown = static_cast<DisplayId>(i);
    const std::string note = ScreenNote(choice, screens.screens, screens.Placed(shown));
    // A note from the choice and the screens alone, without placement, adds the chosen screen as
    // an extra entry marked not connected, so the current choice remains selectable.
    if (!ScreenNote(choice, screens.screens).empty()) {
      texts << FromCp1252(ShownScreenName(choice.screen)) + QStringLiteral(" (not connected)");
      names << FromCp1252(choice.screen);
    }
    // Items are rebuilt only when the shown texts differ; names are not compared.
    bool same = row.screen->count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i) same = row.screen->itemText(i) == texts[i];
    if (!same) {
      row.screen->clear();
      for (int i = 0; i < texts.size(); ++i) row.screen->addItem(texts[i], names[i]);
    }
    // A name not found gives indexOf -1, which std::max turns into entry 0.
    row.screen->setCurrentIndex(std::max(0, static_cast<int>(names.indexOf(FromCp1252(choice.screen)))));
    row.fullScreen->setChecked(choice.fullScreen);
    row.scaled->setChecked(choice.scaled);
    row.note->setText(FromCp1252(note));
    row.note->setVisible(!note.empty());
  }
}

QPushButton* OutputTabsWidget::AddButton(QWidget* page, const char* objectName, const char* caption,
                                         std::function<void()> click) {
  auto* button = new QPushButton(QString::fromLatin1(caption));
  button->setObjectName(QString::fromLatin1(objectName));
  page->layout()->addWidget(button);
  connect(button, &QPushButton::clicked, this, [this, click = std::move(click)] {
    // Every page button's action runs under main_.Guarded with the name "OutputButton".
    main_.Guarded("OutputButton", click);
  });
  return button;
}

QSpinBox* OutputTabsWidget::Spin(const std::string& name) const {
  auto it = spins_.find(name);
  return it == spins_.end() ? nullptr : it->second;
}

QPushButton* OutputTabsWidget::Button(const std::string& objectName) const {
  // Searches all child widgets by object name; returns nullptr if none matches.
  return findChild<QPushButton*>(QString::fromStdString(objectName));
}

// Every font, colour and picture button ends with the layout refresh.
void OutputTabsWidget::Done() {
  // Runs even after a cancelled dialog, so the layout and the controls always refresh.
  main_.LayoutRefresh();
  Refresh();
}

void OutputTabsWidget::EditFont(Font& font) {
  // The font changes only when the dialog returns one.
  if (auto chosen = dialogs_->ChooseFont(font)) font = *chosen;
  Done();
}

void OutputTabsWidget::EditColor(Color& color) {
  if (auto chosen = dialogs_->ChooseColor(color)) color = *chosen;
  Done();
}

void OutputTabsWidget::EditFontColor(Font& font) { EditColor(font.color); }

void OutputTabsWidget::EditNumberBoardFont() {
  // The target depends on the current sport and tab; a null target skips the dialog.
  Font* font = NumberBoardFontTarget(main_.Form.Styles, main_.State.ResMode, main_.Form.OutputControl.index);
  if (font) {
    if (auto chosen = dialogs_->ChooseFont(*font)) *font = *chosen;
  }
  Done();
}

void OutputTabsWidget::EditBackgroundImage() {
  namespace fs = std::filesystem;
  DisplayStyles& s = main_.Form.Styles;
  std::string folder;
  std::error_code ec;
  // The dialog opens in the current image's folder when that folder exists; the error_code keeps
  // is_directory from throwing.
  fs::path current = fs::path(s.backgroundImage).parent_path();
  if (!s.backgroundImage.empty() && fs::is_directory(current, ec)) folder = current.string();
  // One background image is shared by the spectator, number-board and countdown buttons.
  // Cancelling the picture dialog offers to clear it, and No keeps it.
  if (auto file = dialogs_->ChoosePicture(folder)) {
    s.backgroundImage = *file;
  } else if (dialogs_->AskYesNo("Clear the image?")) {
    s.backgroundImage.clear();
  }
  // The picture is applied before Done's layout refresh.
  main_.ApplyBackgroundPictureNow();
  Done();
}

void OutputTabsWidget::Refresh() {
  refreshing_ = true;
  for (auto& [name, spin] : spins_)
    if (spin->value() != edits_.at(name)->value) spin->setValue(edits_.at(name)->value);
  for (auto [spin, value] : countdownTarget_)
    if (spin->value() != *value) spin->setValue(*value);
  timeOfDay_->setChecked(main_.Form.TimeofDay.checked);
  RefreshScreens();
  // While the operator is typing in the promo field, the model's path does not overwrite it.
  if (!sponsorFile_->hasFocus()) sponsorFile_->setText(QString::fromStdString(cp1252::toUtf8(main_.Remote.SponsorFile)));
  int index = main_.Form.OutputControl.index;
  // An index outside the tab range is ignored.
  if (index >= 0 && index < count() && currentIndex() != index) setCurrentIndex(index);
  // The number board's setup follows the tab that shows the board.
  QWidget* home = widget(index == ScoreboardTab ? ScoreboardTab : NumberBoardTab);
  if (numberBoardSetup_->parentWidget() != home) home->layout()->addWidget(numberBoardSetup_);
  // On the scoreboard tab the setup is the "Setup" page of the board pages.
  numberBoardSetup_->setVisible(index != ScoreboardTab || main_.Form.SynchroTabs.index == 0);
  // What the sport shows of these tabs, as the sport switch set it.
  const SportLayout layout = main_.Sport().Layout();
  const TabControl& tabs = main_.Form.OutputControl;
  for (int tab = 0; tab < count(); ++tab) {
    setTabVisible(tab, tabs.TabShown(tab));
    if (static_cast<std::size_t>(tab) < tabs.captions.size())
      setTabText(tab, QString::fromStdString(cp1252::toUtf8(tabs.captions[static_cast<std::size_t>(tab)])));
  }
  numberBoardImage_->setVisible(layout.boardPicture);
  // With a non-empty boardSize "X", the title reads "Screen Size (X)".
  numberBoardSetup_->setTitle(QString::fromStdString(layout.boardSize.empty() ? std::string("Screen Size")
                                                                              : "Screen Size (" + layout.boardSize + ")"));
  refreshing_ = false;
}
