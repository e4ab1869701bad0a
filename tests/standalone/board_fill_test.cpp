#include <gtest/gtest.h>

#include "standalone/scb_watch.h"

using lumaro::fillBoard;

namespace {

std::vector<std::string> lines(int n, bool time = false) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back(i == 1 && time ? "TIME: 12:00" : "Line " + std::to_string(i));
  return v;
}

// One table row; name also becomes the test's suffix through the generator lambda below.
struct Case {
  const char* name;
  int count;
  bool time;
  int firstLine;   // 1-based line on row 1; 0 when every row is blank
  int filledRows;  // rows that hold a line
};

class BoardFill : public ::testing::TestWithParam<Case> {};

TEST_P(BoardFill, RowsTakeTheRightLines) {
  const Case& c = GetParam();
  auto in = lines(c.count, c.time);
  auto rows = fillBoard(in);
  for (int r = 0; r < lumaro::kBoardRows; ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    if (r < c.filledRows)
      EXPECT_EQ(rows[r], in[static_cast<std::size_t>(c.firstLine - 1 + r)]);
    else
      EXPECT_EQ(rows[r], " ");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BoardFill,
    ::testing::Values(Case{"TwentyLinesWithoutTimeShowLines4To15", 20, false, 4, 12},
                      Case{"TimeInLine1ShowsLines1To12", 20, true, 1, 12},
                      Case{"TimeWithFifteenLinesStillTwelveRows", 15, true, 1, 12},
                      Case{"EightLinesBlankRows6To12", 8, false, 4, 5},
                      Case{"FifteenLinesFillEveryRow", 15, false, 4, 12},
                      Case{"ThreeLinesLeaveTheBoardBlank", 3, false, 0, 0},
                      Case{"EmptyFileLeavesTheBoardBlank", 0, false, 0, 0},
                      Case{"TimeOnlyLine", 1, true, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardFill, TimeOutsideTheFirstLineDoesNotCount) {
  std::vector<std::string> in = lines(16);
  in[1] = "TIME: 12:00";
  EXPECT_EQ(fillBoard(in)[0], "Line 4");
}

TEST(BoardFill, LinesPastFifteenAreNeverShown) {
  auto rows = fillBoard(lines(10000));
  EXPECT_EQ(rows[0], "Line 4");
  EXPECT_EQ(rows[11], "Line 15");
}

// The explicit length keeps the leading NUL byte and all 10 bytes in the string, and row 1 must
// reproduce them exactly.
TEST(BoardFill, BytesPassThroughUnchanged) {
  std::vector<std::string> in(4, "x");
  in[3] = std::string("\0\xff\x80 DIVING", 10);
  EXPECT_EQ(fillBoard(in)[0], in[3]);
}

// Hours and minutes are joined by a colon and seconds by a dot, each zero-padded to two digits;
// the count follows after two spaces.
TEST(FailureText, TimeAsHoursMinutesDotSeconds) {
  EXPECT_EQ(lumaro::failureText({9, 5, 7}, 3), "Last Failure at 09:05.07  Cnt:3");
}

}  // namespace
