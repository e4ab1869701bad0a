// The routine clock, the required elements and the custom standings.
#include "synchro/routine_clock.h"

#include <gtest/gtest.h>

#include "core/text_ops.h"

namespace {

class ReadyUi : public OperatorUi {
 public:
  void ShowReadyMessage() override { ++ready; }
  int ready = 0;
};

// clock is declared after c, board, ui, now and sent because members are built in declaration
// order and its constructor takes them. Its callbacks record each sent board line and read the
// time from now.
struct Clock : ::testing::Test {
  ResultsControls c;
  TNumberBoardForm board;
  ReadyUi ui;
  double now = 1000;  // seconds on the test's own clock
  std::vector<std::pair<int, std::string>> sent;
  RoutineClock clock{c, board, ui, [this](int line, int, const std::string& t) { sent.emplace_back(line, t); },
                     [this] { return now; }};
  SynchroEvent e;

  void SetUp() override {
    e.kind = 2;  // a team
    // Each description ends in a tab, and the board lines expected below show it removed. The
    // second and fifth descriptions are long enough to need two lines.
    const char* d[] = {"HIGHLIGHT LIFT\t", "AAAAAAAA AAAAAAAA AAAAAAAA AAAAAAAA AAAA\t", "PAIR ACROBATIC\t",
                       "HYBRID ONE\t", "THE FIFTH ELEMENT OF THIS ROUTINE IS LONG\t"};
    for (std::size_t i = 0; i < 5; ++i) e.elements[i] = {"K" + std::to_string(i + 1), d[i]};
  }
};

}  // namespace

TEST_F(Clock, StartStopAndRestartCountFromTheFirstStart) {
  clock.SynStartStopClick(e);
  EXPECT_EQ(c.SynStartStop.caption, "Stop Clock");
  EXPECT_TRUE(clock.Running());
  now += 65.4;
  clock.SynClockTimerTimer();
  // At 65.4 s a running clock shows whole seconds; stopping it shows tenths.
  EXPECT_EQ(board.Line(10), "TIME: 1:05");
  clock.SynStartStopClick(e);
  EXPECT_EQ(board.Line(10), "TIME: 1:05.4");
  EXPECT_EQ(c.SynStartStop.caption, "Start Clock");
  EXPECT_FALSE(clock.Running());
  now += 10;  // a restart keeps the first start
  clock.SynStartStopClick(e);
  clock.SynClockTimerTimer();
  // 1:05.4 plus 10 s gives 75.4 s, which is shown as 1:15.
  EXPECT_EQ(board.Line(10), "TIME: 1:15");
  clock.SynResetClick(e);
  EXPECT_EQ(board.Line(10), "TIME: 0:00.0");
  EXPECT_EQ(c.ClockElapsed, 0);
  EXPECT_FALSE(clock.Running());
}

TEST_F(Clock, PastNinetyNineMinutesItStartsAgain) {
  clock.SynStartStopClick(e);
  // 5999 s is 99:59. One more second reaches 6000, and the display starts again from 0:00.
  now += 5999;
  clock.SynClockTimerTimer();
  EXPECT_EQ(board.Line(10), "TIME: 99:59");
  now += 1;
  clock.SynClockTimerTimer();
  EXPECT_EQ(board.Line(10), "TIME: 0:00");
  now += 3;
  clock.SynClockTimerTimer();
  EXPECT_EQ(board.Line(10), "TIME: 0:03");
}

TEST_F(Clock, LongDescriptionsSplitOnWholeWords) {
  // The first part keeps its trailing space: 27 characters, made of three whole words and their
  // spaces.
  auto [first, rest] = SplitDescription("AAAAAAAA AAAAAAAA AAAAAAAA AAAAAAAA AAAA");
  EXPECT_EQ(first, "AAAAAAAA AAAAAAAA AAAAAAAA ");
  EXPECT_EQ(rest, "AAAAAAAA AAAA");
  c.SynchroTabs.index = 1;
  clock.ShowRequiredClick(e);
  EXPECT_EQ(board.Line(3), " 1. HIGHLIGHT LIFT");
  EXPECT_EQ(board.Line(5), " 2. AAAAAAAA AAAAAAAA AAAAAAAA ");
  EXPECT_EQ(board.Line(6), "    AAAAAAAA AAAA");
  EXPECT_EQ(board.Line(9), " 4. HYBRID ONE");
  EXPECT_EQ(board.Line(11), " 5. THE FIFTH ELEMENT OF THIS ");  // no line below it for the rest
  EXPECT_EQ(board.Line(2), "");
}

TEST_F(Clock, SevenPressesAfterAResetOnThePresentationPage) {
  c.SynchroTabs.index = 3;
  for (int k = 2; k <= 11; ++k) board.SetLine(k, "x");
  board.SetLine(10, "TIME: 1:02");
  c.ElementStep = -1;  // what a reset leaves
  clock.ShowRequiredClick(e);  // the clear request
  EXPECT_EQ(board.Line(3), "");  // a team clears from line 3
  EXPECT_EQ(board.Line(10), "TIME: 1:02");  // the clock stays
  EXPECT_EQ(ui.ready, 0);
  clock.ShowRequiredClick(e);  // first step: the ready window
  EXPECT_EQ(ui.ready, 1);
  clock.ShowRequiredClick(e);
  EXPECT_EQ(board.Line(7), "NEXT REQUIRED ELEMENT");
  EXPECT_EQ(board.Line(8), "HIGHLIGHT LIFT");
  clock.ShowRequiredClick(e);
  EXPECT_EQ(board.Line(8), "AAAAAAAA AAAAAAAA AAAAAAAA ");  // not indented here
  EXPECT_EQ(board.Line(9), "AAAAAAAA AAAA");
  for (int i = 0; i < 3; ++i) clock.ShowRequiredClick(e);
  EXPECT_EQ(board.Line(8), "THE FIFTH ELEMENT OF THIS ");
  EXPECT_EQ(board.Line(9), "ROUTINE IS LONG");
  clock.ShowRequiredClick(e);  // the seventh: clear and rest
  for (int k : {6, 7, 8}) EXPECT_EQ(board.Line(k), "") << k;
  EXPECT_EQ(c.ElementStep, 0);
}

TEST(CustomStandingsFile, LinesReadBackFieldByField) {
  CustomStandings s;
  s.title = "Trophy Standings";
  s.rows[0] = {"1", "CANADA", "91.5"};
  std::vector<std::string> lines = CustomStandingsLines(s);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[1], "1  CANADA                  91.5");
  EXPECT_EQ(lines[10], std::string(31, ' '));
}
