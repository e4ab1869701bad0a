/*
 * Builds the operator's main window from the application object's form model and command registry,
 * and keeps the two in step. The constructor creates every control once: buttons, check boxes and
 * menu items carry a command name and forward the operator's input to main_.Commands, while the
 * edits and combo boxes write fields of main_.Form directly. Each time the application emits
 * changed, Refresh copies the model back onto the widgets with refreshing_ set, and the handlers
 * that check that flag ignore the signals this raises. A close runs the registry's "Close" entry,
 * whose window handler is EndRun; EndRun sets ending_, and the closeEvent that follows while the
 * application quits is then accepted without asking again.
 */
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

#include <map>

#include "data/ui/competitors_window.h"
#include "data/ui/sponsor_list_window.h"
#include "platform/ini_file.h"
#include "platform/cp1252.h"
#include "app/tavolux.h"
#include "app/ui/output_tabs.h"
#include "scoreboard/ui/serial_setup_dialog.h"
#include "app/command_line.h"
#include "app/commands.h"
#include "app/operator_commands.h"
#include "app/settings_store.h"
#include "app/ui/spy_window.h"
#include "app/ui/video_setup_dialog.h"
#include "app/sport_modes.h"
#include "app/startup.h"

namespace {
// Model texts are held as code-page 1252 bytes; U turns them into a QString through UTF-8 for
// display.
QString U(const std::string& bytes) { return QString::fromStdString(cp1252::toUtf8(bytes)); }
// The commands this window carries out with a dialog of its own.
constexpr const char* kWindowRuns[] = {"Close", "ShowSpy1", "VideoScoreboardInterfaceSetup1", "SetSponsors1",
                                       "SerialPortConnection1", "CompetitorList"};
// B is the inverse of U: text the operator types is stored back in the model as code-page 1252
// bytes.
std::string B(const QString& text) { return cp1252::fromUtf8(text.toStdString()); }
// Captions keep their "&" accelerators; a "\r\n" in a caption is a line break.
QString Caption(const std::string& bytes) {
  QString text = U(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  return text;
}
}  // namespace

// Controls are built before the first Refresh, and in this order. BuildJudgesPage and
// BuildBoardPages insert into pages of outputTabs_, so they must follow its creation. BuildMenus
// must run before the findChild lookups, and Refresh reads every pointer set here.
MainWindow::MainWindow(Tavolux& main, QWidget* parent) : QMainWindow(parent), main_(main) {
  setWindowTitle(QStringLiteral("Tavolux"));
  // A file dropped here goes to the live site.
  setAcceptDrops(true);
  auto* central = new QWidget;
  // form_ is kept because Refresh hides rows by index. Rows 0 to 2 are the display-file slots and
  // row 3 is the QVN RKT row, so the rows must be added in exactly this order.
  auto* form = form_ = new QFormLayout;
  // Slots run from 1 to 3, and edits_ and browse_ are indexed by slot - 1, as SlotEdit also does.
  for (int slot = 1; slot <= 3; ++slot) {
    auto* edit = new QLineEdit;
    auto* browse = CommandButton(slot == 1 ? "DisplayFileBrowse1" : slot == 2 ? "DisplayFileBrowse2" : "DisplayFileBrowse3");
    edits_[slot - 1] = edit;
    browse_[slot - 1] = browse;
    // Slot 1 gets the object name "DisplayFile", because arg with an empty QString adds nothing.
    // Slots 2 and 3 get "DisplayFile2" and "DisplayFile3".
    edit->setObjectName(QStringLiteral("DisplayFile%1").arg(slot == 1 ? QString() : QString::number(slot)));
    // Lets eventFilter see double clicks on the slot edits.
    edit->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(browse);
    // Only slot 1's label comes from the model; Refresh later updates it through labelForField.
    // Slots 2 and 3 keep fixed labels.
    form->addRow(slot == 1 ? U(main_.Form.DisplayFileLabel.text) : QStringLiteral("Display File %1").arg(slot), row);
    // textEdited fires only for the operator's typing, not for setText, so Refresh never sends
    // text back here and no refreshing_ check is needed. The text is stored in the slot's model
    // edit before the change handler runs under main_.Guarded.
    connect(edit, &QLineEdit::textEdited, this, [this, slot](const QString& text) {
      main_.Form.DisplayFileSlot(slot).text = B(text);
      main_.Guarded("DisplayFileChange", [this, slot] { main_.DisplayFileChange(slot); });
    });
  }

  // Where the meet manager's program is: its PDF exports sit beside it (Flash mode).
  meetManager_ = new QLineEdit;
  meetManager_->setObjectName(QStringLiteral("QVNRKTFile"));
  meetManager_->setPlaceholderText(QStringLiteral("not set: exports are looked for in the working folder"));
  auto* chooseMeetManager = CommandButton("QVNRKTFileBrowse");
  auto* meetManagerRow = new QHBoxLayout;
  meetManagerRow->addWidget(meetManager_);
  meetManagerRow->addWidget(chooseMeetManager);
  form->addRow(QStringLiteral("QVN RKT Location"), meetManagerRow);
  // Typing sets both the model's text and its hint to what was typed.
  connect(meetManager_, &QLineEdit::textEdited, this, [this](const QString& text) {
    main_.Form.QVNRKTFile.text = main_.Form.QVNRKTFile.hint = B(text);
  });

  auto* options = new QHBoxLayout;
  useScoreboard_ = CommandCheck("UseScoreboard");
  buildExcel_ = CommandCheck("BuildExcel");
  options->addWidget(useScoreboard_);
  options->addWidget(buildExcel_);
  options->addStretch();
  // Web posting: switched on, paused while no event runs, switched off
  // before closing. Both boxes are the operator's only way to the link.
  auto* posting = new QHBoxLayout;
  webPosting_ = CommandCheck("WebPosting");
  standby_ = CommandCheck("Standby");
  posting->addWidget(webPosting_);
  posting->addWidget(standby_);
  posting->addStretch();
  // The live overlay's address, for the producer to paste into the mixer;
  // a row of its own, so a long address never widens the window.
  auto* overlayRow = new QHBoxLayout;
  overlayAddress_ = new QLabel;
  overlayAddress_->setObjectName(QStringLiteral("OverlayAddress"));
  // An Ignored horizontal policy means the label's text never sets the row's width, so a long
  // address is cut off instead.
  overlayAddress_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  overlayAddress_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  copyOverlay_ = CommandButton("CopyOverlayAddress");
  copyOverlay_->setToolTip(QStringLiteral("Copy the lower third's address for a video mixer's browser source"));
  overlayRow->addWidget(overlayAddress_, 1);
  overlayRow->addWidget(copyOverlay_);

  // With a null dialogs argument the tabs widget creates and owns its own Qt dialogs.
  outputTabs_ = new OutputTabsWidget(main_, nullptr, central);
  // Tab switches go through the registry's "OutputControl" value, with the index as a decimal
  // string such as "3". Without this callback OutputTabsWidget would only run a layout refresh.
  outputTabs_->outputTabSwitch = [this](int index) { main_.Commands.SetValue("OutputControl", std::to_string(index)); };
  BuildJudgesPage();
  BuildBoardPages();

  label1_ = new QLabel;
  label1_->setAutoFillBackground(true);
  // Refresh enables this button from BtnClose.enabled, and changeEvent gives it the focus when the
  // window is activated.
  close_ = CommandButton("Close");
  // "Close" sits in the middle of the window, between the indicator and the hint.
  auto* bottom = new QGridLayout;
  bottom->addWidget(label1_, 0, 0);
  bottom->addWidget(close_, 0, 1, Qt::AlignHCenter);
  bottom->addWidget(new QLabel(QStringLiteral("Press Esc to show this screen")), 0, 2, Qt::AlignRight);
  // Equal stretch on columns 0 and 2 keeps column 1, and with it the Close button, centred
  // whatever the widths of the indicator and the hint.
  bottom->setColumnStretch(0, 1);
  bottom->setColumnStretch(2, 1);
  // Which temporary event file fed the live data (Flash mode).
  tempFileLabel_ = new QLabel;
  tempFileLabel_->setObjectName(QStringLiteral("TempFileLabel"));
  // Row 1, spanning all three columns, so the temp-file text may be as wide as the window.
  bottom->addWidget(tempFileLabel_, 1, 0, 1, 3);

  // The current event and its status, for the web results.
  auto* eventRow = new QHBoxLayout;
  eventChoice_ = new QLineEdit;
  eventChoice_->setObjectName(QStringLiteral("EventChoice"));
  eventChoice_->setReadOnly(true);
  eventChoice_->setMaximumWidth(140);
  auto* chooseEvent = CommandButton("EventChoice");
  chooseEvent->setToolTip(QStringLiteral("Choose the current event and the events' status"));
  eventStatus_ = new QComboBox;
  eventStatus_->setObjectName(QStringLiteral("EventStatus"));
  // Each entry shows EventStatusItemText of the letter and carries the letter as its data. The
  // combo's index therefore equals the index into captions, which lets Refresh set it straight
  // from EventStatus.index.
  for (const std::string& letter : main_.Form.EventStatus.captions)
    eventStatus_->addItem(U(EventStatusItemText(letter)), U(letter));
  eventStatus_->setToolTip(U(main_.Form.EventStatus.hint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // activated fires only for the operator's choice, not for setCurrentIndex in Refresh, so the
  // model's index is never echoed back to the registry.
  connect(eventStatus_, &QComboBox::activated, this,
          [this](int index) { main_.Commands.SetValue("EventStatus", std::to_string(index)); });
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
  // The first column is the object name and the second the title shown in bold. The order must
  // match statusForm in Refresh, which pairs the two arrays by index.
  const char* const statusNames[7][2] = {{"ScoreboardStatus", "Scoreboard"},
                                         {"ControllerStatus", "Controller"},
                                         {"TimerStatus", "Sports Timer"},
                                         {"WebStatus", "Web"},
                                         {"OverlayStatus", "Overlay"},
                                         {"MqttStatus", "MQTT"},
                                         {"DisplayFileStatus", "Display file"}};
  // Placement works out as row i / 3 and column (i % 3) * 2, spanning two columns. For example, i
  // = 4 goes to row 1, column 2, and i = 6 takes the whole of row 2, across all six columns.
  for (int i = 0; i < 7; ++i) {
    auto* field = new QLabel;
    field->setObjectName(QString::fromLatin1(statusNames[i][0]));
    field->setAutoFillBackground(true);
    field->setFrameShape(QFrame::StyledPanel);
    field->setMargin(2);
    field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The title is kept as a dynamic property; Refresh reads it back to prefix the field's text.
    field->setProperty("title", QString::fromLatin1(statusNames[i][1]));
    status_[static_cast<std::size_t>(i)] = field;
    // Scoreboard, controller and timer on the first row; web, overlay and
    // MQTT, whose words are longest, on the second; the display file's
    // watch across the third.
    if (i < 6) statusGrid->addWidget(field, i / 3, (i % 3) * 2, 1, 2);
    else statusGrid->addWidget(field, 2, 0, 1, 6);
  }

  // Top to bottom: the file rows, the option boxes, the posting boxes, the overlay address, the
  // output tabs (which take the spare height), the event row, the status fields and the bottom
  // row.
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
  // BuildMenus sets the object names searched for next. findChild searches recursively, so it also
  // finds the FLASH submenu nested under Options. Refresh uses both pointers without a null check.
  BuildMenus();
  videoMenu_ = menuBar()->findChild<QMenu*>(QStringLiteral("VideoMenu"));
  flashMenu_ = menuBar()->findChild<QMenu*>(QStringLiteral("FLASHLiveDivingSettings1"));
  // The window's dialogs carry out these commands with the operator's answers.
  main_.Commands.SetWindowRun("Close", [this] { EndRun(); });
  main_.Commands.SetWindowRun("ShowSpy1", [this] {
    // The position and the frame size, decoration included, are stored in the model before the spy
    // window opens.
    main_.Form.bounds = {x(), y(), frameGeometry().width(), frameGeometry().height()};
    ShowSpy1Click(main_);
  });
  main_.Commands.SetWindowRun("VideoScoreboardInterfaceSetup1", [this] {
    RunVideoSetup(main_, *outputTabs_, this);
    // VideoSetupDone runs after the setup dialog returns, whatever the operator answered.
    main_.Video.VideoSetupDone();
  });
  main_.Commands.SetWindowRun("SetSponsors1", [this] {
    // The sponsor dialog gets an IniFile opened on Resolution.ini in the working folder.
    IniFile ini(main_.WorkingFolder() / "Resolution.ini");
    RunSponsorListDialog(main_.Remote.Sponsors, ini, this);
  });
  main_.Commands.SetWindowRun("SerialPortConnection1", [this] {
    // Only a dialog that returns settings changes the scoreboard link; an empty optional leaves it
    // unchanged.
    if (auto settings = RunSerialSetupDialog(main_.ScbLink.Settings(), this)) main_.ScbLink.SetSettings(*settings);
  });
  main_.Commands.SetWindowRun("CompetitorList", [this] {
    ShowCompetitors(main_.Competitors, main_.State.ResMode, this);
    // Known competitors are rebuilt after the competitor dialog closes, whatever was changed
    // there.
    main_.Competitors.RebuildKnownCompetitors();
  });

  // A window of the operator window's own, so it opens in front of it.
  spy_ = new SpyWindow(main_, this);
  // Every changed signal triggers a full Refresh of this window, its tabs and the spy window.
  connect(&main_, &Tavolux::changed, this, &MainWindow::Refresh);

  // A window stored beyond the screen comes back at its edge.
  resize(main_.Form.bounds.width, main_.Form.bounds.height);
  QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1920, 1080);
  int left = main_.Form.bounds.left > screen.width() ? screen.width() - width() : main_.Form.bounds.left;
  int top = main_.Form.bounds.top > screen.height() ? screen.height() - height() : main_.Form.bounds.top;
  move(left, top);
  // formHeight_ starts at 0, so this first Refresh also applies the stored height.
  Refresh();
}

QWidget* MainWindow::Spy() const { return spy_; }

MainWindow::~MainWindow() {
  // Removes the handlers that capture this, so the registry keeps no callback into a destroyed
  // window.
  for (const char* name : kWindowRuns) main_.Commands.SetWindowRun(name, {});
  // spy_ is a child of this window; deleting it removes it from the child list, so the base
  // destructor does not delete it again.
  delete spy_;
}

// A control runs its registry entry by the control's name.
QPushButton* MainWindow::CommandButton(const char* name) {
  // The caption is read once, at creation. Menu actions are re-captioned by RefreshActions and the
  // synchro buttons by Refresh; other buttons keep this text.
  auto* button = new QPushButton(Caption(main_.Commands.CaptionNow(name)));
  button->setObjectName(QString::fromLatin1(name));
  // The lambda keeps the name pointer, so name must outlive the button; every caller passes a
  // string literal.
  connect(button, &QPushButton::clicked, this, [this, name] { main_.Commands.Press(name); });
  return button;
}

QCheckBox* MainWindow::CommandCheck(const char* name) {
  auto* box = new QCheckBox(Caption(main_.Commands.CaptionNow(name)));
  box->setObjectName(QString::fromLatin1(name));
  // toggled also fires for setChecked in Refresh; refreshing_ keeps those calls from reaching the
  // registry as operator input.
  connect(box, &QCheckBox::toggled, this, [this, name](bool on) {
    if (!refreshing_) main_.Commands.SetChecked(name, on);
  });
  return box;
}

// The menu bar: each menu's items by command name. "-" a separator,
// ">Title|Name" opens a submenu and "<" closes it; a menu without a title
// puts its items on the bar itself.
void MainWindow::BuildMenus() {
  // A null title puts the items directly on the menu bar. The name becomes the menu's object name,
  // by which the constructor finds menus.
  struct Menu {
    const char* title;
    const char* name;
    std::vector<const char*> items;
  };
  static const Menu kMenus[] = {
      {"&Sport", "", {"Diving", "Synchro", "Trampoline"}},
      {"&Options", "", {">Display Language|", "English", "French", "Both", "<", "UseCountryMode", "Masters_Mode",
                        "UseFlash", "SynAutoResultsMenu", "-", "CreateStandingstxt1", "RestoreDefaults",
                        "ResetFontSizes", "SynchronizeTime1", "OpenLogFolder", "ShowSpy1", "ImportCompetitorList1", "-",
                        ">FLASH Live Diving Settings|FLASHLiveDivingSettings1", "MessageBoard1", "SetTimeZone1",
                        "ShowLiveAB", "<", ">Edit|Edit1", "HeadingsPage3", "<", "GenerateDefaultResultsPageslocal1"}},
      {"&Remote Control", "", {"Countdown1", "NumberBoard1", "Spectator1", "Commentator1", "Sponsors1",
                               "CommentatorFinals1", "SetSponsors1", "-", "SetLocation1", "ClearLocation1",
                               "SetLocation2", "ClearLocation2"}},
      {"&Video", "VideoMenu", {"VideoScoreboardInterfaceSetup1", "VideoScoreboardMode1",
                               "VideoScoreboardModeFullScreen1", "HideVideoScreen1"}},
      {"&Upload", "Upload1", {">Output File|", "Resultshtml1", "Resultsbhtml1", "Resultschtml1", "<", "Timetable1",
                              "AssignaTimetable", "ImportandUploadStartList", "SetalleventstoNotStarted1",
                              "CompetitorsList1", "-", "UploadSettings1", "-", "HeadingsPage2", "BlankFinalResults1",
                              "DefaultLiveResults1", "FinalResults1", "BuildBlankSite1"}},
      {"&Links", "Links1", {"LiveResultsNewStyle1", "LiveResultsSynchro", "ChatRoomMonitor1", "ChatRoomMessageCenter1",
                            "CleartheChatRoomMessages1", "BuildAllMenu", "RebuildWebPageswithChatRoom1",
                            "RebuildWebPageswithVideo1", "RebuildWebPageswithChatandVideo1"}},
      {"???", "", {"Settings1"}},
      {"Scoreboard", "Scoreboard", {"SerialPortConnection1", "TurnScoreboardOn1", "Help2"}},
      {nullptr, "", {"CompetitorList"}},
      {"&Help", "Help1", {"About1"}},
  };
  // Actions whose commands share a group string go into one QActionGroup, which is exclusive by
  // default, so checking one unchecks the rest.
  std::map<std::string, QActionGroup*> groups;
  for (const Menu& m : kMenus) {
    // open is a stack of menus. open[0] is the top menu, or null for items placed on the bar; ">"
    // pushes a submenu onto it and "<" pops it.
    std::vector<QMenu*> open{m.title ? menuBar()->addMenu(QString::fromLatin1(m.title)) : nullptr};
    if (open[0]) open[0]->setObjectName(QString::fromLatin1(m.name));
    for (const char* item : m.items) {
      const QString text = QString::fromLatin1(item);
      if (text == QLatin1String("-")) open.back()->addSeparator();
      else if (text == QLatin1String("<")) open.pop_back();
      else if (text.startsWith(QLatin1Char('>'))) {
        // The title is the text between ">" and "|", and the object name is what follows "|". For
        // example, ">FLASH Live Diving Settings|FLASHLiveDivingSettings1" gives a submenu titled
        // "FLASH Live Diving Settings" named "FLASHLiveDivingSettings1", while ">Display
        // Language|" gets an empty name.
        open.push_back(open.back()->addMenu(text.mid(1).section(QLatin1Char('|'), 0, 0)));
        open.back()->setObjectName(text.section(QLatin1Char('|'), 1));
      } else {
        // The result of Find is dereferenced, so every item name in kMenus must exist in the
        // registry.
        const Command& c = *main_.Commands.Find(item);
        // With no open menu (the null-title entry), the action goes straight onto the menu bar.
        QAction* action = open.back() ? open.back()->addAction(Caption(c.caption)) : menuBar()->addAction(Caption(c.caption));
        action->setObjectName(text);
        action->setShortcut(QKeySequence(QString::fromStdString(c.shortcut)));
        // An action is checkable when its command is a Check or is checked at build time;
        // RefreshActions sets the checked state only on checkable actions.
        action->setCheckable(c.kind == CommandKind::Check || c.isChecked);
        if (!c.group.empty()) {
          QActionGroup*& group = groups[c.group];
          if (!group) group = new QActionGroup(this);
          group->addAction(action);
        }
        // item points into the static table, so the captured pointer stays valid for the window's
        // lifetime.
        connect(action, &QAction::triggered, this, [this, item] { main_.Commands.Press(item); });
        actions_.push_back(action);
      }
    }
    // Each titled menu refreshes every action just before it opens, so captions and states are
    // current even between changed signals.
    if (open[0]) connect(open[0], &QMenu::aboutToShow, this, &MainWindow::RefreshActions);
  }
}

void MainWindow::BuildJudgesPage() {
  // Page 5 is the Judges tab. Its layout is the QVBoxLayout that OutputTabsWidget::Page creates,
  // which makes the cast hold.
  QWidget* page = outputTabs_->widget(5);
  judgePanel_ = new QWidget;
  auto* grid = new QGridLayout(judgePanel_);
  manualJudges_ = CommandCheck("ManualJudges");
  grid->addWidget(manualJudges_, 0, 0, 1, 4);
  // Eleven judges, four per row, below the Manual Judges box on row 0. For example, n = 9 lands on
  // row 3, with its label in column 2 and its box in column 3.
  for (int n = 0; n < 11; ++n) {
    auto* box = new QComboBox;  // a choice, never free text
    box->setObjectName(QStringLiteral("Judge%1").arg(n + 1));
    judges_[static_cast<std::size_t>(n)] = box;
    grid->addWidget(new QLabel(QStringLiteral("Judge %1").arg(n + 1)), 1 + n / 4, (n % 4) * 2);
    grid->addWidget(box, 1 + n / 4, (n % 4) * 2 + 1);
    // currentTextChanged also fires during Refresh's clear, addItems and setCurrentText; the guard
    // keeps that rebuilding from writing the model.
    connect(box, &QComboBox::currentTextChanged, this, [this, n](const QString& text) {
      if (!refreshing_) main_.Form.Judge[static_cast<std::size_t>(n)].text = B(text);
    });
  }
  // Inserted at index 0, so the judges sit above the video scoreboard group that the tabs widget
  // placed on this page.
  static_cast<QBoxLayout*>(page->layout())->insertWidget(0, judgePanel_);
}

void MainWindow::BuildBoardPages() {
  // Page 7 is the scoreboard tab, which the tabs widget leaves empty for these controls.
  QWidget* page = outputTabs_->widget(7);
  auto* box = new QVBoxLayout;
  pageTabs_ = new QTabBar;
  pageTabs_->setObjectName(QStringLiteral("SynchroTabs"));
  pageTabs_->setExpanding(false);
  // Eight blank tabs are made. Refresh shows as many as SynchroTabs.captions has and names them,
  // so at most eight board pages can appear.
  for (int i = 0; i < 8; ++i) pageTabs_->addTab(QString());
  // currentChanged also fires for Refresh's setCurrentIndex; the guard keeps it from reaching the
  // registry.
  connect(pageTabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (!refreshing_) main_.Commands.SetValue("SynchroTabs", std::to_string(index));
  });
  nextPage_ = CommandButton("NextPageButton");
  freeze_ = CommandCheck("FreezeScb");
  showOfficial_ = CommandCheck("ShowOfficial");
  showChamp_ = CommandCheck("ShowChamp");
  autoSwitch_ = CommandCheck("AutoSwitchTramp");
  champLabel_ = new QComboBox;
  champLabel_->setObjectName(QStringLiteral("ChampLabel"));
  champLabel_->setToolTip(QStringLiteral("Carry Over Title"));
  for (const std::string& title : main_.Form.ChampLabel.captions) champLabel_->addItem(U(title));
  connect(champLabel_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index -1 occurs when the combo has no current item, and is not sent.
    if (!refreshing_ && index >= 0) main_.Commands.SetValue("ChampLabel", std::to_string(index));
  });
  presentation_ = CommandButton("TeamPresentation");
  // The synchro page buttons: routine clock, required elements, custom standings.
  auto synchroButton = [this](const Button& model, const char* name) {
    QPushButton* button = CommandButton(name);
    synchroButtons_.push_back({button, &model});
    return button;
  };
  auto* startStop = synchroButton(main_.Form.SynStartStop, "SynStartStop");
  auto* reset = synchroButton(main_.Form.SynReset, "SynReset");
  auto* required = synchroButton(main_.Form.ShowRequired, "ShowRequired");
  auto* build = synchroButton(main_.Form.BuildStandings, "BuildStandings");
  auto* show = synchroButton(main_.Form.ShowStandings, "ShowStandings");
  auto* clear = CommandButton("ClearScb");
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
  // The board controls go above anything else on the scoreboard page.
  static_cast<QBoxLayout*>(page->layout())->insertLayout(0, box);
}

void MainWindow::Refresh() {
  // refreshing_ stays set until the very end. The checks and combo boxes set in between fire
  // signals that their handlers must ignore, so the method has no early return.
  refreshing_ = true;
  for (int slot = 1; slot <= 3; ++slot) {
    const Edit& e = main_.Form.DisplayFileSlot(slot);
    QString text = U(e.text);
    // Setting identical text would move the edit's cursor, so it is only set when it differs.
    if (SlotEdit(slot)->text() != text) SlotEdit(slot)->setText(text);
    SlotEdit(slot)->setToolTip(U(e.hint));
    form_->setRowVisible(slot - 1, e.visible);
  }
  if (meetManager_->text() != U(main_.Form.QVNRKTFile.text)) meetManager_->setText(U(main_.Form.QVNRKTFile.text));
  form_->setRowVisible(3, main_.Form.QVNRKTFile.visible);
  // Row 0's label is found through its field, the row's QHBoxLayout, and follows the model's
  // DisplayFileLabel.
  if (auto* label = qobject_cast<QLabel*>(form_->labelForField(form_->itemAt(0, QFormLayout::FieldRole)->layout())))
    label->setText(U(main_.Form.DisplayFileLabel.text));
  label1_->setText(U(main_.Form.Label1.text));
  QPalette pal = label1_->palette();
  Color c = main_.Form.Label1.color;
  // The model's clBtnFace value maps to this window's button colour; any other Color is split into
  // red, green and blue.
  pal.setColor(QPalette::Window, c == clBtnFace ? palette().color(QPalette::Button)
                                                : QColor(colorRed(c), colorGreen(c), colorBlue(c)));
  label1_->setPalette(pal);
  tempFileLabel_->setText(QStringLiteral("Live data from event file temp000") + U(main_.Form.TempFileLabel.text));
  // The temp-file line shows only when the model marks it visible and its text is non-empty.
  tempFileLabel_->setVisible(main_.Form.TempFileLabel.visible && !main_.Form.TempFileLabel.text.empty());
  close_->setEnabled(main_.Form.BtnClose.enabled);
  eventChoice_->setText(U(main_.Form.EventChoice.text));
  eventChoice_->setToolTip(U(main_.Form.EventChoice.hint));
  eventStatus_->setCurrentIndex(main_.Form.EventStatus.index);
  overlayAddress_->setText(QStringLiteral("Live overlay: ") + U(main_.Form.OverlayAddress.text));
  overlayAddress_->setVisible(main_.Form.OverlayAddress.visible);
  copyOverlay_->setVisible(main_.Form.CopyOverlayAddress.visible);

  // Sets a box's checked, visible and enabled states together. The toggled signal this raises is
  // ignored because refreshing_ is set.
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
    // The text is HTML-escaped, so it shows literally. For example, title "Web" with text "a<b"
    // renders as a bold "Web:" followed by "a<b".
    const QString text = QStringLiteral("<b>%1:</b> %2").arg(field->property("title").toString(), U(model.text).toHtmlEscaped());
    if (field->text() != text) field->setText(text);
    field->setToolTip(U(model.text));
    QPalette fieldPalette = field->palette();
    // The background comes from the model's colour; the text is always black.
    fieldPalette.setColor(QPalette::Window, QColor(colorRed(model.color), colorGreen(model.color), colorBlue(model.color)));
    fieldPalette.setColor(QPalette::WindowText, Qt::black);
    field->setPalette(fieldPalette);
  }
  // The upload counter names itself in the operator window's caption once
  // posting has run. Not in the application's display name: the toolkit
  // appends that to the title of every window.
  const QString caption = main_.Web.WindowCaption.empty() ? QStringLiteral("Tavolux") : U(main_.Web.WindowCaption);
  if (windowTitle() != caption) setWindowTitle(caption);
  sync(freeze_, main_.Form.FreezeScb);
  sync(showOfficial_, main_.Form.ShowOfficial);
  sync(autoSwitch_, main_.Form.AutoSwitchTramp);
  const SportLayout sport = main_.Sport().Layout();
  // Not passed through sync: showChamp_'s visibility comes from the sport's layout, and its
  // enabled state is not touched.
  showChamp_->setChecked(main_.Form.ShowChamp.checked);
  showChamp_->setVisible(sport.champBox);
  champLabel_->setVisible(main_.Form.ChampLabel.visible);
  if (champLabel_->currentIndex() != main_.Form.ChampLabel.index) champLabel_->setCurrentIndex(main_.Form.ChampLabel.index);
  presentation_->setVisible(main_.Form.TeamPresentation.visible && sport.teamPresentation);
  for (auto [button, model] : synchroButtons_) {
    button->setText(Caption(model->caption));
    // Synchro buttons show only for sports with board page buttons, when their model is visible,
    // and off board page 0.
    button->setVisible(sport.boardPageButtons && model->visible && main_.Form.SynchroTabs.index != 0);
  }
  sync(manualJudges_, main_.Form.ManualJudges);
  judgePanel_->setVisible(main_.Form.JudgePanel.visible);
  for (std::size_t n = 0; n < judges_.size(); ++n) {
    QComboBox* box = judges_[n];
    // The list is JudgeItemZero(n) followed by each country line head.
    QStringList items{U(JudgeItemZero(n))};
    for (const std::string& head : main_.Countries.LineHeads) items << U(head);
    // Without a country file the stored code stays a choice of its own.
    QString current = U(main_.Form.Judge[n].text);
    if (!items.contains(current)) items << current;
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    // The combo is rebuilt only when its list differs, because clearing it resets the current
    // text.
    if (shown != items) {
      box->clear();
      box->addItems(items);
    }
    box->setCurrentText(current);
    box->setEnabled(main_.Form.Judge[n].enabled);
  }
  const TabControl& pages = main_.Form.SynchroTabs;
  for (int i = 0; i < pageTabs_->count(); ++i) {
    // Only the first captions.size() tabs show. For example, with 3 captions, tabs 0 to 2 show and
    // 3 to 7 are hidden with their old text.
    bool shown = static_cast<std::size_t>(i) < pages.captions.size();
    pageTabs_->setTabVisible(i, shown);
    if (shown) pageTabs_->setTabText(i, U(pages.captions[static_cast<std::size_t>(i)]));
  }
  if (pageTabs_->currentIndex() != pages.index) pageTabs_->setCurrentIndex(pages.index);
  nextPage_->setVisible(main_.Form.NextPageButton.visible);
  pagePanel_->setVisible(pages.index != 0);

  RefreshActions();
  // Whole menus are shown or hidden through their menu-bar action.
  videoMenu_->menuAction()->setVisible(main_.State.VideoScreenAvailable);
  flashMenu_->menuAction()->setVisible(main_.Form.Site.ShowLiveAB.visible);
  // The flash option sets the window's height; the operator's own resizing stays otherwise.
  if (formHeight_ != main_.Form.bounds.height) {
    formHeight_ = main_.Form.bounds.height;
    resize(width(), formHeight_);
  }
  // The child refreshes run while refreshing_ is still set.
  outputTabs_->Refresh();
  spy_->Refresh();
  refreshing_ = false;
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow()) {
      // Activation and deactivation are reported to the application; on activation the focus goes
      // to Close if it can be pressed.
      main_.FormActivate();
      if (close_->isEnabled()) close_->setFocus();
    } else {
      main_.FormDeactivate();
    }
  }
  // The base handler always runs, for every change type.
  QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The application closes its windows as it quits: the run's end is decided.
  if (ending_) {
    event->accept();
    return;
  }
  // As "Close" by name: refused while web posting runs, else the run ends.
  main_.Commands.Press("Close");
  if (ending_) event->accept();
  else event->ignore();
}

void MainWindow::RefreshActions() {
  for (QAction* action : actions_) {
    // The action's object name is its command name, set in BuildMenus.
    const std::string name = action->objectName().toStdString();
    action->setText(Caption(main_.Commands.CaptionNow(name)));
    action->setVisible(main_.Commands.Visible(name));
    action->setEnabled(main_.Commands.Enabled(name));
    if (action->isCheckable()) action->setChecked(main_.Commands.Checked(name));
  }
}

void MainWindow::EndRun() {
  // ending_ is set first, so the closeEvent caused by quit is accepted without going back to the
  // registry. The position is stored before beforeClose runs, so that hook sees it.
  ending_ = true;
  main_.Form.bounds.left = x();
  main_.Form.bounds.top = y();
  if (beforeClose) beforeClose();
  // quit only ends the event loop; the shutdown follows after this returns.
  QApplication::quit();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Any key that types a character rebuilds the board; letters may also choose its page.
  QString text = event->text();
  // Only a single printable character goes to OperatorKey; Esc, arrows and other keys go to the
  // base class. toLatin1 gives 0 for a character outside Latin-1.
  if (text.size() == 1 && text[0].isPrint()) {
    char key = static_cast<char>(text[0].toLatin1());
    main_.Guarded("FormKeyPress", [&] { OperatorKey(main_, key); });
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    // A double click on one of the three slot edits runs that slot's handler. The event is not
    // consumed, so the edit still receives it.
    for (int slot = 1; slot <= 3; ++slot)
      if (watched == SlotEdit(slot))
        main_.Guarded("DisplayFileDblClick", [this, slot] { main_.DisplayFileDblClick(slot); });
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted; without this, dropEvent is never called.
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
