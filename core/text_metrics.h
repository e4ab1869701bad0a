#pragma once
// Text measurement for name shortening and font fitting. The windows pass one
// that asks the real fonts; tests and the headless run use FixedTextMetrics.
#include <string_view>

#include "core/controls.h"

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Pixels of a line of Windows-1252 text in the font.
  virtual int TextWidth(const Font& font, std::string_view text) const = 0;
  virtual int TextHeight(const Font& font, std::string_view text) const = 0;
};

// Every character is two thirds of the font size wide (bold adds one pixel);
// a line is one and a half times the size high.
class FixedTextMetrics : public TextMetrics {
 public:
  int TextWidth(const Font& font, std::string_view text) const override;
  int TextHeight(const Font& font, std::string_view text) const override;
};
