#pragma once
// The countdown to the start time (or the time of day) on the countdown
// window's eight characters.
#include <string>
#include <string_view>

#include "core/text_metrics.h"
#include "displays/countdown_form.h"

// "hh:mm:ss" left from now (h:m:s) to the target H:M; "00:00:00" when the
// target is not later than now.
std::string CountdownText(int h, int m, int s, int H, int M);

// Character i of the text on label i; labels past its end are empty.
void ShowCountdownText(TCountDownForm& form, std::string_view text);

// The eight labels in one centred row, in three times the countdown font.
void LayoutCountdown(TCountDownForm& form, const Font& countdownFont, const TextMetrics& metrics);
