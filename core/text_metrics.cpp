/*
 * Measures text without fonts: size 9 bold gives (18+2)/3+1 = 7 pixels per byte and a height of
 * 27/2 = 13.
 */
#include "core/text_metrics.h"

int FixedTextMetrics::TextWidth(const Font& font, std::string_view text) const {
  int perChar = (font.size * 2 + 2) / 3 + (font.bold ? 1 : 0);
  return static_cast<int>(text.size()) * perChar;
}

int FixedTextMetrics::TextHeight(const Font& font, std::string_view) const { return font.size * 3 / 2; }
