// The site maintenance commands against a real FTP server on loopback.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/site_commands.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "platform/ini_file.h"
#include "tests/support/app_test_util.h"
#include "tests/support/ftp_server.h"
#include "tests/support/timetable_fixture.h"

namespace fs = std::filesystem;

namespace {

// The operator: answers boxes and dialogs as the test says.
struct ScriptedUi : OperatorUi {
  // messages collects the text of each ShowMessage call, and opened collects each address a link
  // command asks to open.
  std::vector<std::string> messages, opened;
  bool answerText = true;
  std::string typed;  // what the operator types before answering
  std::string chosenFile;
  std::function<void(THeaderForm&)> editHeadings;
  bool ShowMessage(const std::string& text) override {
    messages.push_back(text);
    return true;
  }
  // Puts typed into the answer and returns answerText, so setting answerText to false plays a
  // cancel with text already typed.
  bool AskText(const std::string&, const std::string&, std::string& text, const std::string&) override {
    text = typed;
    return answerText;
  }
  // An empty chosenFile plays a cancelled file dialog.
  bool ChooseFile(const std::string&, const std::string&, std::string& path) override {
    if (chosenFile.empty()) return false;
    path = chosenFile;
    return true;
  }
  // Lets a test check and change the heading fields before the form is accepted; without
  // editHeadings the form is accepted unchanged.
  bool ShowHeaderForm(THeaderForm& form) override {
    if (editHeadings) editHeadings(form);
    return true;
  }
  bool OpenAddress(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

class SiteCommandsTest : public WorkingFolderTest {
 protected:
  // Creates xml and live folders for each sport under the served root, starts the FTP server on
  // that root, and writes Upload.ini with the server's loopback port, so each Start connects to
  // this server.
  void SetUp() override {
    WorkingFolderTest::SetUp();
    server_ = dir_ / "server";
    for (const char* sport : {"diving", "synchro", "trampoline"}) {
      fs::create_directories(server_ / sport / "Generic" / "xml");
      fs::create_directories(server_ / sport / "Generic" / "live");
    }
    FtpServerProcess::Options options;
    options.root = server_;
    ASSERT_TRUE(ftp_.start(options));
    Write("Upload.ini", "[Upload]\r\nHost=127.0.0.1\r\nPort=" + std::to_string(ftp_.port()) +
                            "\r\nUser=judge\r\nPassword=pool-side\r\nWebHost=results.example.org\r\n");
  }
  // The program as the settings file says, posting when asked.
  Tavolux& Start(const std::string& resolution, bool posting = true) {
    // Each call writes the settings file and replaces app_, destroying the previous instance.
    Write("Resolution.ini", resolution);
    app_ = std::make_unique<Tavolux>(dir_, ui_);
    StartUp(*app_);
    // Posting ticks the web-posting box and runs its click handler, which must leave the uploader
    // connected. The last message shown explains a failed connection.
    if (posting) {
      app_->Form.WebPosting.checked = true;
      app_->Upload->WebPostingClick();
      EXPECT_TRUE(app_->Upload->Connected()) << (ui_.messages.empty() ? "" : ui_.messages.back());
    }
    return *app_;
  }
  // Until every upload the commands asked for has its outcome.
  void Sent() {
    // Uploads finish through queued events, so the event loop runs in waits of up to 10 ms for at
    // most 20 s. If the uploader is still busy at the deadline, the test fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!app_->Upload->Idle() && std::chrono::steady_clock::now() < deadline)
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    ASSERT_TRUE(app_->Upload->Idle());
  }
  // True when any memo line contains text as a substring.
  bool Logged(const Memo& memo, const std::string& text) const {
    return std::any_of(memo.lines.begin(), memo.lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  std::string Ini(const std::string& section, const std::string& key) {
    return IniFile(dir_ / "Resolution.ini").readString(section, key, "<none>");
  }

  fs::path server_;
  FtpServerProcess ftp_;
  ScriptedUi ui_;
  std::unique_ptr<Tavolux> app_;
};

TEST_F(SiteCommandsTest, FreeTextIsStoredAndSentAndACancelResendsTheOldMessage) {
  Tavolux& app = Start("[General]\r\nMessage=Warm-up at 9\r\n[Settings]\r\nResMode=0\r\n");
  const fs::path sent = server_ / "diving" / "Generic" / "admin.xml";

  ui_.typed = "Pool closed at 6";
  // A cancel with new text typed keeps the old stored message, and the sent admin.xml still
  // carries it.
  ui_.answerText = false;
  MessageBoard1Click(app);
  Sent();
  EXPECT_EQ(Ini("General", "Message"), "Warm-up at 9");
  EXPECT_NE(Read(sent).find("<admin_msg>Warm-up at 9</admin_msg>"), std::string::npos) << Read(sent);

  // Once accepted, the typed text replaces the stored message and is sent.
  ui_.answerText = true;
  MessageBoard1Click(app);
  Sent();
  EXPECT_EQ(Ini("General", "Message"), "Pool closed at 6");
  EXPECT_NE(Read(sent).find("<admin_msg>Pool closed at 6</admin_msg>"), std::string::npos);
}

TEST_F(SiteCommandsTest, TrampolineAdminListsTheLiveEventsOfTheRunsTimetable) {
  // How the run came to its timetable; the settings file names none, or another one.
  struct Case {
    const char* what;
    const char* stored;
    std::function<void(Tavolux&, const std::string&)> assign;
  };
  const std::vector<Case> cases{
      {"--set", "", [](Tavolux& a, const std::string& path) { EXPECT_EQ(SetByName(a, "TimeTable=" + path), ""); }},
      {"--set over a stored one", "TimeTable=elsewhere.hxg\r\n",
       [](Tavolux& a, const std::string& path) { EXPECT_EQ(SetByName(a, "TimeTable=" + path), ""); }},
      {"the menu", "",
       [this](Tavolux& a, const std::string& path) {
         ui_.chosenFile = path;
         a.Events.AssignaTimetableClick();
       }},
  };
  const std::string table = Write("cup.hxg", TrampolineTimetable()).string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Posting is off, so admin.xml is read from the working folder. The Phase entries give each
    // event its status.
    Tavolux& app = Start(std::string("[Settings]\r\nResMode=2\r\n") + c.stored + "[Phase]\r\nF+TUM1=p\r\nM+TRA1=w\r\n",
                         false);
    c.assign(app, table);
    app.Web.LiveData->UploadAdminFile();
    const std::string admin = Read(dir_ / "admin.xml");
    EXPECT_NE(admin.find("\t\t<liveEvent>2</liveEvent>\r\n\t\t<type>tumbling</type>"), std::string::npos) << admin;
    EXPECT_EQ(admin.find("<liveEvent>1</liveEvent>"), std::string::npos) << admin;  // waiting, not live
  }
}

TEST_F(SiteCommandsTest, TimeZoneTakesWholeHoursOnly) {
  Tavolux& app = Start("[Settings]\r\nTimeZone=-4\r\n", false);
  EXPECT_EQ(app.Form.Site.SetTimeZone1.caption, "Set Time Zone UTC [-4]");
  struct Case {
    const char* typed;
    const char* stored;
    bool refused;
  };
  // The cases run in order on one instance. "abc", empty, "2.5" and "99" are refused with one
  // message each and leave the last accepted -5; " 10 " is trimmed and accepted.
  const Case cases[] = {{"-5", "-5", false}, {"abc", "-5", true}, {"", "-5", true},
                        {"2.5", "-5", true}, {"99", "-5", true},  {" 10 ", "10", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui_.messages.clear();
    // The text after '=' is what the operator types into the box.
    EXPECT_EQ(Click(app, std::string("SetTimeZone1=") + c.typed), "");
    EXPECT_EQ(Ini("Settings", "TimeZone"), c.stored);
    EXPECT_EQ(app.Form.Site.SetTimeZone1.caption, std::string("Set Time Zone UTC [") + c.stored + "]");
    EXPECT_EQ(ui_.messages, c.refused ? std::vector<std::string>{"Invalid Entry. Please enter a number"}
                                      : std::vector<std::string>{});
  }
}

TEST_F(SiteCommandsTest, HeadingsAreEditedStoredAndPublishedEscaped) {
  Tavolux& app = Start("[Heading]\r\nLine2=Montreal\r\n");
  // The form opens with stored values and with defaults for lines never stored. The test puts
  // characters into Line1 that HTML must escape.
  ui_.editHeadings = [](THeaderForm& f) {
    EXPECT_EQ(f.Edit1.text, "Meet Name");  // the default of a line never stored
    EXPECT_EQ(f.Edit2.text, "Montreal");
    f.Edit1.text = "Winter <Open> & Cup";
  };
  HeadingsPage3Click(app);
  // The heading is stored unescaped, and Line4 keeps its default.
  EXPECT_EQ(Ini("Heading", "Line1"), "Winter <Open> & Cup");
  EXPECT_EQ(Ini("Heading", "Line4"), "Quorvane (QVN) Inc.");

  // The header page is built locally and uploaded as the same bytes, with <, > and & escaped and
  // each line ending in <BR> and CRLF.
  HeadingsPage2Click(app);
  Sent();
  const std::string page = Read(server_ / "diving" / "Generic" / "ResultsHeader.html");
  EXPECT_EQ(page, Read(dir_ / "ResultsHeader.html"));
  EXPECT_NE(page.find("Winter &lt;Open&gt; &amp; Cup<BR>\r\nMontreal<BR>\r\n"), std::string::npos) << page;
  EXPECT_TRUE(Logged(app.SpyForm.MemoExtended, " 12  Uploading file ResultsHeader.html from HeadingsPage2Click"));
}

TEST_F(SiteCommandsTest, DefaultPagesForEveryDivingPageName) {
  Write("Blank.html", "<html>soon</html>\r\n");
  // Runs with Masters on and off, clearing the folder each time so the count belongs to that run
  // alone.
  for (const bool masters : {true, false}) {
    SCOPED_TRACE(masters);
    fs::remove_all(dir_ / "Results Blank");
    Tavolux& app = Start(std::string("[Settings]\r\nMasters=") + (masters ? "1" : "0") + "\r\n", false);
    GenerateDefaultResultsPageslocal1Click(app);
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "Results Blank")) {
      ++pages;
      EXPECT_EQ(Read(entry.path()), "<html>soon</html>\r\n");
    }
    // With Masters on there are 288 pages, otherwise 108 (2 × 3 × 18); each page is a copy of
    // Blank.html.
    EXPECT_EQ(pages, masters ? 288 : 2 * 3 * 18);
  }
}

TEST_F(SiteCommandsTest, ASynchroDocumentIsUploadedAndItsFirstCopyKept) {
  Write("Timetable.hxg", SynchroTimetable());
  Tavolux& app = Start("[Settings]\r\nResMode=1\r\nTimeTable=" + (dir_ / "Timetable.hxg").string() + "\r\n");
  // "12 & Under", Duet, Free Final, routine results.
  app.Events.EditForm.SynchroEvent.index = 2;
  app.Events.EditForm.SynchroStatus.index = 5;
  app.Events.EditForm.SynchroFileType.index = 1;
  const std::string name = "12_&_under_duet_free_final_routine_results.pdf";
  // The copy already in Results is kept as first posted, while the chosen file goes up under the
  // same name.
  Write("Results/" + name, "first copy");
  ui_.chosenFile = Write("export.pdf", "%PDF corrected").string();

  FinalResults1Click(app);
  Sent();
  EXPECT_EQ(Read(dir_ / "Results" / name), "first copy");
  EXPECT_EQ(Read(server_ / "synchro" / "Generic" / name), "%PDF corrected");
  // The schedule that links it went up after it.
  EXPECT_TRUE(fs::exists(server_ / "synchro" / "Generic" / "timetable.html"));
  // The chosen path is kept in PdfFile.
  EXPECT_EQ(app.Form.Site.PdfFile, ui_.chosenFile);

  // A document not posted before is copied into Results.
  fs::remove(dir_ / "Results" / name);
  // chosenFile is still set, so the dialog answers with the same export as before.
  FinalResults1Click(app);
  EXPECT_EQ(Read(dir_ / "Results" / name), "%PDF corrected");
}

TEST_F(SiteCommandsTest, ABlankSiteGivesEveryEventItsEmptyLiveFolder) {
  Write("Timetable.hxg", TrampolineTimetable());
  Write("blank_data.xml", "<blank/>\r\n");
  // An old event's files are cleared; the other folders never had them.
  const fs::path old = server_ / "trampoline" / "Generic" / "live" / "m_tra1";
  // Only m_tra1 starts with stale files, which must be removed; the other event folders start
  // empty.
  fs::create_directories(old);
  ASSERT_TRUE(textfile::writeAtomic(old / "results.pdf", "old"));
  ASSERT_TRUE(textfile::writeAtomic(old / "lastfour.xml", "old"));
  Tavolux& app = Start("[Settings]\r\nResMode=2\r\nFlash=True\r\nTimeTable=" + (dir_ / "Timetable.hxg").string() + "\r\n");

  // Each event folder of the timetable receives blank_data.xml as data.xml and loses any results,
  // start list and last-four files, with no message shown.
  BuildBlankSite1Click(app);
  Sent();
  EXPECT_EQ(ui_.messages, std::vector<std::string>{});
  for (const char* folder : {"m_tra1", "f_tum1", "x_dmt2"}) {
    SCOPED_TRACE(folder);
    const fs::path live = server_ / "trampoline" / "Generic" / "live" / folder;
    EXPECT_EQ(Read(live / "data.xml"), "<blank/>\r\n");
    for (const char* gone : {"results.pdf", "startlist.pdf", "lastfour.xml"}) EXPECT_FALSE(fs::exists(live / gone));
  }

  // A site without its live folder: each request ends in the log with the
  // reason, the poll goes on.
  fs::remove_all(server_ / "trampoline" / "Generic" / "live");
  // A plain file where the live folder should be makes every request fail.
  ASSERT_TRUE(textfile::writeAtomic(server_ / "trampoline" / "Generic" / "live", "not a folder"));
  app.Poll.ResultsTimer.start();
  EXPECT_NO_THROW(BuildBlankSite1Click(app));
  Sent();
  // The failure is logged with the local path, and the results timer keeps running.
  EXPECT_TRUE(Logged(app.SpyForm.memo1, "Failed Upload: " + (dir_ / "blank_data.xml").string() + ": Could not "));
  EXPECT_TRUE(app.Poll.ResultsTimer.isActive());
}

TEST_F(SiteCommandsTest, TrampolineResultsPostTheFirstExportThatExists) {
  Write("Timetable.hxg", TrampolineTimetable());
  // The exports folder sits under the folder of the QVNRKTFile path set below.
  const fs::path exports = dir_ / "rkt" / "Exports" / "pdf";
  fs::create_directories(exports);
  Tavolux& app = Start("[Settings]\r\nResMode=2\r\nFlash=True\r\nTimeTable=" + (dir_ / "Timetable.hxg").string() +
                       "\r\nQVNRKTFile=" + (dir_ / "rkt" / "rkt.exe").string() + "\r\n[Phase]\r\nCurrent=M+TRA1\r\n");
  // Trampoline has no placeholder name: the operator is told, nothing goes up.
  BlankFinalResults1Click(app);
  // Placeholder results are refused for trampoline with a message.
  ASSERT_FALSE(ui_.messages.empty());
  EXPECT_NE(ui_.messages.back().find("not used in trampoline"), std::string::npos);
  FinalResults1Click(app);
  // With no export present, the failure is logged and nothing is sent.
  EXPECT_TRUE(Logged(app.SpyForm.memo1, "  Could not find PDF Results file"));

  // Only the French export: it is the one posted.
  ASSERT_TRUE(textfile::writeAtomic(exports / "Detailed Trampoline Hommes Senior Final.pdf", "%PDF fr"));
  // With one export present, it is uploaded as results.pdf to m_tra1, the live folder of the
  // current event M+TRA1.
  FinalResults1Click(app);
  Sent();
  EXPECT_EQ(Read(server_ / "trampoline" / "Generic" / "live" / "m_tra1" / "results.pdf"), "%PDF fr");
  EXPECT_TRUE(Logged(app.SpyForm.MemoExtended, " 33  Uploading file results.pdf from FinalResults1Click"));
  EXPECT_TRUE(Logged(app.SpyForm.memo1, "  Uploaded PDF Results"));
}

TEST_F(SiteCommandsTest, PlaceholdersGoUpUnderTheNamesTheResultsWillHave) {
  Write("info.html", "<p>Results soon</p>\r\n");
  Tavolux& app = Start("[Settings]\r\nResMode=0\r\n");
  // These indexes set the group page name; the placeholder and both live pages must all carry the
  // content of info.html.
  app.Events.EditForm.GroupSex.index = 1;
  app.Events.EditForm.GroupBoard.index = 2;
  app.Events.EditForm.GroupMeet.index = 8;  // Group C
  app.Events.EditForm.GroupEvent.index = 1;
  BlankFinalResults1Click(app);
  DefaultLiveResults1Click(app);
  Sent();
  const fs::path site = server_ / "diving" / "Generic";
  for (const char* name : {"m10mgroupcf.html", "Results.html", "QVNTV.html"})
    EXPECT_EQ(Read(site / name), "<p>Results soon</p>\r\n") << name;
}

// A menu command whose folder walk fails (the site has no xml folder) ends
// in the log; the poll and the web timer never stop for it.
TEST_F(SiteCommandsTest, AFailedMenuUploadNeverStopsThePollOrPosting) {
  Write("Timetable.hxg", TrampolineTimetable());
  // Without the xml folder, the folder walk fails for both commands.
  fs::remove_all(server_ / "trampoline" / "Generic" / "xml");
  for (const char* command : {"Timetable1", "CompetitorsList1"}) {
    SCOPED_TRACE(command);
    Tavolux& app = Start("[Settings]\r\nResMode=2\r\nFlash=True\r\nTimeTable=" + (dir_ / "Timetable.hxg").string() +
                         "\r\n[Phase]\r\nCurrent=M+TRA1\r\n");
    // The timer is started before the click so that any stop caused by the failure would show,
    // both right after the click and after the uploads settle.
    app.Poll.ResultsTimer.start();
    EXPECT_EQ(Click(app, command), "");
    EXPECT_TRUE(app.Poll.ResultsTimer.isActive());
    Sent();
    EXPECT_TRUE(Logged(app.SpyForm.memo1, "Could not change to the folder xml"));
    EXPECT_TRUE(app.Poll.ResultsTimer.isActive());
    EXPECT_TRUE(app.Form.WebTimer.isActive());
    EXPECT_TRUE(app.Upload->Connected());
  }
}

TEST_F(SiteCommandsTest, PostedDivingResultsShowTheStandingsAsFinal) {
  // Posting is off: results are built locally and marked final, and nothing is uploaded.
  Tavolux& app = Start("[Settings]\r\nResMode=0\r\n", false);
  app.Poll.ResultsTimer.start();
  FinalResults1Click(app);
  EXPECT_NE(Read(dir_ / "Results.html").find("END OF RESULTS"), std::string::npos);
  EXPECT_TRUE(Logged(app.SpyForm.MemoExtended, " BuildWebResults from FinalResults1click"));
  // Nothing to upload: the poll goes on.
  EXPECT_TRUE(app.Poll.ResultsTimer.isActive());
}

TEST_F(SiteCommandsTest, LinksOpenTheSiteOfTheSport) {
  // Links are built from the WebHost in Upload.ini and the sport's folder.
  Tavolux& app = Start("[Settings]\r\nResMode=2\r\n", false);
  EXPECT_EQ(Click(app, "LiveResultsNewStyle1"), "");
  EXPECT_EQ(Click(app, "RebuildWebPageswithChatandVideo1"), "");
  EXPECT_EQ(ui_.opened, (std::vector<std::string>{
                            "http://results.example.org/trampoline/live/index.aspx?l=Generic",
                            "http://results.example.org/diving/Generic/createapplications.asp?Chat=1&Video=1"}));
  Settings1Click(app);
  EXPECT_EQ(ui_.messages.back(), "Results Location : http://results.example.org/trampoline/Generic");
  // A copy of the settings is edited and handed back with UseSettings. An empty WebHost makes the
  // message ask for one.
  UploadSettings none = app.Upload->Settings();
  none.WebHost.clear();
  app.Upload->UseSettings(none);
  Settings1Click(app);
  EXPECT_EQ(ui_.messages.back(),
            "Results Location : no web host set\rSet the web host with Upload > Upload Settings.");
}

}  // namespace

// "Uploading file" lines name uploads that happen; a start list found while
// posting is off is not dropped in silence.
TEST_F(SiteCommandsTest, UploadLinesOnlyForUploadsThatHappen) {
  Write("Timetable.hxg", TrampolineTimetable());
  fs::create_directories(dir_ / "rkt" / "Exports" / "pdf");
  // One start-list export for the current event, M+TRA1.
  Write("rkt/Exports/pdf/Start List Trampoline Hommes Senior Final.pdf", "%PDF");
  // Each case names a command and a log line that must appear only when posting. Timetable1
  // appears twice because it logs two lines.
  struct Case {
    const char* command;
    const char* line;
  } cases[] = {
      {"HeadingsPage2", " 12  Uploading file ResultsHeader.html from HeadingsPage2Click"},
      {"Timetable1", " 28  Uploading file config.xml from UploadTimeTable"},
      {"Timetable1", " 31  Uploading file config.xml from UploadTimeTable"},
      {"ImportandUploadStartList", " 23  Uploading file startlist.pdf from ImportandUploadStartListClick"},
  };
  // Every case runs with posting off and then on, each on a fresh instance from Start.
  for (const bool posting : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.line) + (posting ? " posting" : " not posting"));
      Tavolux& app = Start("[Settings]\r\nResMode=2\r\nFlash=True\r\nTimeTable=" + (dir_ / "Timetable.hxg").string() +
                               "\r\nQVNRKTFile=" + (dir_ / "rkt" / "rkt.exe").string() +
                               "\r\n[Phase]\r\nCurrent=M+TRA1\r\n",
                           posting);
      ui_.messages.clear();
      EXPECT_EQ(Click(app, c.command), "");
      Sent();
      EXPECT_EQ(Logged(app.SpyForm.MemoExtended, c.line), posting);
      // A PDF is said to be uploaded only once the server has it.
      EXPECT_EQ(Logged(app.SpyForm.memo1, "Uploaded PDF Start List"),
                posting && std::string(c.command) == "ImportandUploadStartList");
      // With posting off, the start-list command tells the operator it is not connected; the other
      // commands say nothing about it.
      const bool told = std::any_of(ui_.messages.begin(), ui_.messages.end(), [](const std::string& m) {
        return m.find("not connected") != std::string::npos && m.find("start list") != std::string::npos;
      });
      EXPECT_EQ(told, !posting && std::string(c.command) == "ImportandUploadStartList");
    }
  }
  // After the posting runs, the server holds the start list in the live folder of the event.
  EXPECT_EQ(Read(server_ / "trampoline" / "Generic" / "live" / "m_tra1" / "startlist.pdf"), "%PDF");
}
