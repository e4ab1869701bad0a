/*
 * Builds the "hh:mm:ss" time left to a target hour and minute, shows it one character per label,
 * and centres the eight labels in one row.
 */
#include "data/countdown.h"

namespace {
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
}  // namespace

std::string CountdownText(int h, int m, int s, int H, int M) {
  // A nonzero second borrows a minute from the target: now 10:20:15 with target 11:00 gives 45
  // seconds against 10:59, so 00:39:45.
  int seconds = 60 - s;
  bool borrow = seconds != 60;
  if (!borrow) seconds = 0;
  if (borrow) {
    if (M == 0) {
      M = 59;
      --H;
    } else {
      --M;
    }
  }
  if (H < h || (H == h && M < m)) return "00:00:00";
  // Minutes short while hours remain borrow an hour: now 10:50:00 with target 12:10 gives
  // 01:20:00.
  if (H - h > 0 && M - m < 0) {
    --H;
    M += 60;
  }
  return TwoDigits(H - h) + ":" + TwoDigits(M - m) + ":" + TwoDigits(seconds);
}

void ShowCountdownText(TCountDownForm& form, std::string_view text) {
  for (std::size_t i = 0; i < form.LCount.size(); ++i)
    form.LCount[i].text = i < text.size() ? std::string(1, text[i]) : std::string();
}

void LayoutCountdown(TCountDownForm& form, const Font& countdownFont, const TextMetrics& metrics) {
  Font big = countdownFont;
  big.size = countdownFont.size * 3;
  const int w = metrics.TextWidth(big, " 8"), c = metrics.TextWidth(big, " :"), t = metrics.TextHeight(big, " 8");
  int x = (form.bounds.width - 6 * w - 2 * c) / 2;
  const int y = (form.bounds.height - t) / 2;
  for (std::size_t i = 0; i < form.LCount.size(); ++i) {
    Label& label = form.LCount[i];
    label.font.size = big.size;
    const int width = i == 2 || i == 5 ? c : w;
    label.bounds = {x, y, width, t};
    x += width;
  }
}
