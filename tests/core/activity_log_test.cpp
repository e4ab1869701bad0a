#include "core/activity_log.h"

#include <gtest/gtest.h>

#include <regex>

TEST(ActivityLog, UploadLogDropsItsFirstHundredLinesPastFiveHundred) {
  TSpyForm spy;
  for (int i = 1; i <= 500; ++i) spy.AddUploadLine("line " + std::to_string(i));
  EXPECT_EQ(spy.memo1.lines.size(), 500u);
  spy.AddUploadLine("line 501");
  ASSERT_EQ(spy.memo1.lines.size(), 401u);
  EXPECT_EQ(spy.memo1.lines.front(), "line 101");
  EXPECT_EQ(spy.memo1.lines.back(), "line 501");
  spy.AddUploadStatus("Transfer complete");
  // Status lines get an HH:MM:SS time stamp and two blanks ahead of the text, unlike plain upload
  // lines.
  EXPECT_TRUE(std::regex_match(spy.memo1.lines.back(), std::regex(R"(\d\d:\d\d:\d\d  Transfer complete)")));
}

TEST(ActivityLog, ExtendedAndScoreboardLogsKeepTheirNewestLines) {
  TSpyForm spy;
  const std::size_t limit = TSpyForm::kLongLogLines;
  for (std::size_t i = 1; i <= limit + 1; ++i) {
    spy.AddExtended("run " + std::to_string(i));
    spy.AddScbSpy("frame " + std::to_string(i));
  }
  for (const Memo* memo : {&spy.MemoExtended, &spy.ScbSpy}) {
    // One line past the limit drops the oldest limit/5 lines; with a limit of 1000, 801 lines stay
    // and the first ends in " 201".
    ASSERT_EQ(memo->lines.size(), limit + 1 - limit / 5);
    EXPECT_TRUE(memo->lines.front().ends_with(" " + std::to_string(limit / 5 + 1)));
    EXPECT_TRUE(memo->lines.back().ends_with(" " + std::to_string(limit + 1)));
  }
}

TEST(ActivityLog, ClearEmptiesOnlyTheActiveTabAndShowPlacesAndResets) {
  TSpyForm spy;
  spy.AddUploadLine("u");
  spy.AddExtended("e");
  spy.AddScbSpy("s");
  spy.Memo2.lines = {"athlete"};
  spy.LogOptions.index = TSpyForm::ScbSpyTab;
  spy.ClearClick();
  EXPECT_TRUE(spy.ScbSpy.lines.empty());
  EXPECT_EQ(spy.memo1.lines.size(), 1u);
  EXPECT_EQ(spy.MemoExtended.lines.size(), 1u);
  EXPECT_EQ(spy.Memo2.lines.size(), 1u);

  // The window goes to the right of the given rectangle (left 20 + width 760 = 780) at the same
  // top; the upload tab is chosen, the extended log and Memo2 are emptied, and the upload log is
  // kept.
  spy.Show({20, 30, 760, 560});
  EXPECT_TRUE(spy.visible);
  EXPECT_EQ(spy.bounds.left, 780);
  EXPECT_EQ(spy.bounds.top, 30);
  EXPECT_EQ(spy.LogOptions.index, TSpyForm::UploadTab);
  EXPECT_TRUE(spy.MemoExtended.lines.empty());
  EXPECT_TRUE(spy.Memo2.lines.empty());
  EXPECT_EQ(spy.memo1.lines.size(), 1u);
  spy.HideClick();
  EXPECT_FALSE(spy.visible);
}
