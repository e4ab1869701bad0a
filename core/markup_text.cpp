/*
 * Drops the bytes a windows-1252 markup reader rejects and escapes what is left for XML.
 * MarkupSafe keeps only the bytes MarkupByte accepts, and XmlEscape runs that output through the
 * three entity replacements.
 */
#include "core/markup_text.h"

#include <algorithm>

bool MarkupByte(char c) {
  auto b = static_cast<unsigned char>(c);
  // Below 0x20 only tab survives, so "a\tb\r\n" becomes "a\tb".
  if (b < 0x20) return b == '\t';
  return b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
}

std::string MarkupSafe(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::copy_if(text.begin(), text.end(), std::back_inserter(out), MarkupByte);
  return out;
}

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : MarkupSafe(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}
