// The operator window draws its form and turns input into handler calls.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "tests/support/app_test_util.h"
#include "tests/support/diving_fixture.h"
#include "tests/support/free_port.h"
#include "tests/support/ftp_server.h"
#include "core/text_ops.h"
#include "overlay/overlay_server.h"
#include "platform/text_file.h"
#include "displays/window_layout.h"
#include "app/live_overlay.h"
#include "app/sport_modes.h"
#include "app/startup.h"
#include "app/operator_commands.h"
#include "app/tavolux.h"
#include "app/command_line.h"
#include "app/commands.h"
#include "app/screen_dump.h"
#include "app/ui/main_window.h"
#include "data/ui/event_select_window.h"
#include "data/ui/sponsor_list_window.h"
#include "platform/ini_file.h"
#include "web/upload_settings.h"
#include "app/ui/spy_window.h"
#include "app/ui/widget_ui.h"

class MainWindowTest : public WorkingFolderTest {
 protected:
  // A results site on a loopback FTP server, and Upload.ini pointing at it.
  bool ServeSite(FtpServerProcess& ftp) {
    FtpServerProcess::Options options;
    options.root = dir_ / "server";
    std::filesystem::create_directories(options.root / "diving" / "Generic");
    if (!ftp.start(options)) return false;
    Write("Upload.ini", "[Upload]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(ftp.port()) +
                            "\r\nUser=judge\r\nPassword=pool-side\r\n");
    return true;
  }
};

TEST_F(MainWindowTest, DrawsTheFormAndForwardsInput) {
  OperatorUi ui;
  Tavolux main(dir_, ui);
  MainWindow window(main);
  window.show();

  QList<QLineEdit*> edits = {window.findChild<QLineEdit*>("DisplayFile"), window.findChild<QLineEdit*>("DisplayFile2")};
  ASSERT_NE(edits[0], nullptr);
  ASSERT_NE(edits[1], nullptr);
  EXPECT_FALSE(edits[1]->isVisibleTo(&window));  // slots 2 and 3 only in trampoline
  main.State.ResMode = SportMode::Trampoline;
  main.Form.DisplayFile2.visible = true;
  main.Form.DisplayFile.text = "caf\xe9.txt";
  emit main.changed();
  EXPECT_TRUE(edits[1]->isVisibleTo(&window));
  EXPECT_EQ(edits[0]->text(), QString::fromUtf8("café.txt"));

  // Typing a path runs the change handler: a missing file is reported in the standings lines.
  edits[0]->setFocus();
  edits[0]->textEdited("missing.txt");
  EXPECT_EQ(main.Form.DisplayFile.text, "missing.txt");
  EXPECT_EQ(main.Form.MainMemo.lines, (std::vector<std::string>{"missing.txt", "does not exist"}));

  main.Form.Label1.text = "Last Created: 22:41:07";
  main.Form.Label1.color = clLime;
  emit main.changed();
  auto labels = window.findChildren<QLabel*>();
  bool found = false;
  for (QLabel* l : labels)
    if (l->text() == "Last Created: 22:41:07") {
      found = true;
      EXPECT_EQ(l->palette().color(QPalette::Window), QColor(0, 255, 0));
    }
  EXPECT_TRUE(found);

  // "Show Spy" opens the log beside the operator window on its "Upload Log" tab.
  main.SpyForm.AddExtended("12:00:00 line");
  main.SpyForm.AddUploadStatus("Connection established");
  QAction* showSpy = nullptr;
  for (QAction* menu : window.menuBar()->actions())
    if (menu->menu())
      for (QAction* a : menu->menu()->actions())
      if (a->text() == "Show Spy") showSpy = a;
  ASSERT_NE(showSpy, nullptr);
  EXPECT_EQ(showSpy->shortcut(), QKeySequence(Qt::Key_F12));
  showSpy->trigger();
  EXPECT_TRUE(main.SpyForm.visible);
  EXPECT_TRUE(main.SpyForm.MemoExtended.lines.empty());
  SpyWindow* spy = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* s = qobject_cast<SpyWindow*>(w)) spy = s;
  ASSERT_NE(spy, nullptr);
  EXPECT_TRUE(spy->isVisible());
  auto* upload = spy->findChild<QPlainTextEdit*>("memo1");
  ASSERT_NE(upload, nullptr);
  EXPECT_TRUE(upload->toPlainText().endsWith("Connection established"));
  main.SpyForm.AddUploadStatus("Transfer complete");
  emit main.changed();
  EXPECT_EQ(upload->blockCount(), 2) << upload->toPlainText().toStdString();

  // F12 while it is open brings it back beside the operator window.
  spy->move(5, 5);
  showSpy->trigger();
  EXPECT_EQ(spy->pos(), QPoint(main.SpyForm.bounds.left, main.SpyForm.bounds.top));
  EXPECT_NE(spy->pos(), QPoint(5, 5));

  spy->close();  // by its frame: stays closed at the next refresh
  EXPECT_FALSE(main.SpyForm.visible);
  emit main.changed();
  EXPECT_FALSE(spy->isVisible());

  if (const char* shot = std::getenv("TAVOLUX_SCREENSHOT")) window.grab().save(shot);
}

// The counter is in the operator window's caption only: the toolkit appends the
// application's display name to the title of every window, so it stays unset.
TEST_F(MainWindowTest, TheUploadCounterIsInTheOperatorCaptionOnly) {
  OperatorUi ui;
  Tavolux main(dir_, ui);
  MainWindow window(main);
  window.show();
  const QString before = QGuiApplication::applicationDisplayName();
  for (int n : {11, 12}) {
    main.Web.AppTitle = std::to_string(n) + " uploads";
    main.Web.WindowCaption = "T X - " + std::to_string(n) + " uploads";
    emit main.changed();
  }
  EXPECT_EQ(window.windowTitle(), "T X - 12 uploads");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), before);
  EXPECT_FALSE(QGuiApplication::applicationDisplayName().contains("uploads"));
}

// A dump taken while a dialog is open (over the control channel) says so.
TEST_F(MainWindowTest, TheDumpSaysWhichDialogIsOpen) {
  OperatorUi ui;
  Tavolux main(dir_, ui);
  const char* forms[] = {"TEventSelect", "TEventSelectTramp", "TSponsorList"};
  std::function<void()> open[] = {
      [&] { ExecEventSelect(main.Events.EventSelect, nullptr); },
      [&] { ExecEventSelect(main.Events.EventSelectTramp, nullptr); },
      [&] {
        IniFile ini(dir_ / "Resolution.ini");
        RunSponsorListDialog(main.Remote.Sponsors, ini, nullptr);
      },
  };
  for (int i = 0; i < 3; ++i) {
    QJsonObject during;
    QTimer::singleShot(0, [&] {
      during = QJsonDocument::fromJson(DumpScreens(main)).object();
      if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    open[i]();
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(during[forms[j]].toObject()["visible"].toBool(), i == j) << forms[i] << " open: " << forms[j];
    const QJsonObject after = QJsonDocument::fromJson(DumpScreens(main)).object();
    EXPECT_FALSE(after[forms[i]].toObject()["visible"].toBool()) << forms[i] << " closed";
  }
}

// Help > About, last on the menu bar: the version, the licence and where the README is.
TEST_F(MainWindowTest, HelpAboutGivesTheVersionTheLicenceAndTheReadme) {
  WidgetUi ui;
  Tavolux main(dir_, ui);
  MainWindow window(main);
  ui.SetWindow(&window);
  window.show();
  auto* help = window.findChild<QMenu*>("Help1");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(window.menuBar()->actions().back(), help->menuAction());
  ASSERT_EQ(help->actions().size(), 1);
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    shown = box->text();
    if (const char* out = std::getenv("TAVOLUX_SCREENSHOTS")) box->grab().save(QString(out) + "/about.png");
    box->accept();
  });
  help->actions()[0]->trigger();
  // A message box does not hold the program: look for it among the open windows.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(top);
    if (!box || !box->isVisible() || !shown.isEmpty()) continue;
    shown = box->text();
    if (const char* out = std::getenv("TAVOLUX_SCREENSHOTS")) box->grab().save(QString(out) + "/about.png");
    box->close();
  }
  std::string version = kVersion;
  version.pop_back();  // its line end
  EXPECT_TRUE(shown.startsWith(QString::fromStdString(version))) << shown.toStdString();
  EXPECT_TRUE(shown.contains("Licence:")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("README.md")) << shown.toStdString();
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  EXPECT_EQ(Click(main, "About1"), "") << "reachable by name too";
}

// The protocol is chosen from a drop-down, never typed.
TEST(WidgetUiTest, UploadSettingsOfferTheProtocolsInADropDown) {
  QWidget window;
  WidgetUi ui;
  ui.SetWindow(&window);
  UploadSettings settings;
  settings.Protocol = "FTPS";
  std::vector<OperatorUi::Field> fields = UploadSettingsFields(settings);
  QStringList offered;
  QString shown;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto boxes = dialog->findChildren<QComboBox*>();
    ASSERT_EQ(boxes.size(), 1);
    for (int i = 0; i < boxes[0]->count(); ++i) offered << boxes[0]->itemText(i);
    shown = boxes[0]->currentText();
    boxes[0]->setCurrentText("SFTP");
    dialog->resize(dialog->sizeHint());
    if (const char* out = std::getenv("TAVOLUX_SCREENSHOTS")) dialog->grab().save(QString(out) + "/upload_settings.png");
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(ui.EditFields("Upload Settings", fields));
  EXPECT_EQ(offered, (QStringList{"FTP", "FTPS", "SFTP"}));
  EXPECT_EQ(shown, "FTPS");
  UploadSettings read;
  std::string error;
  ASSERT_TRUE(ReadUploadSettingsFields(fields, read, &error)) << error;
  EXPECT_EQ(read.Protocol, "SFTP");
}

TEST(WidgetUiTest, MessagesBeforeTheWindowWaitForIt) {
  WidgetUi ui;
  EXPECT_TRUE(ui.ShowMessage("Unable to open the scoreboard port\rno such file"));
  const auto boxes = [] {
    QStringList texts;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) texts << box->text();
    return texts;
  };
  EXPECT_TRUE(boxes().isEmpty());
  QWidget window;
  window.show();
  ui.SetWindow(&window);
  EXPECT_EQ(boxes(), QStringList{"Unable to open the scoreboard port\nno such file"});
  // Shown without waiting for an answer; a repeat counts in the open box.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ui.ReportError("Could not write Output/Standings.txt");
  ui.ReportError("Could not write Output/Standings.txt");
  EXPECT_EQ(boxes().size(), 2);
  EXPECT_TRUE(boxes().contains("Could not write Output/Standings.txt\n\n(2 times)")) << boxes().join("|").toStdString();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w)) box->accept();
}

// With nothing set to show folders the launcher would start and fail unseen:
// the operator is told where the log folder is instead.
TEST_F(MainWindowTest, OpenLogFolderSaysWhereItIsWithoutAFileManager) {
  std::vector<std::pair<const char*, std::string>> saved;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                           "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"}) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value ? value : "");
    ::unsetenv(name);
  }
  const std::filesystem::path empty = dir_ / "no-desktop";
  std::filesystem::create_directories(empty);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
    ::setenv(name, empty.c_str(), 1);
  struct Told : WidgetUi {
    bool ShowMessage(const std::string& text) override {
      messages.push_back(text);
      return true;
    }
    std::vector<std::string> messages;
  } ui;
  Tavolux main(dir_, ui);
  OpenLogFolderClick(main);
  for (const auto& [name, value] : saved) {
    if (value.empty()) ::unsetenv(name);
    else ::setenv(name, value.c_str(), 1);
  }
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].rfind("The log files are in " + (dir_ / "Log").string(), 0), 0u) << ui.messages[0];
}

TEST_F(MainWindowTest, MastersModeFollowsTheStoredValueAndHidesWithFlash) {
  Write("Resolution.ini", "[Settings]\r\nMasters=1\r\n");
  OperatorUi ui;
  Tavolux main(dir_, ui);
  StartUp(main);
  MainWindow window(main);
  QAction* masters = window.findChild<QAction*>("Masters_Mode");
  ASSERT_NE(masters, nullptr);
  EXPECT_TRUE(masters->isChecked());
  EXPECT_TRUE(masters->isVisible());
  masters->trigger();
  EXPECT_FALSE(main.Form.MastersMode.checked);
  masters->trigger();
  EXPECT_TRUE(main.Form.MastersMode.checked);
  main.Form.UseFlash.checked = true;
  ApplyFlashOption(main);
  emit main.changed();
  EXPECT_FALSE(masters->isVisible());
}

TEST_F(MainWindowTest, TheSetupPageShowsTheBoardSetupInPlaceOfThePageButtons) {
  OperatorUi ui;
  Tavolux main(dir_, ui);
  StartUp(main);
  MainWindow window(main);
  window.show();
  main.Form.OutputControl.index = ScoreboardTab;
  auto* pages = window.findChild<QWidget*>("PagePanel");
  auto* setup = window.findChild<QWidget*>("NumLeft");  // a spin of the board's setup
  ASSERT_NE(pages, nullptr);
  ASSERT_NE(setup, nullptr);
  for (int page : {0, 2}) {
    main.Form.SynchroTabs.index = page;
    emit main.changed();
    EXPECT_EQ(pages->isVisible(), page != 0) << page;
    EXPECT_EQ(setup->isVisible(), page == 0) << page;
  }
}

TEST_F(MainWindowTest, AnyCharacterKeyRebuildsTheBoardOnTheScoreboardTab) {
  OperatorUi ui;
  Tavolux main(dir_, ui);
  MainWindow window(main);
  main.Form.MainMemo.lines = SampleFinal().lines;
  main.Form.OutputControl.index = ScoreboardTab;
  main.Form.SynchroTabs.index = 1;
  main.Displays.NumberBoard.SetLine(1, "");
  QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
  QApplication::sendEvent(&window, &five);
  EXPECT_EQ(main.Form.SynchroTabs.index, 1);  // a digit chooses no page
  EXPECT_EQ(Trim(main.Displays.NumberBoard.Line(1)), "START LIST");
}

// A meet with web results from the window alone: posting on, paused,
// resumed, off, and the window closes.
TEST_F(MainWindowTest, PostingIsRunFromTheWindowFromSwitchOnToClose) {
  FtpServerProcess ftp;
  ASSERT_TRUE(ServeSite(ftp));
  const std::filesystem::path server = dir_ / "server";
  Write("Results.html", "<html>live</html>");
  OperatorUi ui;
  Tavolux main(dir_, ui);
  StartUp(main);
  MainWindow window(main);
  window.show();
  auto* posting = window.findChild<QCheckBox*>("WebPosting");
  auto* pause = window.findChild<QCheckBox*>("Standby");
  auto* web = window.findChild<QLabel*>("WebStatus");
  ASSERT_TRUE(posting && pause && web);
  QPushButton* close = nullptr;
  for (QPushButton* b : window.findChildren<QPushButton*>())
    if (b->text() == "Close") close = b;
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(posting->isVisible() && posting->isEnabled() && !posting->isChecked());
  EXPECT_TRUE(pause->isVisible() && pause->isChecked() && !pause->isEnabled());
  EXPECT_TRUE(web->text().endsWith("off"));

  posting->click();
  ASSERT_TRUE(main.Upload->Connected());
  EXPECT_TRUE(pause->isEnabled() && pause->isChecked());
  EXPECT_FALSE(close->isEnabled());
  // Close by name is refused as the window's Close is: the run goes on.
  bool ended = false;
  window.beforeClose = [&ended] { ended = true; };
  EXPECT_EQ(Click(main, "Close"), "Disable web results posting before closing");
  EXPECT_FALSE(ended);
  EXPECT_FALSE(window.close());
  EXPECT_FALSE(ended);
  EXPECT_TRUE(web->text().endsWith("connected, paused")) << web->text().toStdString();

  pause->click();  // the event runs: the live page goes up
  EXPECT_FALSE(main.Form.Standby.checked);
  const auto waitFor = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
  };
  ASSERT_TRUE(waitFor([&] { return window.windowTitle() == "T X - 1 uploads"; }));
  EXPECT_TRUE(std::filesystem::exists(server / "diving" / "Generic" / "Results.html"));
  EXPECT_EQ(window.windowTitle(), "T X - 1 uploads");
  EXPECT_TRUE(web->text().endsWith("publishing, 1 uploads")) << web->text().toStdString();

  pause->click();
  posting->click();
  // Close works at once; the link closes behind it.
  EXPECT_TRUE(close->isEnabled());
  ASSERT_TRUE(waitFor([&] { return !main.Upload->Connected(); }));
  EXPECT_TRUE(web->text().endsWith("off")) << web->text().toStdString();
  // Now Close by name runs the end of the run, as the window's Close does.
  EXPECT_EQ(Click(main, "Close"), "");
  EXPECT_TRUE(ended);
  EXPECT_TRUE(window.close());
}

// A stop from the system ends the run with posting on: the close that follows
// is not refused, and the day's log ends with how the run ended.
TEST_F(MainWindowTest, AStopWithPostingOnEndsTheRunAndTheLogSaysSo) {
  FtpServerProcess ftp;
  ASSERT_TRUE(ServeSite(ftp));
  const std::filesystem::path server = dir_ / "server";
  OperatorUi ui;
  Tavolux main(dir_, ui);
  StartUp(main);
  MainWindow window(main);
  window.show();
  window.findChild<QCheckBox*>("WebPosting")->click();
  ASSERT_TRUE(main.Upload->Connected());
  window.EndRun();
  EXPECT_TRUE(window.close());
  ShutDown(main);
  const std::string log = Read(main.DayLogFile.FileFor(DayLog::Clock::now()));
  EXPECT_EQ(log.find("Disable web results posting"), std::string::npos) << log;
  EXPECT_NE(log.rfind("status: the run ended; settings saved\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.size() - log.rfind("status: the run ended; settings saved\r\n"),
            std::string("status: the run ended; settings saved\r\n").size())
      << log;
}

// The window keeps its designed width, whatever the overlay's address.
TEST_F(MainWindowTest, TheWindowKeepsItsDesignedWidth) {
  OperatorUi ui;
  Tavolux main(dir_, ui);
  StartUp(main);
  main.Form.OverlayAddress.text = "http://192.168.100.200:65000/lower-third?theme=dark&size=large";
  main.Form.OverlayAddress.visible = main.Form.CopyOverlayAddress.visible = true;
  MainWindow window(main);
  window.show();
  EXPECT_LE(window.minimumSizeHint().width(), main.Form.bounds.width);
  EXPECT_LE(window.width(), main.Form.bounds.width);
  // The browse buttons show their whole caption.
  for (QPushButton* b : window.findChildren<QPushButton*>()) {
    if (b->text() == "..." || b->text() == "..") {
      EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->objectName().toStdString();
    }
  }
}

TEST_F(MainWindowTest, TheStatusDropDownShowsEachLetterWithItsMeaning) {
  OperatorUi ui;
  Tavolux main(dir_, ui);
  MainWindow window(main);
  auto* status = window.findChild<QComboBox*>("EventStatus");
  ASSERT_NE(status, nullptr);
  const QStringList shown = {"u  Unavailable", "w  Waiting to Start", "p  In Progress", "f  Finished",
                             "b  In Progress (B)"};
  ASSERT_EQ(status->count(), shown.size());
  for (int i = 0; i < status->count(); ++i) {
    EXPECT_EQ(status->itemText(i), shown[i]);
    EXPECT_EQ(status->itemData(i).toString(), QString::fromStdString(main.Form.EventStatus.captions[i]));
  }
  main.Form.EventStatus.index = 3;
  emit main.changed();
  EXPECT_EQ(status->currentText(), "f  Finished");
}

// The meet manager's location is the operator's to set, in Flash mode.
TEST_F(MainWindowTest, TheMeetManagerLocationIsEditedOnTheWindowWithFlash) {
  OperatorUi ui;
  Tavolux main(dir_, ui);
  StartUp(main);
  MainWindow window(main);
  window.show();
  auto* edit = window.findChild<QLineEdit*>("QVNRKTFile");
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->isVisible());
  SportSwitch(main, SportMode::Trampoline);
  main.Form.UseFlash.checked = true;
  ApplyFlashOption(main);
  emit main.changed();
  EXPECT_TRUE(edit->isVisible());
  edit->textEdited("/opt/meet/QVNTarnvale");
  EXPECT_EQ(main.Form.QVNRKTFile.text, "/opt/meet/QVNTarnvale");
}

// An error box raised from inside a processing run (the live page cannot be
// written) stays open while the next rewrite reaches the overlay and the
// Output copy: nobody has to answer it for the hall to see the results.
TEST_F(MainWindowTest, AnOpenErrorBoxNeverHoldsTheOutputs) {
  WidgetUi ui;
  Tavolux main(dir_, ui);
  StartUp(main);
  MainWindow window(main);
  window.show();
  ui.SetWindow(&window);
  main.Feeds.StartOverlay(FreeLoopbackPort());
  ASSERT_TRUE(main.Feeds.Overlay && main.Feeds.Overlay->Listening());
  if (!main.Form.CreateStandingstxt1.checked) CreateStandingstxt1Click(main);
  std::filesystem::create_directories(dir_ / "Results.html");  // the live page cannot be written
  const std::filesystem::path file = dir_ / "Standing.txt";
  ASSERT_TRUE(textfile::writeLines(file, SampleFinal().lines));
  main.Form.DisplayFile.text = file.string();
  main.Poll.ResultsTimer.start();
  // The operator answers after a long while, as at a busy pool deck.
  QTimer::singleShot(25000, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w)) box->done(0);
  });
  const auto errorBox = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text().contains("Results.html"))
        return true;
    return false;
  };
  const auto waitFor = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
  };
  ASSERT_TRUE(waitFor(errorBox));

  StandingsBuilder next = SampleFinal();
  next.Competitor(" ", "Zed NEWNAME", "CHINA", " 199.15", " 5", " 5", "13");
  ASSERT_TRUE(textfile::writeLines(file, next.lines));
  ASSERT_TRUE(waitFor([&] {
    return Read(dir_ / "Output" / "Standings.txt").find("NEWNAME") != std::string::npos &&
           main.Feeds.Overlay->Document().contains("NEWNAME");
  }));
  EXPECT_TRUE(errorBox());  // still waiting for its answer
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w)) box->done(0);
}
