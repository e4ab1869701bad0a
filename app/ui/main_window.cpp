#include "app/ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include "data/ui/competitors_window.h"
#include "data/ui/sponsor_list_window.h"
#include "platform/ini_file.h"
#include "platform/cp1252.h"
#include "app/tavolux.h"
#include "app/ui/output_tabs.h"
#include "scoreboard/ui/scoreboard_menu.h"
#include "app/command_line.h"
#include "app/commands.h"
#include "app/settings_store.h"
#include "app/ui/site_menus.h"
#include "app/ui/spy_window.h"
#include "app/ui/video_setup_dialog.h"
#include "app/sport_modes.h"
#include "app/startup.h"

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

MainWindow::MainWindow(Tavolux& main, QWidget* parent) : QMainWindow(parent), main_(main) {
  setWindowTitle(QStringLiteral("Tavolux"));
  // A file dropped here goes to the live site.
  setAcceptDrops(true);
  auto* central = new QWidget;
  auto* form = form_ = new QFormLayout;
  for (int slot = 1; slot <= 3; ++slot) {
    auto* edit = new QLineEdit;
    auto* browse = new QPushButton(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("DisplayFileBrowse%1").arg(slot));
    edits_[slot - 1] = edit;
    browse_[slot - 1] = browse;
    edit->setObjectName(QStringLiteral("DisplayFile%1").arg(slot == 1 ? QString() : QString::number(slot)));
    edit->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(browse);
    form->addRow(slot == 1 ? U(main_.Form.DisplayFileLabel.text) : QStringLiteral("Display File %1").arg(slot), row);
    connect(edit, &QLineEdit::textEdited, this, [this, slot](const QString& text) {
      main_.Form.DisplayFileSlot(slot).text = B(text);
      main_.Guarded("DisplayFileChange", [this, slot] { main_.DisplayFileChange(slot); });
    });
    connect(browse, &QPushButton::clicked, this, [this, slot] {
      QString current = SlotEdit(slot)->text();
      QString folder = current.isEmpty() ? QString::fromStdString(main_.WorkingFolder().string())
                                         : QFileInfo(current).absolutePath();
      QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Display File"), folder,
                                                  QStringLiteral("Standings File (*.txt)"));
      if (file.isEmpty()) return;
      main_.Form.DisplayFileSlot(slot).text = B(file);
      main_.Guarded("DisplayFileChange", [this, slot] { main_.DisplayFileChange(slot); });
    });
  }

  // Where the meet manager's program is: its PDF exports sit beside it (Flash mode).
  meetManager_ = new QLineEdit;
  meetManager_->setObjectName(QStringLiteral("QVNRKTFile"));
  meetManager_->setPlaceholderText(QStringLiteral("not set: exports are looked for in the working folder"));
  auto* chooseMeetManager = new QPushButton(QStringLiteral(".."));
  chooseMeetManager->setObjectName(QStringLiteral("QVNRKTFileBrowse"));
  auto* meetManagerRow = new QHBoxLayout;
  meetManagerRow->addWidget(meetManager_);
  meetManagerRow->addWidget(chooseMeetManager);
  form->addRow(QStringLiteral("QVN RKT Location"), meetManagerRow);
  connect(meetManager_, &QLineEdit::textEdited, this, [this](const QString& text) {
    main_.Form.QVNRKTFile.text = main_.Form.QVNRKTFile.hint = B(text);
  });
  connect(chooseMeetManager, &QPushButton::clicked, this, [this] {
    const bool tramp = main_.State.ResMode == SportMode::Trampoline;
    const QString current = U(main_.Form.QVNRKTFile.text);
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("QVN RKT Location"), current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
        tramp ? QStringLiteral("QVNRKT File (QVNTarnvale.exe QVNTarnvale*);;All files (*)")
              : QStringLiteral("QVN RKT File (WLBTarnvale.exe WLBTarnvale*);;All files (*)"));
    if (file.isEmpty()) return;
    main_.Form.QVNRKTFile.text = main_.Form.QVNRKTFile.hint = B(file);
    emit main_.changed();
  });

  auto* options = new QHBoxLayout;
  useScoreboard_ = Check(main_.Form.UseScoreboard.caption.c_str(), [this](bool on) {
    main_.Form.UseScoreboard.checked = on;
    main_.UseScoreboardClick();
  });
  buildExcel_ = Check(main_.Form.BuildExcel.caption.c_str(), [this](bool on) {
    main_.Form.BuildExcel.checked = on;
    main_.BuildExcelChange();
  });
  options->addWidget(useScoreboard_);
  options->addWidget(buildExcel_);
  options->addStretch();
  // Web posting: switched on, paused while no event runs, switched off
  // before closing. Both boxes are the operator's only way to the link.
  auto* posting = new QHBoxLayout;
  webPosting_ = Check(main_.Form.WebPosting.caption.c_str(), [this](bool on) {
    main_.Form.WebPosting.checked = on;
    main_.Upload->WebPostingClick();
  });
  webPosting_->setObjectName(QStringLiteral("WebPosting"));
  standby_ = Check(main_.Form.Standby.caption.c_str(), [this](bool on) {
    main_.Form.Standby.checked = on;
    main_.Upload->StandbyClick();
  });
  standby_->setObjectName(QStringLiteral("Standby"));
  posting->addWidget(webPosting_);
  posting->addWidget(standby_);
  posting->addStretch();
  // The live overlay's address, for the producer to paste into the mixer;
  // a row of its own, so a long address never widens the window.
  auto* overlayRow = new QHBoxLayout;
  overlayAddress_ = new QLabel;
  overlayAddress_->setObjectName(QStringLiteral("OverlayAddress"));
  overlayAddress_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  overlayAddress_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  copyOverlay_ = new QPushButton(U(main_.Form.CopyOverlayAddress.caption));
  copyOverlay_->setToolTip(QStringLiteral("Copy the lower third's address for a video mixer's browser source"));
  connect(copyOverlay_, &QPushButton::clicked, this, [this] {
    main_.Guarded("CopyOverlayAddress", [this] { Click(main_, "CopyOverlayAddress"); });
  });
  overlayRow->addWidget(overlayAddress_, 1);
  overlayRow->addWidget(copyOverlay_);

  outputTabs_ = new OutputTabsWidget(main_, nullptr, central);
  outputTabs_->outputTabSwitch = [this](int) { OutputControlChange(main_); main_.LayoutRefresh(); };
  BuildJudgesPage();
  BuildBoardPages();

  label1_ = new QLabel;
  label1_->setAutoFillBackground(true);
  close_ = new QPushButton(U(main_.Form.BtnClose.caption));
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  // "Close" sits in the middle of the window, between the indicator and the hint.
  auto* bottom = new QGridLayout;
  bottom->addWidget(label1_, 0, 0);
  bottom->addWidget(close_, 0, 1, Qt::AlignHCenter);
  bottom->addWidget(new QLabel(QStringLiteral("Press Esc to show this screen")), 0, 2, Qt::AlignRight);
  bottom->setColumnStretch(0, 1);
  bottom->setColumnStretch(2, 1);
  // Which temporary event file fed the live data (Flash mode).
  tempFileLabel_ = new QLabel;
  tempFileLabel_->setObjectName(QStringLiteral("TempFileLabel"));
  bottom->addWidget(tempFileLabel_, 1, 0, 1, 3);

  // The current event and its status, for the web results.
  auto* eventRow = new QHBoxLayout;
  eventChoice_ = new QLineEdit;
  eventChoice_->setObjectName(QStringLiteral("EventChoice"));
  eventChoice_->setReadOnly(true);
  eventChoice_->setMaximumWidth(140);
  auto* chooseEvent = new QPushButton(QStringLiteral(".."));
  chooseEvent->setObjectName(QStringLiteral("EventChoiceButton"));
  chooseEvent->setToolTip(QStringLiteral("Choose the current event and the events' status"));
  connect(chooseEvent, &QPushButton::clicked, this,
          [this] { main_.Guarded("EventChoiceBtnClick", [this] { main_.EventChoiceBtnClick(); }); });
  eventStatus_ = new QComboBox;
  eventStatus_->setObjectName(QStringLiteral("EventStatus"));
  for (const std::string& letter : main_.Form.EventStatus.captions)
    eventStatus_->addItem(U(EventStatusItemText(letter)), U(letter));
  eventStatus_->setToolTip(U(main_.Form.EventStatus.hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  connect(eventStatus_, &QComboBox::activated, this, [this](int index) {
    main_.Form.EventStatus.index = index;
    main_.Guarded("EventStatusChange", [this] { main_.EventStatusChange(); });
  });
  eventRow->addWidget(new QLabel(QStringLiteral("Event")));
  eventRow->addWidget(eventChoice_);
  eventRow->addWidget(chooseEvent);
  eventRow->addSpacing(16);
  eventRow->addWidget(new QLabel(QStringLiteral("Status")));
  eventRow->addWidget(eventStatus_);
  eventRow->addStretch();

  // How each link stands: a word and a colour per field, in two rows so
  // the longest words fit the window's width.
  auto* statusBox = new QWidget;
  statusBox->setObjectName(QStringLiteral("StatusLine"));
  auto* statusGrid = new QGridLayout(statusBox);
  statusGrid->setContentsMargins(0, 0, 0, 0);
  statusGrid->setHorizontalSpacing(6);
  statusGrid->setVerticalSpacing(3);
  const char* const statusNames[7][2] = {{"ScoreboardStatus", "Scoreboard"},
                                         {"ControllerStatus", "Controller"},
                                         {"TimerStatus", "Sports Timer"},
                                         {"WebStatus", "Web"},
                                         {"OverlayStatus", "Overlay"},
                                         {"MqttStatus", "MQTT"},
                                         {"DisplayFileStatus", "Display file"}};
  for (int i = 0; i < 7; ++i) {
    auto* field = new QLabel;
    field->setObjectName(QString::fromLatin1(statusNames[i][0]));
    field->setAutoFillBackground(true);
    field->setFrameShape(QFrame::StyledPanel);
    field->setMargin(2);
    field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    field->setProperty("title", QString::fromLatin1(statusNames[i][1]));
    status_[static_cast<std::size_t>(i)] = field;
    // Scoreboard, controller and timer on the first row; web, overlay and
    // MQTT, whose words are longest, on the second; the display file's
    // watch across the third.
    if (i < 6) statusGrid->addWidget(field, i / 3, (i % 3) * 2, 1, 2);
    else statusGrid->addWidget(field, 2, 0, 1, 6);
  }

  auto* layout = new QVBoxLayout(central);
  layout->addLayout(form);
  layout->addLayout(options);
  layout->addLayout(posting);
  layout->addLayout(overlayRow);
  layout->addWidget(outputTabs_, 1);
  layout->addLayout(eventRow);
  layout->addWidget(statusBox);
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

  // A window of the operator window's own, so it opens in front of it.
  spy_ = new SpyWindow(main_, this);
  connect(&main_, &Tavolux::changed, this, &MainWindow::Refresh);

  // A window stored beyond the screen comes back at its edge.
  resize(main_.Form.bounds.width, main_.Form.bounds.height);
  QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1920, 1080);
  int left = main_.Form.bounds.left > screen.width() ? screen.width() - width() : main_.Form.bounds.left;
  int top = main_.Form.bounds.top > screen.height() ? screen.height() - height() : main_.Form.bounds.top;
  move(left, top);
  Refresh();
}

QWidget* MainWindow::Spy() const { return spy_; }

MainWindow::~MainWindow() {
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
      main_.Guarded("SportClick", [&] { SportSwitchClick(main_, SportFromNumber(mode)); });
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
  nationMode_ = options->addAction(Caption(main_.Form.UseCountryMode.caption));
  nationMode_->setCheckable(true);
  connect(nationMode_, &QAction::triggered, this, [this](bool on) { main_.Form.UseCountryMode.checked = on; });
  masters_ = options->addAction(QStringLiteral("Masters Mode"));
  masters_->setObjectName(QStringLiteral("Masters_Mode"));
  masters_->setCheckable(true);
  connect(masters_, &QAction::triggered, this, [this](bool on) { main_.Form.MastersMode.checked = on; });
  flash_ = options->addAction(Caption(main_.Form.UseFlash.caption));
  flash_->setCheckable(true);
  connect(flash_, &QAction::triggered, this, [this](bool on) {
    main_.Form.UseFlash.checked = on;
    main_.Guarded("UseFlashClick", [this] { ApplyFlashOption(main_); });
  });
  synAuto_ = options->addAction(U(main_.Form.SynAutoResultsMenu.caption));
  synAuto_->setObjectName(QStringLiteral("SynAutoResultsMenu"));
  synAuto_->setCheckable(true);
  connect(synAuto_, &QAction::triggered, this, [this] {
    main_.Guarded("SynAutoResultsMenuClick", [this] { main_.SynAutoResultsMenuClick(); });
  });
  options->addSeparator();
  autoCreate_ = options->addAction(U(main_.Form.CreateStandingstxt1.caption));
  autoCreate_->setCheckable(true);
  connect(autoCreate_, &QAction::triggered, this, [this] { main_.CreateStandingstxt1Click(); });
  QAction* restore = options->addAction(QStringLiteral("Restore Defaults"));
  connect(restore, &QAction::triggered, this, [this] { main_.Guarded("RestoreDefaults", [this] { RestoreDefaultsClick(main_); }); });
  QAction* resetFonts = options->addAction(QStringLiteral("Reset Font Sizes"));
  resetFonts->setShortcut(Qt::Key_F10);
  connect(resetFonts, &QAction::triggered, this, [this] { main_.LayoutRefresh(); });
  QAction* syncTime = options->addAction(QStringLiteral("Synchronize Time With Another Computer"));
  connect(syncTime, &QAction::triggered, this,
          [this] { main_.Guarded("SynchronizeTime1Click", [this] { main_.SynchronizeTimeClick(); }); });
  QAction* openLog = options->addAction(QStringLiteral("Open Log Folder"));
  openLog->setObjectName(QStringLiteral("OpenLogFolder"));
  connect(openLog, &QAction::triggered, this,
          [this] { main_.Guarded("OpenLogFolder", [this] { main_.OpenLogFolderClick(); }); });
  QAction* showSpy = options->addAction(QStringLiteral("Show Spy"));
  showSpy->setShortcut(Qt::Key_F12);
  connect(showSpy, &QAction::triggered, this, [this] {
    main_.Form.bounds = {x(), y(), frameGeometry().width(), frameGeometry().height()};
    main_.ShowSpy1Click();
  });

  QMenu* remote = menuBar()->addMenu(QStringLiteral("&Remote Control"));
  struct RemoteItem {
    const char* name;
    const char* caption;
    Qt::Key key;
    int command;
  } remoteItems[] = {{"Countdown1", "Countdown", Qt::Key_F3, 6},       {"NumberBoard1", "Number Board", Qt::Key_F4, 4},
                     {"Spectator1", "Spectator", Qt::Key_F5, 0},       {"Commentator1", "Commentator", Qt::Key_F6, 1},
                     {"Sponsors1", "Sponsors", Qt::Key_F7, 2},         {"CommentatorFinals1", "Commentator-Finals", Qt::Key_F8, 3}};
  for (const RemoteItem& item : remoteItems) {
    QAction* action = remote->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setShortcut(item.key);
    int command = item.command;
    connect(action, &QAction::triggered, this,
            [this, command] { main_.Guarded("RemoteControlClick", [&] { main_.RemoteControlClick(command); }); });
  }
  // Kept out of sight: the sponsor pictures of the site are set up once, before the event.
  QAction* setSponsors = remote->addAction(QStringLiteral("Set Sponsors"));
  setSponsors->setObjectName(QStringLiteral("SetSponsors1"));
  setSponsors->setVisible(false);
  connect(setSponsors, &QAction::triggered, this, [this] {
    main_.Guarded("SetSponsors1Click", [this] {
      IniFile ini(main_.WorkingFolder() / "Resolution.ini");
      RunSponsorListDialog(*main_.Sponsors, ini, this);
    });
  });
  remote->addSeparator();
  for (int n = 0; n < 2; ++n) {
    QAction* set = remote->addAction(n == 0 ? QStringLiteral("Set Location") : QStringLiteral("Set Location 2"));
    connect(set, &QAction::triggered, this,
            [this, n] { main_.Guarded("SetLocationClick", [this, n] { main_.SetLocationClick(n + 1); }); });
    QAction* clear = remote->addAction(n == 0 ? QStringLiteral("Clear Location") : QStringLiteral("Clear Location 2"));
    connect(clear, &QAction::triggered, this, [this, n] { main_.RemoteLocations[static_cast<std::size_t>(n)].clear(); });
  }

  QMenu* video = menuBar()->addMenu(QStringLiteral("&Video"));
  video->setObjectName(QStringLiteral("VideoMenu"));
  struct VideoItem {
    const char* name;
    const char* caption;
    QKeySequence key;
    std::function<void()> run;
  } videoItems[] = {
      {"VideoScoreboardInterfaceSetup1", "Video Scoreboard Interface Setup", {},
       [this] {
         RunVideoSetup(main_, *outputTabs_, this);
         main_.VideoSetupDone();
       }},
      {"VideoScoreboardMode1", "Video Scoreboard Mode", Qt::Key_F9, [this] { main_.ShowVideoMode(false); }},
      {"VideoScoreboardModeFullScreen1", "Video Scoreboard Mode (Full Screen - Stretch)", Qt::Key_F11,
       [this] { main_.ShowVideoMode(true); }},
      {"HideVideoScreen1", "Hide Video Screen", {}, [this] { main_.HideVideoScreenClick(); }},
  };
  for (VideoItem& item : videoItems) {
    QAction* action = video->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    action->setShortcut(item.key);
    connect(action, &QAction::triggered, this, [this, name = item.name, run = item.run] { main_.Guarded(name, run); });
  }
  videoMenu_ = video;

  // The builders of this menu need the link; its settings are edited before there is one.
  QMenu* upload = menuBar()->addMenu(QStringLiteral("&Upload"));
  upload->setObjectName(QStringLiteral("Upload1"));
  QMenu* outputFile = upload->addMenu(QStringLiteral("Output File"));
  auto* outputGroup = new QActionGroup(this);
  const char* const outputItems[][2] = {{"Resultshtml1", "Results.html (Live + Live-A)"},
                                        {"Resultsbhtml1", "Resultsb.html (Live-B)"},
                                        {"Resultschtml1", "Resultsc.html (Live-C)"}};
  for (int mode = 1; mode <= 3; ++mode) {
    QAction* item = outputFile->addAction(QString::fromLatin1(outputItems[mode - 1][1]));
    item->setObjectName(QString::fromLatin1(outputItems[mode - 1][0]));
    item->setCheckable(true);
    outputGroup->addAction(item);
    outputModes_[mode - 1] = item;
    connect(item, &QAction::triggered, this,
            [this, mode] { main_.Guarded("ResultshtmlClick", [this, mode] { main_.SetOutputMode(mode); }); });
  }
  const auto item = [this](QMenu* menu, const char* name, const char* caption, void (Tavolux::*run)()) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, name, run] { main_.Guarded(name, [this, run] { (main_.*run)(); }); });
    return action;
  };
  item(upload, "Timetable1", "Time Table", &Tavolux::UploadTimeTable);
  assignTimetable_ = item(upload, "AssignaTimetable", "Assign a Timetable", &Tavolux::AssignaTimetableClick);
  startList_ = item(upload, "ImportandUploadStartList", "Import and Upload Start List",
                    &Tavolux::ImportandUploadStartListClick);
  item(upload, "SetalleventstoNotStarted1", "Set all events to \"Not Started\"", &Tavolux::SetalleventstoNotStartedClick);
  item(upload, "CompetitorsList1", "Competitors List", &Tavolux::CompetitorsList1Click);
  item(options, "ImportCompetitorList1", "Import Competitor List", &Tavolux::ImportCompetitorListClick);
  upload->addSeparator();
  QAction* uploadSettings = upload->addAction(QStringLiteral("Upload Settings..."));
  uploadSettings->setObjectName(QStringLiteral("UploadSettings1"));
  connect(uploadSettings, &QAction::triggered, this,
          [this] { main_.Guarded("UploadSettings1Click", [this] { main_.Upload->EditSettings(); }); });

  AddSiteMenus(menuBar(), main_, this);
  // Last on the bar, as on every desktop.
  QMenu* help = new QMenu(QStringLiteral("&Help"), this);
  help->setObjectName(QStringLiteral("Help1"));
  QAction* about = help->addAction(QStringLiteral("About Tavolux"));
  about->setObjectName(QStringLiteral("About1"));
  connect(about, &QAction::triggered, this, [this] { main_.Guarded("About1Click", [this] { main_.Message(AboutText()); }); });
  AddScoreboardMenu(menuBar(), main_.ScbLink, main_.Form.ScbControls, this);
  AddCompetitorListMenu(menuBar(), main_.Competitors, [this] { return main_.State.ResMode; }, [this] {
    main_.Competitors.RebuildKnownCompetitors();
    emit main_.changed();
  });
  menuBar()->addMenu(help);
}

void MainWindow::BuildJudgesPage() {
  QWidget* page = outputTabs_->widget(5);
  judgePanel_ = new QWidget;
  auto* grid = new QGridLayout(judgePanel_);
  manualJudges_ = Check(main_.Form.ManualJudges.caption.c_str(), [this](bool on) {
    main_.Form.ManualJudges.checked = on;
    for (Edit& judge : main_.Form.Judge) judge.enabled = on;
    emit main_.changed();
  });
  grid->addWidget(manualJudges_, 0, 0, 1, 4);
  for (int n = 0; n < 11; ++n) {
    auto* box = new QComboBox;  // a choice, never free text
    box->setObjectName(QStringLiteral("Judge%1").arg(n + 1));
    judges_[static_cast<std::size_t>(n)] = box;
    grid->addWidget(new QLabel(QStringLiteral("Judge %1").arg(n + 1)), 1 + n / 4, (n % 4) * 2);
    grid->addWidget(box, 1 + n / 4, (n % 4) * 2 + 1);
    connect(box, &QComboBox::currentTextChanged, this, [this, n](const QString& text) {
      if (!refreshing_) main_.Form.Judge[static_cast<std::size_t>(n)].text = B(text);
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
    main_.Form.SynchroTabs.index = index;
    main_.Guarded("SynchroTabsChange", [this] { main_.SynchroTabsChange(); });
  });
  nextPage_ = new QPushButton(Caption(main_.Form.NextPageButton.caption));
  connect(nextPage_, &QPushButton::clicked, this, [this] {
    main_.Guarded("NextPageButtonClick", [this] { main_.NextPageButtonClick(); });
  });
  freeze_ = Check(main_.Form.FreezeScb.caption.c_str(), [this](bool on) {
    main_.Form.FreezeScb.checked = on;
    main_.FreezeScbChange();
  });
  showOfficial_ = Check(main_.Form.ShowOfficial.caption.c_str(), [this](bool on) {
    main_.Form.ShowOfficial.checked = on;
    main_.ShowOfficialChange();
  });
  showChamp_ = Check(main_.Form.ShowChamp.caption.c_str(), [this](bool on) {
    main_.Form.ShowChamp.checked = on;
    main_.ShowChampChange();
  });
  autoSwitch_ = Check(main_.Form.AutoSwitchTramp.caption.c_str(), [this](bool on) {
    main_.Form.AutoSwitchTramp.checked = on;
    emit main_.changed();
  });
  champLabel_ = new QComboBox;
  champLabel_->setObjectName(QStringLiteral("ChampLabel"));
  champLabel_->setToolTip(QStringLiteral("Carry Over Title"));
  for (const std::string& title : main_.Form.ChampLabel.captions) champLabel_->addItem(U(title));
  connect(champLabel_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (refreshing_ || index < 0) return;
    main_.Form.ChampLabel.index = index;
    main_.Guarded("ChampLabelChange", [this] { main_.ChampLabelChange(); });
  });
  presentation_ = new QPushButton(Caption(main_.Form.TeamPresentation.caption));
  presentation_->setObjectName(QStringLiteral("TeamPresentation"));
  connect(presentation_, &QPushButton::clicked, this, [this] {
    main_.Guarded("TeamPresentationClick", [this] { main_.TeamPresentationClick(); });
  });
  // The synchro page buttons: routine clock, required elements, custom standings.
  auto synchroButton = [this](const Button& model, const char* name, std::function<void(SynchroModule&)> click) {
    auto* button = new QPushButton(Caption(model.caption));
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this, [this, name, click] {
      main_.Guarded(name, [this, &click] { click(main_.Synchro()); });
    });
    synchroButtons_.push_back({button, &model});
    return button;
  };
  auto* startStop = synchroButton(main_.Form.SynStartStop, "SynStartStop", [](SynchroModule& s) { s.SynStartStopClick(); });
  auto* reset = synchroButton(main_.Form.SynReset, "SynReset", [](SynchroModule& s) { s.SynResetClick(); });
  auto* required = synchroButton(main_.Form.ShowRequired, "ShowRequired", [](SynchroModule& s) { s.ShowRequiredClick(); });
  auto* build = synchroButton(main_.Form.BuildStandings, "BuildStandings", [](SynchroModule& s) { s.SynchroStandingsClick(); });
  auto* show = synchroButton(main_.Form.ShowStandings, "ShowStandings", [](SynchroModule& s) { s.ShowStandingsClick(); });
  auto* clear = new QPushButton(Caption(main_.Form.ScbControls.ClearScb.caption));
  connect(clear, &QPushButton::clicked, this, [this] {
    main_.Guarded("ClearScbClick", [this] { main_.ClearScbClick(); });
  });
  // The page buttons; the "Setup" page shows the board's setup in their place.
  pagePanel_ = new QWidget;
  pagePanel_->setObjectName(QStringLiteral("PagePanel"));
  auto* row = new QHBoxLayout(pagePanel_);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(nextPage_);
  row->addWidget(clear);
  row->addWidget(freeze_);
  row->addWidget(showOfficial_);
  row->addWidget(showChamp_);
  row->addWidget(autoSwitch_);
  row->addWidget(champLabel_);
  row->addWidget(presentation_);
  row->addStretch();
  auto* synchroRow = new QHBoxLayout;
  for (QPushButton* b : {startStop, reset, required, build, show}) synchroRow->addWidget(b);
  synchroRow->addStretch();
  box->addWidget(pageTabs_);
  box->addWidget(pagePanel_);
  box->addLayout(synchroRow);
  static_cast<QBoxLayout*>(page->layout())->insertLayout(0, box);
}

void MainWindow::Refresh() {
  refreshing_ = true;
  for (int slot = 1; slot <= 3; ++slot) {
    const Edit& e = main_.Form.DisplayFileSlot(slot);
    QString text = U(e.text);
    if (SlotEdit(slot)->text() != text) SlotEdit(slot)->setText(text);
    SlotEdit(slot)->setToolTip(U(e.hint));
    form_->setRowVisible(slot - 1, e.visible);
  }
  if (meetManager_->text() != U(main_.Form.QVNRKTFile.text)) meetManager_->setText(U(main_.Form.QVNRKTFile.text));
  form_->setRowVisible(3, main_.Form.QVNRKTFile.visible);
  if (auto* label = qobject_cast<QLabel*>(form_->labelForField(form_->itemAt(0, QFormLayout::FieldRole)->layout())))
    label->setText(U(main_.Form.DisplayFileLabel.text));
  label1_->setText(U(main_.Form.Label1.text));
  QPalette pal = label1_->palette();
  Color c = main_.Form.Label1.color;
  pal.setColor(QPalette::Window, c == clBtnFace ? palette().color(QPalette::Button)
                                                : QColor(colorRed(c), colorGreen(c), colorBlue(c)));
  label1_->setPalette(pal);
  tempFileLabel_->setText(QStringLiteral("Live data from event file temp000") + U(main_.Form.TempFileLabel.text));
  tempFileLabel_->setVisible(main_.Form.TempFileLabel.visible && !main_.Form.TempFileLabel.text.empty());
  close_->setEnabled(main_.Form.BtnClose.enabled);
  eventChoice_->setText(U(main_.Form.EventChoice.text));
  eventChoice_->setToolTip(U(main_.Form.EventChoice.hint));
  eventStatus_->setCurrentIndex(main_.Form.EventStatus.index);
  overlayAddress_->setText(QStringLiteral("Live overlay: ") + U(main_.Form.OverlayAddress.text));
  overlayAddress_->setVisible(main_.Form.OverlayAddress.visible);
  copyOverlay_->setVisible(main_.Form.CopyOverlayAddress.visible);

  auto sync = [](QCheckBox* box, const CheckBox& c) {
    box->setChecked(c.checked);
    box->setVisible(c.visible);
    box->setEnabled(c.enabled);
  };
  sync(useScoreboard_, main_.Form.UseScoreboard);
  sync(buildExcel_, main_.Form.BuildExcel);
  sync(webPosting_, main_.Form.WebPosting);
  sync(standby_, main_.Form.Standby);
  const Label* statusForm[7] = {&main_.Form.ScoreboardStatus, &main_.Form.ControllerStatus, &main_.Form.TimerStatus,
                                &main_.Form.WebStatus,        &main_.Form.OverlayStatus,    &main_.Form.MqttStatus,
                                &main_.Form.DisplayFileStatus};
  for (std::size_t i = 0; i < status_.size(); ++i) {
    QLabel* field = status_[i];
    const Label& model = *statusForm[i];
    const QString text = QStringLiteral("<b>%1:</b> %2").arg(field->property("title").toString(), U(model.text).toHtmlEscaped());
    if (field->text() != text) field->setText(text);
    field->setToolTip(U(model.text));
    QPalette fieldPalette = field->palette();
    fieldPalette.setColor(QPalette::Window, QColor(colorRed(model.color), colorGreen(model.color), colorBlue(model.color)));
    fieldPalette.setColor(QPalette::WindowText, Qt::black);
    field->setPalette(fieldPalette);
  }
  // The upload counter names itself in the operator window's caption once
  // posting has run. Not in the application's display name: the toolkit
  // appends that to the title of every window.
  const QString caption = main_.WindowCaption.empty() ? QStringLiteral("Tavolux") : U(main_.WindowCaption);
  if (windowTitle() != caption) setWindowTitle(caption);
  sync(freeze_, main_.Form.FreezeScb);
  sync(showOfficial_, main_.Form.ShowOfficial);
  sync(autoSwitch_, main_.Form.AutoSwitchTramp);
  // The championship box belongs to synchro.
  showChamp_->setChecked(main_.Form.ShowChamp.checked);
  showChamp_->setVisible(main_.State.ResMode == SportMode::Synchro);
  champLabel_->setVisible(main_.Form.ChampLabel.visible);
  if (champLabel_->currentIndex() != main_.Form.ChampLabel.index) champLabel_->setCurrentIndex(main_.Form.ChampLabel.index);
  presentation_->setVisible(main_.Form.TeamPresentation.visible && main_.State.ResMode != SportMode::Diving);
  const bool synchro = main_.State.ResMode == SportMode::Synchro;
  for (auto [button, model] : synchroButtons_) {
    button->setText(Caption(model->caption));
    button->setVisible(synchro && model->visible && main_.Form.SynchroTabs.index != 0);
  }
  sync(manualJudges_, main_.Form.ManualJudges);
  judgePanel_->setVisible(main_.Form.JudgePanel.visible);
  for (std::size_t n = 0; n < judges_.size(); ++n) {
    QComboBox* box = judges_[n];
    QStringList items{U(JudgeItemZero(n))};
    for (const std::string& head : main_.Countries.LineHeads) items << U(head);
    // Without a country file the stored code stays a choice of its own.
    QString current = U(main_.Form.Judge[n].text);
    if (!items.contains(current)) items << current;
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    if (shown != items) {
      box->clear();
      box->addItems(items);
    }
    box->setCurrentText(current);
    box->setEnabled(main_.Form.Judge[n].enabled);
  }
  const TabControl& pages = main_.Form.SynchroTabs;
  for (int i = 0; i < pageTabs_->count(); ++i) {
    bool shown = static_cast<std::size_t>(i) < pages.captions.size();
    pageTabs_->setTabVisible(i, shown);
    if (shown) pageTabs_->setTabText(i, U(pages.captions[static_cast<std::size_t>(i)]));
  }
  if (pageTabs_->currentIndex() != pages.index) pageTabs_->setCurrentIndex(pages.index);
  nextPage_->setVisible(main_.Form.NextPageButton.visible);
  pagePanel_->setVisible(pages.index != 0);

  autoCreate_->setChecked(main_.Form.CreateStandingstxt1.checked);
  sports_[SportNumber(main_.State.ResMode)]->setChecked(true);
  languages_[std::clamp(main_.State.Language, 0, 2)]->setChecked(true);
  nationMode_->setChecked(main_.Form.UseCountryMode.checked);
  flash_->setChecked(main_.Form.UseFlash.checked);
  masters_->setChecked(main_.Form.MastersMode.checked);
  videoMenu_->menuAction()->setVisible(main_.State.VideoScreenAvailable);
  for (int mode = 1; mode <= 3; ++mode) outputModes_[mode - 1]->setChecked(main_.OutputMode == mode);
  assignTimetable_->setText(U(main_.Form.AssignaTimetable.caption));
  startList_->setVisible(main_.Form.UseFlash.checked);
  synAuto_->setChecked(main_.Form.SynAutoResultsMenu.checked);
  synAuto_->setVisible(main_.Form.SynAutoResultsMenu.visible);
  masters_->setVisible(main_.Form.MastersMode.visible);
  // The flash option sets the window's height; the operator's own resizing stays otherwise.
  if (formHeight_ != main_.Form.bounds.height) {
    formHeight_ = main_.Form.bounds.height;
    resize(width(), formHeight_);
  }
  flash_->setEnabled(main_.Form.UseFlash.enabled);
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
  // The application closes its windows as it quits: the run's end is decided.
  if (ending_) {
    event->accept();
    return;
  }
  bool canClose = true;
  emit main_.closeRequested(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  EndRun();
}

void MainWindow::EndRun() {
  ending_ = true;
  main_.Form.bounds.left = x();
  main_.Form.bounds.top = y();
  if (beforeClose) beforeClose();
  QApplication::quit();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Any key that types a character rebuilds the board; letters may also choose its page.
  QString text = event->text();
  if (text.size() == 1 && text[0].isPrint()) {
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

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    // File names on this system are UTF-8 bytes, not the texts' code page.
    paths.push_back((url.isLocalFile() ? url.toLocalFile() : url.toString()).toStdString());
  event->acceptProposedAction();
  main_.Guarded("FormDragDrop", [&] { main_.Upload->FilesDropped(paths); });
}
