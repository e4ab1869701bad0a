/*
 * Tests the results poll, which reads the display files on each tick of ResultsTimerTimer, loads a
 * file whose age changed, runs the chosen sport's processing and emits publish with the slot that
 * triggered the run. The fixture builds a Tavolux around a TestUi and counts every publish
 * emission as one run. Where a test needs to see which slots the poll loaded, a RecordingSport
 * replaces the real sport module. NoticeTest moves the tick ten minutes away and pumps the Qt
 * event loop, so only file-system notices or the network-share check can start a run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "tests/support/app_test_util.h"
#include "app/operator_commands.h"
#include "app/link_status.h"
#include "app/live_overlay.h"
#include "overlay/overlay_server.h"
#include "app/tavolux.h"
#include "platform/text_file.h"
#include "synchro/synchro_module.h"
#include "tests/support/diving_fixture.h"
#include "tests/support/free_port.h"
#include "tests/support/synchro_fixture.h"

namespace fs = std::filesystem;

// A sport that records what the poll asks of it.
class RecordingSport : public SportModule {
 public:
  // Keeps a reference to the caller's vector rather than a copy, so the test reads the slots
  // straight from its own member.
  RecordingSport(SportMode mode, ChangeRule rule, std::vector<int>& loaded) : mode_(mode), rule_(rule), loaded_(loaded) {}
  SportMode Mode() const override { return mode_; }
  ChangeRule DisplayFileRule() const override { return rule_; }
  // Appends in the order the poll loads, so a trampoline tick that takes slot 1 and then slot 2
  // leaves {1, 2}.
  void SlotLoaded(int slot) override { loaded_.push_back(slot); }
  void Process() override {
    if (process) process();
  }
  std::function<void()> process;

 private:
  SportMode mode_;
  ChangeRule rule_;
  std::vector<int>& loaded_;
};

// Errors and the mouse as the windows would see them.
class TestUi : public OperatorUi {
 public:
  bool ReportError(const std::string& text) override {
    // Collects every message so a test can check that an exception's text reached the operator
    // unchanged.
    errors.push_back(text);
    return true;
  }
  std::pair<int, int> CursorPos() override { return pos; }
  // Each request is appended, so the test checks the whole sequence of hides and shows rather than
  // only the last one.
  void SetCursorHidden(bool hidden) override { hidden_.push_back(hidden); }
  std::vector<std::string> errors;
  std::pair<int, int> pos{5, 5};
  std::vector<bool> hidden_;
};

class ResultsPollTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    // ui_ is declared before main_, so it is already constructed when its reference is handed to
    // Tavolux.
    main_ = std::make_unique<Tavolux>(dir_, ui_);
    // A run in these tests is one publish emission, and triggers_ keeps which slot caused each
    // one.
    QObject::connect(&main_->Poll, &ResultsPoll::publish, [this](int trigger) { triggers_.push_back(trigger); });
  }
  // Puts a recording stand-in in place of a sport and chooses it.
  RecordingSport& Stand(SportMode mode, ChangeRule rule = ChangeRule::AnyDifference) {
    auto sport = std::make_unique<RecordingSport>(mode, rule, parsed_);
    RecordingSport& ref = *sport;
    // Ownership moves into Modules, but the object stays where it is, so the returned reference
    // remains usable.
    main_->Modules.Register(std::move(sport));
    main_->State.ResMode = mode;
    return ref;
  }
  int Runs() const { return static_cast<int>(triggers_.size()); }
  // Calls the timer's slot directly, so each test decides exactly when a tick happens.
  void Tick() { main_->Poll.ResultsTimerTimer(); }

  TestUi ui_;
  std::unique_ptr<Tavolux> main_;
  std::vector<int> triggers_;
  std::vector<int> parsed_;
};

TEST_F(ResultsPollTest, DivingReloadsOnAnyChangeOfAgeEvenWithinOneSecond) {
  fs::path file = Write("Standing.txt", "22:41:07 Final\r\nline two\r\n");
  main_->Form.DisplayFile.text = file.string();
  // Stamp sets the file time to a millisecond offset: 300 here, then 700 and 100 below, all within
  // one second.
  Stamp(file, 300);
  Tick();
  ASSERT_EQ(Runs(), 1);
  EXPECT_EQ(main_->Form.MainMemo.lines, (std::vector<std::string>{"22:41:07 Final", "line two"}));
  // The label is taken from the start of the first line, so '22:41:07 Final' shows as 22:41:07.
  EXPECT_EQ(main_->Form.Label1.text, "Last Created: 22:41:07");
  EXPECT_EQ(main_->Form.Label1.color, clLime);
  EXPECT_TRUE(main_->Form.GreenTimer.isActive());
  EXPECT_TRUE(main_->Poll.ResultsTimer.isActive());
  EXPECT_TRUE(main_->Poll.ResultsPending);
  // The run ends with the web build: the diving page is written.
  ASSERT_EQ(main_->SpyForm.MemoExtended.lines.size(), 4u);
  EXPECT_TRUE(main_->SpyForm.MemoExtended.lines[0].ends_with(" BuildWebResults from ResultsTimerTimer"));
  EXPECT_TRUE(main_->SpyForm.MemoExtended.lines[3].ends_with(" 39  Finished building file Results.html"));

  Tick();  // unchanged
  EXPECT_EQ(Runs(), 1);

  Write("Standing.txt", "22:41:08 Final\r\n");
  // 300 ms to 700 ms stays within one second, yet it counts as a change, so the age comparison
  // must see sub-second differences.
  Stamp(file, 700);  // 400 ms later: a second change in the same second
  Tick();
  EXPECT_EQ(Runs(), 2);
  EXPECT_EQ(main_->Form.Label1.text, "Last Created: 22:41:08");

  // The age goes backwards and still causes a run, so the diving rule asks whether the age
  // differs, not whether it is newer.
  Stamp(file, 100);  // restored from a backup: older, still a change
  Tick();
  EXPECT_EQ(Runs(), 3);

  // Firing the green timer stops it and greys the label, but keeps the last time it showed.
  main_->GreenTimerTimer();
  EXPECT_FALSE(main_->Form.GreenTimer.isActive());
  EXPECT_EQ(main_->Form.Label1.color, clBtnFace);
  EXPECT_EQ(main_->Form.Label1.text, "Last Created: 22:41:08");
}

// A standings file that vanishes for a while (a share that drops, a meet
// manager that deletes before writing) is named once when it goes and once
// when it is back, so the day's log tells what the screens showed.
TEST_F(ResultsPollTest, AMissingStandingsFileIsLoggedOnceGoneAndOnceBack) {
  fs::path file = Write("Standing.txt", "22:41:07 Final\r\n");
  main_->Form.DisplayFile.text = file.string();
  // Counts log lines that end with the message followed by this file's path, so lines about other
  // files are not counted.
  const auto count = [this, &file](const std::string& text) {
    return std::count_if(main_->SpyForm.MemoExtended.lines.begin(), main_->SpyForm.MemoExtended.lines.end(),
                         [&](const std::string& l) { return l.ends_with(text + file.string()); });
  };
  Tick();
  fs::remove(file);
  Tick();
  // A second tick while the file is still gone must not repeat the message.
  Tick();
  EXPECT_EQ(count(" Standings file missing: "), 1);
  EXPECT_EQ(count(" Standings file back: "), 0);
  Write("Standing.txt", "22:41:09 Final\r\nback\r\n");
  Tick();
  // The file is also processed again on its return, as the new time in the label shows.
  Tick();
  EXPECT_EQ(count(" Standings file missing: "), 1);
  EXPECT_EQ(count(" Standings file back: "), 1);
  EXPECT_EQ(main_->Form.Label1.text, "Last Created: 22:41:09");
}

TEST_F(ResultsPollTest, TrampolineTakesOnlyNewerFilesInSlotOrder) {
  // NewerAcrossSlots takes a slot only if it is newer than the newest file already taken in any
  // slot.
  Stand(SportMode::Trampoline, ChangeRule::NewerAcrossSlots);
  fs::path f1 = Write("A.txt", "a\r\n"), f2 = Write("B.txt", "b\r\n");
  main_->Form.DisplayFile.text = f1.string();
  main_->Form.DisplayFile2.text = f2.string();
  // Slot 3 names a file that does not exist; it is skipped without being loaded or logged.
  main_->Form.DisplayFile3.text = (dir_ / "missing.txt").string();
  Stamp(f1, 1000);
  Stamp(f2, 2000);
  Tick();
  EXPECT_EQ(parsed_, (std::vector<int>{1, 2}));
  // One run for the tick, credited to the last slot taken, and the memo shows that slot's text.
  EXPECT_EQ(triggers_, (std::vector<int>{2}));
  EXPECT_EQ(main_->Form.MainMemo.lines, (std::vector<std::string>{"b"}));
  const auto& spy = main_->SpyForm.ScbSpy.lines;
  ASSERT_EQ(spy.size(), 4u);
  // The second number is the age of the newest file taken so far; it is 0 before any file was
  // taken.
  EXPECT_EQ(spy[0], "#1 " + std::to_string(fileAge(f1)) + "  0");
  EXPECT_EQ(spy[1], "#1 uploaded");
  // Slot 2 is compared with slot 1's age, which was taken earlier in the same tick.
  EXPECT_EQ(spy[2], "#2 " + std::to_string(fileAge(f2)) + "  " + std::to_string(fileAge(f1)));
  EXPECT_EQ(spy[3], "#2 uploaded");

  // 1500 is below slot 2's 2000, so slot 1 is not taken even though its own age changed.
  Stamp(f1, 1500);  // written later but stamped older than slot 2: not picked up
  Tick();
  EXPECT_EQ(Runs(), 1);
  // 2500 is above 2000, so slot 1 is taken and a run with trigger 1 follows.
  Stamp(f1, 2500);
  Tick();
  EXPECT_EQ(triggers_, (std::vector<int>{2, 1}));
  EXPECT_EQ(main_->Displays.Screen.LYettoDive.text, "");  // legends are never touched in trampoline
}

TEST_F(ResultsPollTest, PagesLongGridsEveryTwelveTicks) {
  StringGrid& spectator = main_->Displays.Screen.ResGrid;
  spectator.setRowCount(30);
  // With 20-pixel rows, a height of 220 shows the header plus ten data rows of the 29.
  spectator.defaultRowHeight = 20;
  spectator.bounds.height = 11 * 20;  // header + 10 rows
  main_->Displays.Screen.PanelMain.bounds.height = 11 * 20;  // the re-fit keeps that height
  StringGrid& commentator = main_->Displays.Commentator.ResGrid;
  commentator.setRowCount(5);  // all rows fit: never pages
  commentator.bounds.height = 11 * 20;
  commentator.defaultRowHeight = 20;
  std::vector<int> tops;
  for (int i = 0; i < 48; ++i) {
    Tick();
    // The counter returns to 0 every twelve ticks, so 48 ticks give four samples of the top row.
    if (main_->Poll.ScrollCounter == 0) tops.push_back(spectator.topRow);
    EXPECT_EQ(commentator.topRow, 1);
  }
  // Each page moves the top down ten rows, 1 to 11 to 21. A page past the last row wraps to 1, and
  // paging then goes on to 11.
  EXPECT_EQ(tops, (std::vector<int>{11, 21, 1, 11}));
}

TEST_F(ResultsPollTest, LegendsAlternateWithBlankTicksInTheChosenLanguage) {
  struct Case {
    SportMode sport;
    bool french;
    const char* yet;
    const char* rank;
  } cases[] = {
      {SportMode::Diving, false, " * - Yet to dive in current round", "Rank - current(previous)   "},
      {SportMode::Synchro, false, " * - Yet to compete", "Rank - current(previous)   "},
      {SportMode::Diving, true, " * - N`a pas plong\xe9 dans cette ronde en cours", "Pos. - en cours(ant.)   "},
      {SportMode::Synchro, true, " * - N`a pas compet\xe9", "Pos. - en cours(ant.)   "},
  };
  for (const auto& c : cases) {
    main_->State.ResMode = c.sport;
    main_->State.FrenchNow = c.french;
    // Each case resets the counter, so its first tick brings it to 1, where the legends are shown.
    main_->Poll.ScrollCounter = 0;
    Tick();  // counter 1
    EXPECT_EQ(main_->Displays.Screen.LYettoDive.text, c.yet);
    EXPECT_EQ(main_->Displays.Screen.LRankNote.text, c.rank);
    // Setting 7 makes the next tick reach 8, where the legends are blanked.
    main_->Poll.ScrollCounter = 7;
    Tick();  // counter 8
    EXPECT_EQ(main_->Displays.Screen.LYettoDive.text, "");
    EXPECT_EQ(main_->Displays.Screen.LRankNote.text, "");
  }
}

TEST_F(ResultsPollTest, OutputCopiesOnlyWithTheOption) {
  fs::path meet = dir_ / "meet";
  fs::create_directory(meet);
  // The bytes include non-ASCII characters, so the later comparison shows the copy is exact rather
  // than re-encoded.
  std::string bytes = "22:41:07 x\r\n\xe9t\xe9\r\n";
  fs::path file = meet / "Standing.txt";
  ASSERT_TRUE(textfile::writeAtomic(file, bytes));
  ASSERT_TRUE(textfile::writeAtomic(meet / "STANDINGTRICASTER.TXT", "tri\r\n"));
  main_->Form.DisplayFile.text = file.string();
  Tick();
  EXPECT_EQ(Runs(), 1);
  // Without the option a run writes no Output folder.
  EXPECT_FALSE(fs::exists(dir_ / "Output"));

  // Turning the option on creates the Output folder. It also resets the age and the label, so the
  // next tick runs again on the same unchanged file.
  CreateStandingstxt1Click(*main_);
  EXPECT_TRUE(main_->Form.CreateStandingstxt1.checked);
  EXPECT_TRUE(fs::is_directory(dir_ / "Output"));
  EXPECT_EQ(main_->Poll.LastFileAge, 0);
  EXPECT_EQ(main_->Form.Label1.text, "Last Created: Never");
  Tick();
  EXPECT_EQ(Runs(), 2);
  // The source Standing.txt is copied as Standings.txt, and the second file in the same folder is
  // copied next to it.
  EXPECT_EQ(Read(dir_ / "Output" / "Standings.txt"), bytes);
  EXPECT_EQ(Read(dir_ / "Output" / "STANDINGTRICASTER.TXT"), "tri\r\n");
}

TEST_F(ResultsPollTest, BadDisplayFilesNeverStopThePoll) {
  fs::path file = dir_ / "Standing.txt";
  main_->Form.DisplayFile.text = file.string();
  Tick();  // missing: nothing happens
  EXPECT_EQ(Runs(), 0);
  // A missing file leaves the memo as it was, and there is no run and no error.
  EXPECT_EQ(main_->Form.MainMemo.lines, (std::vector<std::string>{"Sample Text"}));

  struct Case {
    const char* what;
    std::string bytes;
    std::size_t lines;
  } cases[] = {
      {"empty", "", 0},
      {"LF ends", "a\nb\nc\n", 3},
      {"CR ends", "a\rb\r", 2},
      {"no final line end", "a\r\nb", 2},
      {"binary", std::string("\0\x01\xff\r\n\x80\0", 7), 2},
      {"one long line", std::string(100000, 'x') + "\r\n", 1},
      {"many lines", [] { std::string s; for (int i = 0; i < 100000; ++i) s += "12345678 line\r\n"; return s; }(), 100000},
  };
  int ms = 0;
  for (const auto& c : cases) {
    Write("Standing.txt", c.bytes);
    // Each case moves the time 10 ms further, so every case is a change and the run count equals
    // ms / 10.
    Stamp(file, ms += 10);
    Tick();
    // Line ends of LF, CR or CRLF each split lines, and a last line without an end still counts.
    // NUL bytes do not stop the read.
    EXPECT_EQ(Runs(), ms / 10) << c.what;
    EXPECT_EQ(main_->Form.MainMemo.lines.size(), c.lines) << c.what;
    EXPECT_TRUE(main_->Poll.ResultsTimer.isActive()) << c.what;
  }
  // The label comes from the first line of the last case, '12345678 line'.
  EXPECT_EQ(main_->Form.Label1.text, "Last Created: 12345678");

  // The lock test is skipped for root, because file modes do not stop root from reading.
  if (::geteuid() != 0) {  // root reads any file
    Write("Standing.txt", "locked\r\n");
    Stamp(file, ms += 10);
    ::chmod(file.c_str(), 0);
    Tick();
    // The age changed but the read failed, so there is one run fewer than ms / 10.
    EXPECT_EQ(Runs(), ms / 10 - 1);  // the load failed: no run
    ::chmod(file.c_str(), 0644);
    Tick();
    // The poll stored the new age even though the read failed, so the same file is not retried.
    EXPECT_EQ(Runs(), ms / 10 - 1);  // same age: not retried until it changes
    Stamp(file, ms += 10);
    Tick();
    // Only a new time makes the now readable file load.
    EXPECT_EQ(main_->Form.MainMemo.lines, (std::vector<std::string>{"locked"}));
  }
}

TEST_F(ResultsPollTest, ErrorsOfTheSportWorkAreReportedAndThePollGoesOn) {
  Stand(SportMode::Diving).process = [] { throw std::runtime_error("'7,5' is not a valid floating point value"); };
  main_->Form.DisplayFile.text = Write("Standing.txt", "x\r\n").string();
  Tick();
  // The exception's message reaches the operator word for word, and the publish and the timer go
  // on.
  EXPECT_EQ(ui_.errors, (std::vector<std::string>{"'7,5' is not a valid floating point value"}));
  EXPECT_EQ(Runs(), 1);
  EXPECT_TRUE(main_->Poll.ResultsTimer.isActive());
}

TEST_F(ResultsPollTest, ATickDuringARunDoesNotStartASecondOne) {
  main_->Form.DisplayFile.text = Write("Standing.txt", "x\r\n").string();
  // This handler is connected after the fixture's, so the run has already been counted when it
  // starts a nested tick.
  QObject::connect(&main_->Poll, &ResultsPoll::publish, [this](int) {
    // The upload channel restarts the timer mid-build and the tick fires.
    main_->Poll.LastFileAge = 0;
    EXPECT_TRUE(main_->Poll.Busy());
    main_->Poll.ResultsTimerTimer();
  });
  Tick();
  // Only the outer run published; the nested tick returned without loading or publishing.
  EXPECT_EQ(Runs(), 1);
  EXPECT_FALSE(main_->Poll.Busy());
}

TEST_F(ResultsPollTest, SynchroRunsReorderTheStandingsLines) {
  main_->State.ResMode = SportMode::Synchro;
  // Start number at 77, total at 164.
  auto team = [](char start, const char* total) {
    // A 170-character line has the start number at index 76, which is column 77, and the total at
    // index 163, which is column 164.
    std::string line(170, ' ');
    line[76] = start;
    line.replace(163, std::string(total).size(), total);
    return line;
  };
  // Fourteen header lines come first; only the lines after them are reordered.
  std::vector<std::string> lines(14, "header");
  lines.push_back(team('4', "160.200"));  // has competed: keeps its place
  lines.push_back(team('9', "0.000"));
  lines.push_back("");  // a stray blank line sorts last
  lines.push_back(team('2', "0.000"));
  main_->Form.DisplayFile.text = Write("Standing.txt", textfile::joinLines(lines)).string();
  Tick();
  EXPECT_EQ(Runs(), 1);
  std::vector<std::string> expected = lines;
  // Teams with a zero total are ordered by start number, so 2 moves before 9. The team with
  // 160.200 keeps its place at index 14, and the blank line goes last.
  expected[15] = lines[17];
  expected[16] = lines[15];
  expected[17] = "";
  EXPECT_EQ(main_->Form.MainMemo.lines, expected);
}

namespace {

// Builds the lines of a two-solo synchro standings. Both entries share the previous text and the
// routine score, which is also used as the champ value.
SynchroBuilder TwoSolos(const std::string& previous, const std::string& routine) {
  SynchroBuilder b;
  b.kind = "Solo";
  b.components = "Execution;Impression";
  b.previous = previous + ";SMITH, Jane";
  for (int n = 1; n <= 2; ++n) {
    SynchroEntry e;
    e.rank = e.start = std::to_string(n);
    e.name = "CLUB " + std::to_string(n);
    e.list = "SWIMMER" + std::to_string(n) + ", Ann;";
    e.panel1 = " 30.0000";
    e.panel2 = " 29.0000";
    e.routine = e.champ = routine;
    b.entries.push_back(e);
  }
  return b;
}

}  // namespace

TEST_F(ResultsPollTest, ASynchroRefreshAndTheEndOfAPauseRebuildTheTvPage) {
  main_->State.ResMode = SportMode::Synchro;
  auto& synchro = static_cast<SynchroModule&>(main_->Modules.Get(SportMode::Synchro));
  const fs::path page = dir_ / "QVNTV.html";
  struct Case {
    const char* trigger;
    std::function<void()> run;
  } cases[] = {
      {"refresh", [&] { synchro.SynchroRefresh(); }},
      {"end of pause",
       [&] {
         main_->Form.Standby.checked = false;
         main_->Upload->StandbyClick();
       }},
  };
  for (const Case& c : cases) {
    const std::string team = std::string("TEAM ") + c.trigger;
    // Standby is set again for each case, so the end-of-pause case always starts from a held
    // state.
    main_->Form.Standby.checked = true;
    main_->Form.MainMemo.lines = TwoSolos(team, " 59.0000").Lines();
    synchro.SynchroRefresh();
    // Removing the page means that only the action under test can have written it.
    fs::remove(page);
    c.run();
    ASSERT_TRUE(fs::exists(page)) << c.trigger;
    // Each case uses its own team name, so a page left from the first case cannot pass the second.
    EXPECT_NE(Read(page).find("<p class=\"routine-club-name\">" + team + "</p>"), std::string::npos) << c.trigger;
  }
}

TEST_F(ResultsPollTest, ASynchroRunThatFailsAfterTheParseStillGivesTheWebItsPage) {
  main_->State.ResMode = SportMode::Synchro;
  main_->Form.Standby.checked = true;
  // On tab 2 the routine score is sorted, so the 'n/a' below makes SynchroRefresh fail after the
  // parse.
  main_->Form.SynchroTabs.index = 2;  // the rank page sorts by the routine score: "n/a" stops the refresh there
  main_->Form.DisplayFile.text = Write("Standing.txt", textfile::joinLines(TwoSolos("CANADA", "     n/a").Lines())).string();
  Tick();
  EXPECT_EQ(Runs(), 1);
  const auto& log = main_->SpyForm.MemoExtended.lines;
  // The failure is logged under SynchroRefresh, while the run still counts as one.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.find(" SynchroRefresh: ") != std::string::npos; }));
  ASSERT_TRUE(fs::exists(dir_ / "QVNTV.html"));
  // The TV page is written from the parsed standings even though the refresh failed.
  EXPECT_NE(Read(dir_ / "QVNTV.html").find("<p class=\"routine-club-name\">CANADA</p>"), std::string::npos);
}

TEST_F(ResultsPollTest, ChoosingADisplayFile) {
  int layouts = 0;
  QObject::connect(main_.get(), &Tavolux::changed, [&] { ++layouts; });
  main_->StartupDone = true;
  main_->Form.DisplayFile.text = (dir_ / "nope.txt").string();
  // A name that does not exist is shown in the memo with the words 'does not exist' and set as the
  // hint. The poll timer stays stopped.
  main_->DisplayFileChange(1);
  EXPECT_EQ(main_->Form.MainMemo.lines, (std::vector<std::string>{(dir_ / "nope.txt").string(), "does not exist"}));
  EXPECT_EQ(main_->Form.DisplayFile.hint, (dir_ / "nope.txt").string());
  EXPECT_FALSE(main_->Poll.ResultsTimer.isActive());
  // Only the handler's own changed signal, with no layouts before it.
  EXPECT_EQ(layouts, 1);  // the handler's own
  layouts = 0;

  main_->Poll.LastFileAge = 42;
  main_->Form.DisplayFile.text = Write("Standing.txt", "x\r\n").string();
  main_->DisplayFileChange(1);
  // A valid file resets the remembered age, so the next tick treats the file as new.
  EXPECT_EQ(main_->Poll.LastFileAge, 0);
  EXPECT_EQ(main_->Form.Label1.text, "Last Created: Never");
  EXPECT_EQ(layouts, 3);  // two layouts, then the handler's own
  EXPECT_TRUE(main_->Poll.ResultsTimer.isActive());
}

TEST_F(ResultsPollTest, DoubleClickReloadsATrampolineSlot) {
  fs::path f2 = Write("B.txt", "b\r\n");
  main_->Form.DisplayFile2.text = f2.string();
  // Double-clicking only does something in trampoline; in diving no slot is loaded.
  main_->DisplayFileDblClick(2);  // diving: nothing happens
  EXPECT_TRUE(parsed_.empty());
  Stand(SportMode::Trampoline, ChangeRule::NewerAcrossSlots);
  main_->DisplayFileDblClick(2);
  EXPECT_EQ(parsed_, (std::vector<int>{2}));
  // The slot is loaded and copied to Standings.txt in the working folder. LastFileAge takes the
  // copy's age, so the next tick does not see that copy as a change.
  EXPECT_EQ(Read(dir_ / "Standings.txt"), "b\r\n");
  EXPECT_EQ(main_->Poll.LastFileAge, fileAge(dir_ / "Standings.txt"));
}

TEST_F(ResultsPollTest, CursorHidesWhenTheMouseRests) {
  std::pair<int, int>& pos = ui_.pos;
  std::vector<bool>& hidden = ui_.hidden_;
  // Losing focus starts the cursor timer; gaining focus stops it.
  main_->FormDeactivate();
  EXPECT_TRUE(main_->Form.CursorTimer.isActive());
  main_->CursorTimerTimer();
  main_->CursorTimerTimer();
  pos = {6, 5};
  main_->CursorTimerTimer();
  main_->FormActivate();
  EXPECT_FALSE(main_->Form.CursorTimer.isActive());
  // The cursor is hidden only after a tick finds the mouse where it was. A move, or activating the
  // form, shows it again.
  EXPECT_EQ(hidden, (std::vector<bool>{false, true, false, false}));
}

// Notices from the file system: a rewrite is processed without waiting for
// the tick, which here is far away.
class NoticeTest : public ResultsPollTest {
 protected:
  void SetUp() override {
    ResultsPollTest::SetUp();
    Stand(SportMode::Diving);
    file_ = Write("Standing.txt", "22:41:07 Final\r\n");
    main_->Form.DisplayFile.text = file_.string();
    // A ten-minute interval keeps the tick from firing during a test, so any later run comes from
    // a notice or a share check.
    main_->Poll.ResultsTimer.setInterval(600000);
    main_->Poll.ResultsTimer.start();
    // The first tick records the file's age and starts the baseline of one run.
    Tick();
    ASSERT_EQ(Runs(), 1);
  }
  // Runs the event loop until `runs` processing runs happened or 3 s passed.
  bool WaitForRuns(int runs) {
    QElapsedTimer t;
    t.start();
    while (Runs() < runs && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return Runs() >= runs;
  }
  void Settle(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  fs::path file_;
};

TEST_F(NoticeTest, ARewriteInPlaceOrByRenameIsProcessedAtOnce) {
  const int scroll = main_->Poll.ScrollCounter;
  // In place, as most meet managers write.
  Write("Standing.txt", "22:41:08 Final\r\nsecond\r\n");
  ASSERT_TRUE(WaitForRuns(2));
  EXPECT_EQ(main_->Form.MainMemo.lines, (std::vector<std::string>{"22:41:08 Final", "second"}));
  // A new file renamed over the old one; the watch must follow it.
  for (int k = 3; k <= 4; ++k) {
    // Two renames in a row show that the watch is set up again after each replacement, not only
    // after the first.
    ASSERT_TRUE(textfile::writeAtomic(file_, "22:41:" + std::to_string(k + 6) + " Final\r\n"));
    ASSERT_TRUE(WaitForRuns(k)) << "rename " << k;
  }
  EXPECT_EQ(main_->Form.MainMemo.lines, (std::vector<std::string>{"22:41:10 Final"}));
  // Notices drive no paging or legends: that stays with the tick.
  EXPECT_EQ(main_->Poll.ScrollCounter, scroll);
}

TEST_F(NoticeTest, AFileWrittenInChunksEndsReadWhole) {
  std::string whole;
  // 40 lines of about 70 bytes, written 512 bytes at a time with a flush after each, so notices
  // can come mid-file.
  for (int k = 0; k < 40; ++k) whole += "line " + std::to_string(k) + std::string(60, '.') + "\r\n";
  {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    for (std::size_t at = 0; at < whole.size(); at += 512) {
      out.write(whole.data() + at, static_cast<std::streamsize>(std::min<std::size_t>(512, whole.size() - at)));
      out.flush();
    }
  }
  ASSERT_TRUE(WaitForRuns(2));
  // An early run may see part of the file; after settling, the last state read must be the whole
  // file.
  Settle(100);
  EXPECT_EQ(main_->Form.MainMemo.lines, textfile::splitLines(whole));
}

TEST_F(NoticeTest, NoticesWaitWhileThePollIsHeldAndWithPollOnly) {
  struct Case {
    const char* name;
    std::function<void()> hold, release;
    bool byTick;
  } cases[] = {
      // An upload holds the poll: the change noticed meanwhile is taken as
      // soon as it lets go, not at the tick (ten minutes away here).
      {"held", [this] { main_->Poll.ResultsTimer.stop(); }, [this] { main_->Poll.ResultsTimer.start(); }, false},
      {"poll only", [this] { main_->Poll.SetNotifications(false); }, [this] { main_->Poll.SetNotifications(true); },
       true},
  };
  int runs = Runs();
  for (auto& c : cases) {
    c.hold();
    Write("Standing.txt", std::string("22:41:20 ") + c.name + "\r\n");
    // 200 ms of events with no run shows that the notice was held rather than taken.
    Settle(200);
    EXPECT_EQ(Runs(), runs) << c.name;
    c.release();
    if (c.byTick) Tick();
    EXPECT_TRUE(WaitForRuns(++runs)) << c.name;
  }
  // And notices work again afterwards.
  Write("Standing.txt", "22:41:30 Final\r\n");
  EXPECT_TRUE(WaitForRuns(runs + 1));
}

TEST_F(NoticeTest, NoticesAboutOtherFilesInTheFolderRunNothing) {
  // Five writes to other files in the watched folder; none is a display file, so the count stays
  // at one.
  for (int k = 0; k < 5; ++k) Write("Other" + std::to_string(k) + ".txt", "x");
  Settle(200);
  EXPECT_EQ(Runs(), 1);
}

TEST_F(NoticeTest, AClosedWriteIsTakenAtOnceAndAWriterThatKeepsTheFileOpenIsWaitedFor) {
  // Systems without close-write notices skip this test.
  if (!main_->Poll.CloseWriteNotices()) GTEST_SKIP() << "no close-write notices on this system";
  // A bare modify now waits ten minutes: only a close or a move can run it.
  main_->Poll.NoticeSettleMs = 600000;
  {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << "22:41:40 Open\r\n";
    out.flush();
    Settle(200);
    // The stream is still open here, so the flushed write alone must not cause a run.
    EXPECT_EQ(Runs(), 1) << "read while its writer still holds it open";
  }
  // The stream closes at the end of the block, and that close notice brings the run.
  ASSERT_TRUE(WaitForRuns(2));
  EXPECT_EQ(main_->Form.MainMemo.lines, (std::vector<std::string>{"22:41:40 Open"}));
  // Written elsewhere and moved in whole.
  ASSERT_TRUE(textfile::writeAtomic(file_, "22:41:41 Moved\r\n"));
  ASSERT_TRUE(WaitForRuns(3));
  EXPECT_EQ(main_->Form.MainMemo.lines, (std::vector<std::string>{"22:41:41 Moved"}));
}

// A share whose notices never tell of the meet manager's writes: the file
// system's type names it, and its size and time are checked every 100 ms.
TEST_F(NoticeTest, ADisplayFileOnANetworkShareIsToldAndCheckedEvery100Ms) {
  ResultsPoll& poll = main_->Poll;
  const auto Logged = [this](const std::string& text) {
    const auto& lines = main_->SpyForm.MemoExtended.lines;
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  // As on such a share, no notice arrives here.
  poll.SetNotifications(false);
  int runs = Runs();
  struct Case {
    ShareKind kind;
    const char* name;
  } cases[] = {{ShareKind::Smb, "CIFS/SMB"}, {ShareKind::Nfs, "NFS"}, {ShareKind::Fuse, "FUSE"}};
  for (const Case& c : cases) {
    // Only the display file's folder reports the share kind; any other folder reads as local.
    poll.FileSystemOf = [&](const fs::path& folder) {
      return folder == file_.parent_path() ? c.kind : ShareKind::Local;
    };
    poll.WatchDisplayFiles();
    // A second call with the same share must not log it again, which the count of one checks.
    poll.WatchDisplayFiles();
    EXPECT_EQ(poll.NetworkShare(), c.name);
    EXPECT_EQ(Logged(std::string("Display file on a network share (") + c.name + "): checked every 100 ms"), 1);
    EXPECT_TRUE(poll.ShareTimer.isActive());
    // The share timer checks the file's size and time every 100 ms, and this check finds the
    // change without a notice.
    EXPECT_EQ(poll.ShareTimer.interval(), 100);
    UpdateLinkStatus(*main_);
    EXPECT_EQ(main_->Form.DisplayFileStatus.text, "network share: checked every 100 ms");
    // The tick is ten minutes away and notices are off: the check finds it.
    Write("Standing.txt", std::string("22:42:00 ") + c.name + "\r\n");
    ASSERT_TRUE(WaitForRuns(++runs)) << c.name;
    EXPECT_EQ(main_->Form.MainMemo.lines, (std::vector<std::string>{std::string("22:42:00 ") + c.name}));

    poll.FileSystemOf = [](const fs::path&) { return ShareKind::Local; };
    // Back on a local folder, the switch is logged once, the share timer stops and the status
    // returns to the one-second check.
    poll.WatchDisplayFiles();
    EXPECT_EQ(Logged(std::string("Display file no longer on a network share (") + c.name + ")"), 1);
    EXPECT_FALSE(poll.ShareTimer.isActive());
    UpdateLinkStatus(*main_);
    EXPECT_EQ(main_->Form.DisplayFileStatus.text, "checked every second");
  }
}

// The hall's outputs of a run never wait for the web build: when it starts,
// the overlay and the broker already have the new state.
TEST_F(ResultsPollTest, TheOverlayGetsTheRunBeforeTheWebBuild) {
  main_->State.ResMode = SportMode::Diving;
  main_->Form.DisplayFile.text = Write("Standing.txt", textfile::joinLines(SampleFinal().lines)).string();
  main_->Feeds.StartOverlay(FreeLoopbackPort());
  ASSERT_TRUE(main_->Feeds.Overlay);
  std::vector<std::uint64_t> atWebBuild;
  // Records the overlay's sequence when publish is emitted, the point where the web build starts.
  QObject::connect(&main_->Poll, &ResultsPoll::publish, [&] { atWebBuild.push_back(main_->Feeds.Overlay->Sequence()); });
  const std::uint64_t before = main_->Feeds.Overlay->Sequence();
  Tick();
  ASSERT_EQ(atWebBuild.size(), 1u);
  // A larger sequence means the overlay was sent the run before publish was emitted.
  EXPECT_GT(atWebBuild[0], before);
}
