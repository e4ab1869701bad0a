// The timetable and the event controls as the program runs them.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/commands.h"
#include "app/event_desk.h"
#include "data/competitors.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "platform/ini_file.h"
#include "tests/support/app_test_util.h"
#include "tests/support/synchro_fixture.h"
#include "tests/support/timetable_fixture.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

namespace {

// An operator who answers the event dialog with proposed statuses, and
// whose messages are kept.
class SelectingUi : public OperatorUi {
 public:
  bool ShowMessage(const std::string& text) override {
    messages.push_back(text);
    return true;
  }
  bool ShowEventSelect(TEventSelect& form) override {
    shown = form;
    if (row > 0) form.Row = row;
    for (auto& [r, letter] : proposals) ProposeStatus(form, r, letter);
    return ok;
  }
  bool ChooseFile(const std::string&, const std::string&, std::string& path) override {
    if (file.empty()) return false;
    path = file;
    return true;
  }
  bool ok = true;
  int row = 0;
  std::vector<std::pair<int, std::string>> proposals;
  std::vector<std::string> messages;
  TEventSelect shown;
  std::string file;
};

}  // namespace

class EventSelectTest : public WorkingFolderTest {
 protected:
  void Start(const std::string& phase = "Current=M10OP\r\nM10OP=p\r\nF1AF=f\r\n") {
    const auto table = Write("meet.hxg", DivingTimetable());
    Write("Resolution.ini", "[Settings]\r\nResMode=0\r\nTimeTable=" + table.string() + "\r\n[Phase]\r\n" + phase);
    app_ = std::make_unique<Tavolux>(dir_, ui_);
    StartUp(*app_);
    QObject::connect(app_.get(), &Tavolux::eventResultsRebuilt,
                     [this](const std::string& code, int mode) { rebuilt_.push_back(code + ":" + std::to_string(mode)); });
  }
  std::string Phase(const std::string& key) { return IniFile(dir_ / "Resolution.ini").readString("Phase", key, "<none>"); }
  SelectingUi ui_;
  std::unique_ptr<Tavolux> app_;
  std::vector<std::string> rebuilt_;
};

// The desk alone, its commands by name: a timetable assigned, an event chosen
// by code, its status set by letter, all statuses reset. The sport's web
// build and the status notice are the program's.
TEST_F(EventSelectTest, TheDeskAloneRunsTheTimetableByName) {
  Write("Resolution.ini", "[Settings]\r\n[Phase]\r\n");
  RunState state;
  TMainForm form;
  TSpyForm spy;
  TCompetitors competitors;
  std::vector<std::string> statuses;
  EventDesk desk(dir_, ui_, state, form, spy, competitors,
                 {[this](const std::string& text) { ui_.messages.push_back(text); }, {}, {}, {},
                  [this](const std::string& code, int mode, const char*) {
                    rebuilt_.push_back(code + ":" + std::to_string(mode));
                  },
                  [&](const std::string& event, const std::string& letter) { statuses.push_back(event + "=" + letter); },
                  {}});
  CommandRegistry commands;
  desk.RegisterCommands(commands);

  ui_.file = Write("meet.hxg", DivingTimetable()).string();
  EXPECT_EQ(commands.Run("AssignaTimetable"), "");
  EXPECT_EQ(IniFile(dir_ / "Resolution.ini").readString("Settings", "TimeTable", ""), ui_.file);
  EXPECT_EQ(form.AssignaTimetable.caption, "Assign a Timetable [meet.hxg]");
  EXPECT_EQ(desk.EventSelect.TreeGrid2.rowCount(), 5);

  ui_.ok = false;  // a shown dialog would cancel
  EXPECT_EQ(commands.Run("EventChoice=f3op"), "");
  EXPECT_EQ(desk.CurrentEvent(), "F3OP");
  EXPECT_EQ(form.EventChoice.text, "F3OP");
  EXPECT_NE(commands.Run("EventChoice=NOPE")->find("no event"), std::string::npos);
  EXPECT_EQ(commands.Run("EventStatus=p"), "");
  EXPECT_EQ(Phase("F3OP"), "p");
  EXPECT_EQ(statuses, std::vector<std::string>{"F3OP=p"});
  EXPECT_EQ(rebuilt_, (std::vector<std::string>{"F3OP:1", "F3OP:1"}));

  EXPECT_EQ(commands.Run("SetalleventstoNotStarted1"), "");
  EXPECT_EQ(Phase("F3OP") + Phase("Current"), "<none>F3OP");
  EXPECT_EQ(form.EventStatus.index, 0);
  EXPECT_TRUE(ui_.messages.empty());
}

// The timetable named in the settings fills the event list at start-up.
TEST_F(EventSelectTest, StartUpImportsTheTimetable) {
  Start();
  const StringGrid& g = app_->Events.EventSelect.TreeGrid2;
  ASSERT_EQ(g.rowCount(), 5);
  EXPECT_EQ(g.cell(EvCode, 2) + g.cell(EvCurrent, 2), "M10OPp");
  EXPECT_EQ(g.cell(EvCurrent, 1), "u");
  EXPECT_EQ(app_->Events.EventSelect.Row, 2);
  EXPECT_EQ(app_->Form.EventChoice.text, "M10OP");
  EXPECT_EQ(app_->Form.EventStatus.index, 2);  // "p"
  EXPECT_EQ(app_->Form.AssignaTimetable.caption, "Assign a Timetable [meet.hxg]");
}

TEST_F(EventSelectTest, AnInvalidTimetableIsRefusedOnAssignment) {
  Start();
  ui_.file = Write("list.hxg", "[General]\r\nOutput=Competitors\r\n[Details]\r\nRowCount=5\r\nColCount=12\r\n").string();
  app_->Events.AssignaTimetableClick();
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"invalid Time Table file"});
  EXPECT_EQ(app_->Form.AssignaTimetable.caption, "Assign a Timetable [**none assigned**]");
  ui_.file.clear();  // a cancelled dialog changes nothing
  app_->Events.AssignaTimetableClick();
  EXPECT_EQ(ui_.messages.size(), 1u);
}

TEST_F(EventSelectTest, OkWritesEveryChangedStatusAndRebuildsInGridOrder) {
  Start();
  ui_.row = 2;  // the current event again
  ui_.proposals = {{4, "f"}, {1, "f"}, {2, "f"}, {3, "f"}};
  app_->Events.EventChoiceBtnClick();
  EXPECT_EQ(ui_.shown.TreeGrid2.cell(EvProposed, 3), "f");  // loaded from the saved statuses
  // Three changes, in grid order; F1AF was already finished and the current
  // event is not rebuilt for being chosen again.
  EXPECT_EQ(rebuilt_, (std::vector<std::string>{"F3OP:2", "M10OP:2", "X3SYNXF:2"}));
  EXPECT_EQ(Phase("F3OP") + Phase("M10OP") + Phase("X3SYNXF") + Phase("Current"), "fffM10OP");
  EXPECT_EQ(app_->Form.EventStatus.index, 3);  // the current event's new status

  rebuilt_.clear();
  ui_.row = 1;
  ui_.proposals = {{1, "p"}};
  app_->Events.EventChoiceBtnClick();
  EXPECT_EQ(rebuilt_, (std::vector<std::string>{"F3OP:1", "F3OP:1"}));  // new current, then its status
  EXPECT_EQ(Phase("Current") + Phase("F3OP"), "F3OPp");
  EXPECT_EQ(app_->Form.EventChoice.text, "F3OP");
  EXPECT_EQ(app_->Form.EventStatus.index, 2);
}

TEST_F(EventSelectTest, ANewCurrentEventShowsItsOwnSavedStatus) {
  Start();
  ASSERT_EQ(app_->Form.EventStatus.index, 2);  // M10OP: "p"
  // The statuses are not touched in the dialog: only the current event changes.
  for (auto [code, index] : {std::pair{"F1AF", 3}, {"F3OP", 0}, {"M10OP", 2}}) {
    ui_.row = app_->Events.EventSelect.FindCode(code);
    app_->Events.EventChoiceBtnClick();
    EXPECT_EQ(app_->Form.EventChoice.text, code);
    EXPECT_EQ(app_->Form.EventStatus.index, index) << code;
  }
}

// A venue script names the event: chosen as the dialog's OK would, the
// dialog never shown; an unknown code changes nothing.
TEST_F(EventSelectTest, EventChosenByCodeWithoutTheDialog) {
  Start();
  ui_.ok = false;  // a shown dialog would cancel
  EXPECT_EQ(Click(*app_, "EventChoice=f3op"), "");
  EXPECT_EQ(app_->Form.EventChoice.text, "F3OP");
  EXPECT_EQ(Phase("Current"), "F3OP");
  EXPECT_EQ(rebuilt_, (std::vector<std::string>{"F3OP:1"}));
  EXPECT_EQ(app_->Form.EventStatus.index, 0);
  EXPECT_EQ(Click(*app_, "EventStatus=p"), "");
  EXPECT_EQ(Phase("F3OP"), "p");
  EXPECT_NE(Click(*app_, "EventChoice=NOPE").find("no event"), std::string::npos);
  EXPECT_EQ(Phase("Current"), "F3OP");
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(EventSelectTest, CancelDiscardsEveryProposal) {
  Start();
  ui_.ok = false;
  ui_.proposals = {{1, "w"}};
  app_->Events.EventChoiceBtnClick();
  EXPECT_TRUE(rebuilt_.empty());
  EXPECT_EQ(Phase("F3OP"), "<none>");
  // The next opening starts from the saved statuses.
  ui_.ok = true;
  ui_.proposals.clear();
  app_->Events.EventChoiceBtnClick();
  EXPECT_EQ(ui_.shown.TreeGrid2.cell(EvProposed, 1), "u");
}

TEST_F(EventSelectTest, FinishedTicksThePauseOnce) {
  Start();
  app_->Form.Standby.enabled = true;
  app_->Form.Standby.checked = false;
  EXPECT_EQ(Click(*app_, "EventStatus=f"), "");
  EXPECT_TRUE(app_->Form.Standby.checked);
  EXPECT_EQ(Phase("M10OP"), "f");
  EXPECT_EQ(app_->Events.EventSelect.TreeGrid2.cell(EvCurrent, 2), "f");
  // Unticked by hand, then "f" again while ticked: left alone.
  EXPECT_EQ(Click(*app_, "EventStatus=1"), "");
  EXPECT_TRUE(app_->Form.Standby.checked);
  EXPECT_EQ(rebuilt_, (std::vector<std::string>{"M10OP:2", "M10OP:1"}));
  EXPECT_NE(Click(*app_, "EventStatus=x"), "");
}

TEST_F(EventSelectTest, StatusWithoutACurrentEventIsNotSaved) {
  Start("");
  EXPECT_EQ(Click(*app_, "EventStatus=p"), "");
  EXPECT_FALSE(IniFile(dir_ / "Resolution.ini").valueExists("Phase", ""));
  EXPECT_EQ(app_->Form.EventStatus.index, 0);
  ASSERT_EQ(ui_.messages.size(), 1u);
}

TEST_F(EventSelectTest, NotStartedForgetsStatusesButKeepsTheCurrentEvent) {
  Start();
  EXPECT_EQ(Click(*app_, "SetalleventstoNotStarted1"), "");
  EXPECT_EQ(Phase("M10OP") + Phase("Current"), "<none>M10OP");
  EXPECT_EQ(app_->Form.EventStatus.index, 0);
  EXPECT_EQ(app_->Events.EventSelect.TreeGrid2.cell(EvCurrent, 3), "u");
}

// Without a link the schedule is still built; Flash mode counts the site update.
TEST_F(EventSelectTest, ScheduleFilesAreBuiltWithoutALink) {
  Start();
  app_->Events.UploadTimeTable();
  EXPECT_NE(Read(dir_ / "timetable.html").find("Womens Open 3m Prelims"), std::string::npos);
  app_->Form.UseFlash.checked = true;
  const int before = IniFile(dir_ / "Resolution.ini").readInteger("Settings", "WebCounter", 1);
  app_->Events.UploadTimeTable();
  EXPECT_NE(Read(dir_ / "config.xml").find("<current_status>p</current_status>"), std::string::npos);
  EXPECT_EQ(IniFile(dir_ / "Resolution.ini").readInteger("Settings", "WebCounter", 1), before + 1);
  EXPECT_EQ(app_->Web.LiveData->LiveEvent, 2);
  EXPECT_TRUE(ui_.messages.empty());
}

namespace {

bool Logged(const Memo& memo, const std::string& part) {
  for (const std::string& line : memo.lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

// Trampoline: the chosen event's files bring their new athletes, and the
// first start list export that exists (here the French one) is published.
TEST_F(EventSelectTest, StartListImportFindsAthletesAndTheExport) {
  const auto table = Write("meet.hxg", TrampolineTimetable());
  fs::create_directories(dir_ / "qvn" / "Exports" / "pdf");
  Write("Standing.txt", "10:00:00\r\n");
  Write("Resolution.ini", "[Settings]\r\nResMode=2\r\nFlash=True\r\nTimeTable=" + table.string() +
                              "\r\nDisplayFile=" + (dir_ / "Standing.txt").string() + "\r\nQVNRKTFile=" +
                              (dir_ / "qvn" / "WLBTarnvale.exe").string() + "\r\n[Phase]\r\nCurrent=M+TRA1\r\n");
  std::string athlete = "JOHN SMITH               CAN Calgary Cyclones    M";
  Write("M+TRA1.evb", "Rounds=1\r\n[Athlete Data]\r\n" + athlete + "\r\n 7.5 8.0\r\nEND\r\n");
  app_ = std::make_unique<Tavolux>(dir_, ui_);
  StartUp(*app_);
  const TSpyForm& spy = app_->SpyForm;

  app_->Events.ImportandUploadStartListClick();
  EXPECT_EQ(ui_.shown.TreeGrid2.cell(EvCode, ui_.shown.Row), "M+TRA1");  // the current event offered
  EXPECT_NE(FindNameRow(app_->Competitors.DiverList, "SMITH,JOHN"), 0);
  EXPECT_TRUE(Logged(spy.memo1, "Could not find file PDF Start List file"));

  Write("qvn/Exports/pdf/Start List Trampoline Hommes Senior Final.pdf", "%PDF");
  ui_.messages.clear();
  app_->Events.ImportandUploadStartListClick();
  // Found, but posting is off: the operator is told, the log names no upload.
  EXPECT_FALSE(Logged(spy.MemoExtended, " 23  Uploading file startlist.pdf"));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].find("Start List Trampoline Hommes Senior Final.pdf was not uploaded"), std::string::npos)
      << ui_.messages[0];
  // The athlete is known now: not added twice.
  int rows = 0;
  for (int r = 1; r < app_->Competitors.DiverList.rowCount(); ++r)
    rows += app_->Competitors.DiverList.cell(ColName, r) == "SMITH,JOHN";
  EXPECT_EQ(rows, 1);
}

// The event title dialog offers the age groups of the timetable in force:
// none once the timetable is no longer valid, however that came about.
TEST_F(EventSelectTest, AnInvalidTimetableEmptiesTheAgeGroups) {
  struct Case {
    const char* what;
    std::string replacement;  // the assigned file's new content; empty: the file is gone
  } cases[] = {
      {"not a timetable", "[General]\r\nOutput=Competitors\r\n[Details]\r\nRowCount=5\r\nColCount=12\r\n"},
      {"one row", "[General]\r\nOutput=Timetable\r\n[Details]\r\nRowCount=1\r\nColCount=39\r\n"},
      {"gone", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = Write("synchro.hxg", SynchroTimetable());
    Write("Resolution.ini", "[Settings]\r\nResMode=1\r\nTimeTable=" + table.string() + "\r\n");
    app_ = std::make_unique<Tavolux>(dir_, ui_);
    StartUp(*app_);
    ASSERT_EQ(app_->Events.EditForm.SynchroGroup.captions, std::vector<std::string>{"12 & Under"});
    if (c.replacement.empty()) fs::remove(table);
    else Write("synchro.hxg", c.replacement);
    EXPECT_FALSE(app_->Events.LoadTimetable());
    EXPECT_TRUE(app_->Events.EditForm.SynchroGroup.captions.empty());
    EXPECT_EQ(app_->Events.EditForm.SynchroGroup.index, -1);
  }
}

// A status change rebuilds what the sport publishes: the synchro page in
// synchro, the data files only on the Flash site in trampoline.
TEST_F(EventSelectTest, AStatusChangeRunsTheSportsOwnBuild) {
  SynchroEntry team;
  team.rank = "1";
  team.name = "SPAIN";
  team.start = "1";
  team.list = "GARCIA, Ana;LOPEZ, Eva;";
  team.routine = " 88.0000";
  SynchroBuilder synchro;
  synchro.entries = {team};
  struct Case {
    const char* settings;
    const char* built;     // the builder's line in the Extended Log, or ""
    bool page;             // QVNTV.html is written
    bool dataBuild;        // the data files' builder ran (its outcome is its own test's)
  } cases[] = {
      {"ResMode=1", " BuildSynchroTvPage from EventStatusChange", true, false},
      {"ResMode=2", "", false, false},
      {"ResMode=2\r\nFlash=True", " BuildWebResultsTrampoline from EventStatusChange", false, true},
      {"ResMode=0", " BuildWebResultsDiving from EventStatusChange", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    for (const char* old : {"QVNTV.html", "data.xml", "lastfour.xml"}) fs::remove(dir_ / old);
    // Trampoline standings name the event file the data files come from.
    Write("Standing.txt", std::string(c.settings).find("ResMode=1") != std::string::npos
                              ? textfile::joinLines(synchro.Lines())
                              : "12:00:01\r\n");
    Write("F3OP.evt", "[Event]\r\nRounds=1\r\n[Athlete Data]\r\n");
    Write("Resolution.ini", std::string("[Settings]\r\n") + c.settings + "\r\nDisplayFile=" +
                                (dir_ / "Standing.txt").string() + "\r\n[Phase]\r\nCurrent=F3OP\r\n");
    app_ = std::make_unique<Tavolux>(dir_, ui_);
    StartUp(*app_);
    app_->Poll.ResultsTimerTimer();
    fs::remove(dir_ / "QVNTV.html");
    app_->SpyForm.MemoExtended.lines.clear();
    app_->SpyForm.memo1.lines.clear();
    EXPECT_EQ(Click(*app_, "EventStatus=p"), "");
    const auto& extended = app_->SpyForm.MemoExtended.lines;
    EXPECT_EQ(std::count_if(extended.begin(), extended.end(),
                            [](const std::string& l) { return l.find(" from EventStatusChange") != std::string::npos; }),
              *c.built ? 1 : 0);
    if (*c.built) {
      EXPECT_TRUE(Logged(app_->SpyForm.MemoExtended, c.built));
    }
    EXPECT_EQ(fs::exists(dir_ / "QVNTV.html"), c.page);
    if (!c.dataBuild) {
      EXPECT_FALSE(fs::exists(dir_ / "lastfour.xml"));
      EXPECT_EQ(app_->SpyForm.memo1.lines, std::vector<std::string>{});
    }
  }
}

// Without a timetable the dialog's only row is blank: OK on it is no choice.
TEST_F(EventSelectTest, OkOnTheBlankRowKeepsTheCurrentEvent) {
  Write("Resolution.ini", "[Settings]\r\nResMode=0\r\n[Phase]\r\nCurrent=M10OP\r\nM10OP=p\r\n");
  app_ = std::make_unique<Tavolux>(dir_, ui_);
  StartUp(*app_);
  QObject::connect(app_.get(), &Tavolux::eventResultsRebuilt,
                   [this](const std::string& code, int mode) { rebuilt_.push_back(code + ":" + std::to_string(mode)); });
  ui_.row = 1;
  ui_.proposals = {{1, "f"}};
  app_->Events.EventChoiceBtnClick();
  EXPECT_EQ(Phase("Current"), "M10OP");
  EXPECT_EQ(app_->Form.EventChoice.text, "M10OP");
  EXPECT_EQ(app_->Events.CurrentEvent(), "M10OP");
  EXPECT_EQ(Phase("M10OP"), "p");
  EXPECT_FALSE(IniFile(dir_ / "Resolution.ini").valueExists("Phase", ""));
  EXPECT_EQ(rebuilt_, std::vector<std::string>{});
}
