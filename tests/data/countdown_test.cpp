/*
 * Checks CountdownText, which gives the time from a clock reading h:m:s to a target H:M as
 * HH:MM:SS and shows 00:00:00 once the target is reached or passed. A brute-force test compares it
 * with plain second arithmetic over whole days. The last test checks that ShowCountdownText
 * spreads text over eight labels and that LayoutCountdown sizes and centres them.
 */
#include "data/countdown.h"

#include <gtest/gtest.h>

#include <cstdio>

// 12:00:00 to a 0:00 target gives zero, not twelve hours: a target earlier in the day counts as
// passed rather than as tomorrow.
TEST(Countdown, TheExamples) {
  struct Case {
    int h, m, s, H, M;
    const char* shown;
  } cases[] = {
      {9, 58, 30, 10, 10, "00:11:30"}, {10, 9, 59, 10, 10, "00:00:01"}, {10, 10, 0, 10, 10, "00:00:00"},
      {9, 58, 0, 10, 0, "00:02:00"},   {12, 0, 0, 0, 0, "00:00:00"},    {23, 59, 59, 0, 0, "00:00:00"},
      {8, 30, 0, 10, 10, "01:40:00"},  {11, 0, 0, 10, 10, "00:00:00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CountdownText(c.h, c.m, c.s, c.H, c.M), c.shown) << c.h << ":" << c.m << ":" << c.s;
}

// At every second of a day, against a count in whole seconds.
TEST(Countdown, EverySecondOfADayAgreesWithAPlainCount) {
  for (int H : {0, 10, 23})
    for (int M : {0, 10, 59})
      for (int now = 0; now < 24 * 3600; ++now) {
        int h = now / 3600, m = now / 60 % 60, s = now % 60;
        // Whole seconds to the target, where zero or less means passed; for 9:58:30 to 10:10 that
        // is 36600 - 35910 = 690 s, shown as 00:11:30.
        int left = H * 3600 + M * 60 - now;
        char expected[16];
        if (left <= 0) std::snprintf(expected, sizeof expected, "00:00:00");
        else std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
        // ASSERT stops at the first mismatch instead of reporting up to a whole day of failures.
        ASSERT_EQ(CountdownText(h, m, s, H, M), expected) << h << ":" << m << ":" << s << " to " << H << ":" << M;
      }
}

TEST(Countdown, TextAndLayoutOfTheEightLabels) {
  TCountDownForm f;
  // Five characters fill labels 0 to 4 one each, and the labels after them are emptied.
  ShowCountdownText(f, "01:02");
  EXPECT_EQ(f.LCount[0].text, "0");
  EXPECT_EQ(f.LCount[2].text, ":");
  EXPECT_EQ(f.LCount[5].text, "");
  FixedTextMetrics m;
  Font font;
  font.size = 18;
  LayoutCountdown(f, font, m);
  int w = m.TextWidth(Font{"Arial", 54}, " 8"), c = m.TextWidth(Font{"Arial", 54}, " :");
  EXPECT_EQ(f.LCount[0].font.size, 54);
  // Six digit cells of width w and two colon cells of width c are centred across 800; with w = 40
  // and c = 20 the first one starts at (800 - 280) / 2 = 260.
  EXPECT_EQ(f.LCount[0].bounds.left, (800 - 6 * w - 2 * c) / 2);
  EXPECT_EQ(f.LCount[2].bounds.width, c);
  EXPECT_EQ(f.LCount[7].bounds.left + f.LCount[7].bounds.width - f.LCount[0].bounds.left, 6 * w + 2 * c);
}
