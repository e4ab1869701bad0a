#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>

#include "app_test_util.h"
#include "main_form.h"

namespace fs = std::filesystem;

class ResultsPollTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    main_ = std::make_unique<TMainForm>(dir_);
    main_->hooks.buildWebResults = [this](int kind, int trigger) {
      EXPECT_EQ(kind, 0);
      triggers_.push_back(trigger);
    };
    main_->hooks.trampolineParse = [this](int slot) { parsed_.push_back(slot); };
  }
  int Runs() const { return static_cast<int>(triggers_.size()); }
  void Tick() { main_->ResultsTimerTimer(); }

  std::unique_ptr<TMainForm> main_;
  std::vector<int> triggers_;
  std::vector<int> parsed_;
};

TEST_F(ResultsPollTest, DivingReloadsOnAnyChangeOfAgeEvenWithinOneSecond) {
  fs::path file = Write("Standing.txt", "22:41:07 Final\r\nline two\r\n");
  main_->DisplayFile.text = file.string();
  Stamp(file, 300);
  Tick();
  ASSERT_EQ(Runs(), 1);
  EXPECT_EQ(main_->MainMemo.lines, (std::vector<std::string>{"22:41:07 Final", "line two"}));
  EXPECT_EQ(main_->Label1.text, "Last Created: 22:41:07");
  EXPECT_EQ(main_->Label1.color, clLime);
  EXPECT_TRUE(main_->GreenTimer.isActive());
  EXPECT_TRUE(main_->ResultsTimer.isActive());
  EXPECT_TRUE(main_->ResultsPending);
  ASSERT_EQ(main_->SpyForm.MemoExtended.lines.size(), 1u);
  EXPECT_TRUE(main_->SpyForm.MemoExtended.lines[0].ends_with(" BuildWebResults from ResultsTimerTimer"));

  Tick();  // unchanged
  EXPECT_EQ(Runs(), 1);

  Write("Standing.txt", "22:41:08 Final\r\n");
  Stamp(file, 700);  // 400 ms later: a second change in the same second
  Tick();
  EXPECT_EQ(Runs(), 2);
  EXPECT_EQ(main_->Label1.text, "Last Created: 22:41:08");

  Stamp(file, 100);  // restored from a backup: older, still a change
  Tick();
  EXPECT_EQ(Runs(), 3);

  main_->GreenTimerTimer();
  EXPECT_FALSE(main_->GreenTimer.isActive());
  EXPECT_EQ(main_->Label1.color, clBtnFace);
  EXPECT_EQ(main_->Label1.text, "Last Created: 22:41:08");
}

TEST_F(ResultsPollTest, TrampolineTakesOnlyNewerFilesInSlotOrder) {
  main_->ResMode = Trampoline;
  fs::path f1 = Write("A.txt", "a\r\n"), f2 = Write("B.txt", "b\r\n");
  main_->DisplayFile.text = f1.string();
  main_->DisplayFile2.text = f2.string();
  main_->DisplayFile3.text = (dir_ / "missing.txt").string();
  Stamp(f1, 1000);
  Stamp(f2, 2000);
  Tick();
  EXPECT_EQ(parsed_, (std::vector<int>{1, 2}));
  EXPECT_EQ(triggers_, (std::vector<int>{2}));
  EXPECT_EQ(main_->MainMemo.lines, (std::vector<std::string>{"b"}));
  const auto& spy = main_->SpyForm.ScbSpy.lines;
  ASSERT_EQ(spy.size(), 4u);
  EXPECT_EQ(spy[0], "#1 " + std::to_string(fileAge(f1)) + "  0");
  EXPECT_EQ(spy[1], "#1 uploaded");
  EXPECT_EQ(spy[2], "#2 " + std::to_string(fileAge(f2)) + "  " + std::to_string(fileAge(f1)));
  EXPECT_EQ(spy[3], "#2 uploaded");

  Stamp(f1, 1500);  // written later but stamped older than slot 2: not picked up
  Tick();
  EXPECT_EQ(Runs(), 1);
  Stamp(f1, 2500);
  Tick();
  EXPECT_EQ(triggers_, (std::vector<int>{2, 1}));
  EXPECT_EQ(main_->ScreenForm.LYettoDive.text, "");  // legends are never touched in trampoline
}

TEST_F(ResultsPollTest, PagesLongGridsEveryTwelveTicks) {
  StringGrid& spectator = main_->ScreenForm.ResGrid;
  spectator.setRowCount(30);
  spectator.defaultRowHeight = 20;
  spectator.bounds.height = 11 * 20;  // header + 10 rows
  main_->ScreenForm.PanelMain.bounds.height = 11 * 20;  // the re-fit keeps that height
  StringGrid& commentator = main_->CommentatorForm.ResGrid;
  commentator.setRowCount(5);  // all rows fit: never pages
  commentator.bounds.height = 11 * 20;
  commentator.defaultRowHeight = 20;
  std::vector<int> tops;
  for (int i = 0; i < 48; ++i) {
    Tick();
    if (main_->ScrollCounter == 0) tops.push_back(spectator.topRow);
    EXPECT_EQ(commentator.topRow, 1);
  }
  EXPECT_EQ(tops, (std::vector<int>{11, 21, 1, 11}));
}

TEST_F(ResultsPollTest, LegendsAlternateWithBlankTicksInTheChosenLanguage) {
  struct Case {
    SportMode sport;
    bool french;
    const char* yet;
    const char* rank;
  } cases[] = {
      {Diving, false, " * - Yet to dive in current round", "Rank - current(previous)   "},
      {Synchro, false, " * - Yet to compete", "Rank - current(previous)   "},
      {Diving, true, " * - N`a pas plong\xe9 dans cette ronde en cours", "Pos. - en cours(ant.)   "},
      {Synchro, true, " * - N`a pas compet\xe9", "Pos. - en cours(ant.)   "},
  };
  for (const auto& c : cases) {
    main_->ResMode = c.sport;
    main_->FrenchNow = c.french;
    main_->ScrollCounter = 0;
    Tick();  // counter 1
    EXPECT_EQ(main_->ScreenForm.LYettoDive.text, c.yet);
    EXPECT_EQ(main_->ScreenForm.LRankNote.text, c.rank);
    main_->ScrollCounter = 7;
    Tick();  // counter 8
    EXPECT_EQ(main_->ScreenForm.LYettoDive.text, "");
    EXPECT_EQ(main_->ScreenForm.LRankNote.text, "");
  }
}

TEST_F(ResultsPollTest, OutputCopiesOnlyWithTheOption) {
  fs::path meet = dir_ / "meet";
  fs::create_directory(meet);
  std::string bytes = "22:41:07 x\r\n\xe9t\xe9\r\n";
  fs::path file = meet / "Standing.txt";
  ASSERT_TRUE(textfile::writeAtomic(file, bytes));
  ASSERT_TRUE(textfile::writeAtomic(meet / "STANDINGTRICASTER.TXT", "tri\r\n"));
  main_->DisplayFile.text = file.string();
  Tick();
  EXPECT_EQ(Runs(), 1);
  EXPECT_FALSE(fs::exists(dir_ / "Output"));

  main_->CreateStandingstxt1Click();
  EXPECT_TRUE(main_->CreateStandingstxt1.checked);
  EXPECT_TRUE(fs::is_directory(dir_ / "Output"));
  EXPECT_EQ(main_->LastFileAge, 0);
  EXPECT_EQ(main_->Label1.text, "Last Created: Never");
  Tick();
  EXPECT_EQ(Runs(), 2);
  EXPECT_EQ(Read(dir_ / "Output" / "Standings.txt"), bytes);
  EXPECT_EQ(Read(dir_ / "Output" / "STANDINGTRICASTER.TXT"), "tri\r\n");
}

TEST_F(ResultsPollTest, BadDisplayFilesNeverStopThePoll) {
  fs::path file = dir_ / "Standing.txt";
  main_->DisplayFile.text = file.string();
  Tick();  // missing: nothing happens
  EXPECT_EQ(Runs(), 0);
  EXPECT_EQ(main_->MainMemo.lines, (std::vector<std::string>{"Sample Text"}));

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
    Stamp(file, ms += 10);
    Tick();
    EXPECT_EQ(Runs(), ms / 10) << c.what;
    EXPECT_EQ(main_->MainMemo.lines.size(), c.lines) << c.what;
    EXPECT_TRUE(main_->ResultsTimer.isActive()) << c.what;
  }
  EXPECT_EQ(main_->Label1.text, "Last Created: 12345678");

  if (::geteuid() != 0) {  // root reads any file
    Write("Standing.txt", "locked\r\n");
    Stamp(file, ms += 10);
    ::chmod(file.c_str(), 0);
    Tick();
    EXPECT_EQ(Runs(), ms / 10 - 1);  // the load failed: no run
    ::chmod(file.c_str(), 0644);
    Tick();
    EXPECT_EQ(Runs(), ms / 10 - 1);  // same age: not retried until it changes
    Stamp(file, ms += 10);
    Tick();
    EXPECT_EQ(main_->MainMemo.lines, (std::vector<std::string>{"locked"}));
  }
}

TEST_F(ResultsPollTest, ErrorsOfTheSportWorkAreReportedAndThePollGoesOn) {
  std::vector<std::string> reported;
  main_->hooks.reportError = [&](const std::string& e) { reported.push_back(e); };
  main_->hooks.synchroPanelReset = [] { throw std::runtime_error("'7,5' is not a valid floating point value"); };
  main_->DisplayFile.text = Write("Standing.txt", "x\r\n").string();
  Tick();
  EXPECT_EQ(reported, (std::vector<std::string>{"'7,5' is not a valid floating point value"}));
  EXPECT_EQ(Runs(), 1);
  EXPECT_TRUE(main_->ResultsTimer.isActive());

  main_->ResMode = Synchro;  // the synchro parse's errors are swallowed
  main_->hooks.synchroPanelReset = nullptr;
  main_->hooks.synchroRefresh = [] { throw std::runtime_error("bad synchro"); };
  main_->LastFileAge = 0;
  Tick();
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(Runs(), 2);
}

TEST_F(ResultsPollTest, ATickDuringARunDoesNotStartASecondOne) {
  main_->DisplayFile.text = Write("Standing.txt", "x\r\n").string();
  main_->hooks.buildWebResults = [this](int, int t) {
    triggers_.push_back(t);
    // The upload channel restarts the timer mid-build and the tick fires.
    main_->LastFileAge = 0;
    EXPECT_TRUE(main_->Busy());
    main_->ResultsTimerTimer();
  };
  Tick();
  EXPECT_EQ(Runs(), 1);
  EXPECT_FALSE(main_->Busy());
}

namespace {
// A synchro standings line: start number at 77-79, the two totals at 157-163 and 164-170.
std::string SynchroLine(const std::string& start, const std::string& prelim, const std::string& total) {
  std::string line(170, ' ');
  line.replace(76, 3, (start + "   ").substr(0, 3));
  line.replace(156, 7, (prelim + "       ").substr(0, 7));
  line.replace(163, 7, (total + "       ").substr(0, 7));
  return line;
}
}  // namespace

TEST_F(ResultsPollTest, SynchroPutsTeamsStillToCompeteInStartOrder) {
  main_->ResMode = Synchro;
  std::vector<std::string> lines(14, "header");
  lines.push_back(SynchroLine("4", "80.100", "160.200"));  // has competed: keeps its place
  lines.push_back(SynchroLine("9", "", "0.000"));
  lines.push_back(SynchroLine(" 2", "0.000", "0.000"));
  lines.push_back("");  // a stray blank line sorts last
  lines.push_back(SynchroLine("5", "", "0.000"));
  main_->DisplayFile.text = Write("Standing.txt", textfile::joinLines(lines)).string();
  Tick();
  const auto& got = main_->MainMemo.lines;
  ASSERT_EQ(got.size(), 19u);
  EXPECT_EQ(got[14], lines[14]);
  EXPECT_EQ(got[15], lines[16]);
  EXPECT_EQ(got[16], lines[18]);
  EXPECT_EQ(got[17], lines[15]);
  EXPECT_EQ(got[18], "");

  std::vector<std::string> shortFile(14, "x");
  shortFile[3] = SynchroLine("9", "", "0.000");
  Write("Standing.txt", textfile::joinLines(shortFile));
  main_->LastFileAge = 0;
  Tick();
  EXPECT_EQ(main_->MainMemo.lines, shortFile);
}

TEST_F(ResultsPollTest, ChoosingADisplayFile) {
  int layouts = 0;
  main_->hooks.afterLayout = [&] { ++layouts; };
  main_->StartupDone = true;
  main_->DisplayFile.text = (dir_ / "nope.txt").string();
  main_->DisplayFileChange(1);
  EXPECT_EQ(main_->MainMemo.lines, (std::vector<std::string>{(dir_ / "nope.txt").string(), "does not exist"}));
  EXPECT_EQ(main_->DisplayFile.hint, (dir_ / "nope.txt").string());
  EXPECT_FALSE(main_->ResultsTimer.isActive());
  EXPECT_EQ(layouts, 0);

  main_->LastFileAge = 42;
  main_->DisplayFile.text = Write("Standing.txt", "x\r\n").string();
  main_->DisplayFileChange(1);
  EXPECT_EQ(main_->LastFileAge, 0);
  EXPECT_EQ(main_->Label1.text, "Last Created: Never");
  EXPECT_EQ(layouts, 2);
  EXPECT_TRUE(main_->ResultsTimer.isActive());
}

TEST_F(ResultsPollTest, DoubleClickReloadsATrampolineSlot) {
  fs::path f2 = Write("B.txt", "b\r\n");
  main_->DisplayFile2.text = f2.string();
  main_->DisplayFileDblClick(2);  // diving: nothing happens
  EXPECT_TRUE(parsed_.empty());
  main_->ResMode = Trampoline;
  main_->DisplayFileDblClick(2);
  EXPECT_EQ(parsed_, (std::vector<int>{2}));
  EXPECT_EQ(Read(dir_ / "Standings.txt"), "b\r\n");
  EXPECT_EQ(main_->LastFileAge, fileAge(dir_ / "Standings.txt"));
}

TEST_F(ResultsPollTest, CursorHidesWhenTheMouseRests) {
  std::pair<int, int> pos{5, 5};
  std::vector<bool> hidden;
  main_->hooks.cursorPos = [&] { return pos; };
  main_->hooks.setCursorHidden = [&](bool h) { hidden.push_back(h); };
  main_->FormDeactivate();
  EXPECT_TRUE(main_->CursorTimer.isActive());
  main_->CursorTimerTimer();
  main_->CursorTimerTimer();
  pos = {6, 5};
  main_->CursorTimerTimer();
  main_->FormActivate();
  EXPECT_FALSE(main_->CursorTimer.isActive());
  EXPECT_EQ(hidden, (std::vector<bool>{false, true, false, false}));
}
