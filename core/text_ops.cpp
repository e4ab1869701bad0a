/*
 * Provides the fixed-width text helpers: trimming, strict number parsing, column cuts and padding,
 * per-sport name fitting, whole-row grid sorts, and escaping for web pages, queries and terminals.
 * Number parsing trims first and throws ConversionError on any leftover byte, and StrToIntDef
 * turns that error into a default. FormatSwimmerName and ShortDuetNames are built on the anonymous
 * helpers Head, CutPast, ShortenAtCommaOrBlank and WithoutFirstComma, and both end with the cp1252
 * upper-casing. The sorts parse every cell they compare, so a cell that is no number throws out of
 * the sort, leaving the rows that were already swapped where they are.
 */
#include "core/text_ops.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/cp1252.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// Every byte up to and including space counts as blank, so tab, CR, LF and other control bytes are
// trimmed too. Bytes above 0x7F, such as 0xA0, are kept.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The first n bytes, as Copy(text, 1, n) would give them.
std::string Head(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

// Up to `past` characters beyond the delimiter at pos0. Without the delimiter
// the text is cut to `width` instead: shortening a one-word name to its first
// letter would leave nothing to recognise on the board.
std::string CutPast(std::string_view text, std::size_t pos0, std::size_t past, int width) {
  if (pos0 == npos) return Head(text, width < 0 ? 0 : static_cast<std::size_t>(width));
  // Head clamps to the text. For "Li, Ann", with the comma at 2 and past 2, this gives "Li, A":
  // the blank after the comma is one of the two characters.
  return Head(text, pos0 + 1 + past);
}

// "SMITH, J." or "Anna Sm.": two characters past the comma, else past the
// first blank, and a full stop; a name with neither is cut to the width.
std::string ShortenAtCommaOrBlank(std::string_view text, int width) {
  std::size_t comma = text.find(',');
  // A comma wins even when a blank comes before it.
  std::size_t pos = comma != npos ? comma : text.find(' ');
  if (pos == npos) return CutPast(text, pos, 0, width);
  // "Li, Ann" becomes "Li, A."; a caller's later WithoutFirstComma turns that into "Li A.".
  return CutPast(text, pos, 2, width) + ".";
}

std::string WithoutFirstComma(std::string_view text) {
  std::size_t c = text.find(',');
  if (c == npos) return std::string(text);
  // Only the comma goes; the blank after it stays, so "SMITH, J." becomes "SMITH J.".
  return std::string(text.substr(0, c)) + std::string(text.substr(c + 1));
}

}  // namespace

std::string Trim(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

// Upper-casing goes through the cp1252 helper rather than the C locale.
std::string UpperCase(std::string_view text) { return cp1252::upper(text); }

double StrToFloat(std::string_view text) {
  std::string t = Trim(text);
  double value = 0;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // from_chars does not accept a leading '+', so it is stepped over by hand and "+2.5" parses as
  // 2.5.
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // An empty text, an out-of-range value or any trailing byte throws. "2,5" fails at the comma
  // rather than giving 2.
  if (t.empty() || ec != std::errc() || ptr != last)
    throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

int StrToInt(std::string_view text) {
  std::string t = Trim(text);
  int value = 0;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // The same rule holds for integers: "12.0" and values beyond int's range throw.
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (t.empty() || ec != std::errc() || ptr != last)
    throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

int StrToIntDef(std::string_view text, int def) {
  try {
    return StrToInt(text);
  } catch (const ConversionError&) {
    return def;
  }
}

std::string Field(std::string_view line, int column, int width) {
  // A column below 1 or a width of zero or less gives nothing. A width running past the end is
  // clamped by substr, so Field("ABC", 2, 10) is "BC".
  if (column < 1 || width <= 0) return {};
  std::size_t start = static_cast<std::size_t>(column - 1);
  if (start >= line.size()) return {};
  return std::string(line.substr(start, static_cast<std::size_t>(width)));
}

std::string LeftAlign(std::string_view text, int n) {
  std::string t = Trim(text);
  std::size_t width = n < 0 ? 0 : static_cast<std::size_t>(n);
  // resize both pads and cuts: LeftAlign(" Ann ", 5) is "Ann  ", and LeftAlign("Annabel", 3) is
  // "Ann".
  t.resize(width, ' ');
  return t;
}

std::string RightAlign(std::string_view text, int n) {
  std::string t = Trim(text);
  // Never cuts: a text longer than n comes back whole, only trimmed.
  if (n > 0 && t.size() < static_cast<std::size_t>(n)) t.insert(0, static_cast<std::size_t>(n) - t.size(), ' ');
  return t;
}

std::string CentreInWidth(std::string_view text, int n) {
  std::string t = Trim(text);
  int len = static_cast<int>(t.size());
  if (len > n) return Head(t, n < 0 ? 0 : static_cast<std::size_t>(n));
  int pad = (n - len) / 2;
  // pad blanks go on the left and pad+1 on the right. "ab" in 5 gives 1+2+2 = 5 bytes; in 6 it
  // gives 2+2+3 = 7.
  return std::string(static_cast<std::size_t>(pad), ' ') + t + std::string(static_cast<std::size_t>(pad + 1), ' ');
}

std::string RepeatText(std::string_view text, int n) {
  std::string out;
  // An n of zero or less gives an empty string.
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

std::string FormatSwimmerName(std::string_view list, int k, int w, bool swap, const NameRules& rules) {
  std::string L(list);
  // A trampoline name without a slash has its first word moved to the end, so "Ann Smith" becomes
  // "Smith Ann " (the trailing blank comes from upTo). A one-word name just gains a trailing
  // blank.
  if (rules.sport == SportMode::Trampoline && L.find('/') == npos) {
    std::size_t b = L.find(' ');
    std::string after = b == npos ? L : L.substr(b + 1);
    std::string upTo = b == npos ? std::string() : L.substr(0, b + 1);
    L = Trim(after) + " " + upTo;
  }
  if (rules.sport == SportMode::Diving) {
    L = Trim(L);
    std::size_t slash = L.find('/');
    // k picks one side of a diving "first/second" pair: 1 takes the part before the slash, 2 the
    // part after. Any other k keeps the whole text.
    if (k == 1 && slash != npos) L = Trim(L.substr(0, slash));
    else if (k == 2) L = Trim(slash == npos ? L : L.substr(slash + 1));
    if (static_cast<int>(L.size()) > w) {
      std::size_t b = L.rfind(' ');
      // An over-long name keeps one letter of its last word: "Anna Smithson" at width 8 gives
      // "Anna S.". LeftAlign then pads it, or cuts it, to exactly w.
      L = b == npos ? CutPast(L, b, 0, w) : CutPast(L, b, 1, w) + ".";
    }
    L = LeftAlign(L, w);
  }
  // Drops k-1 ';'-separated entries, and the next line cuts at the following ';', so "A;B;C" with
  // k 2 gives "B".
  for (int i = 1; i < k; ++i) {
    std::size_t semi = L.find(';');
    if (semi != npos) L.erase(0, semi + 1);
  }
  if (std::size_t semi = L.find(';'); semi != npos) L.resize(semi);
  if (rules.sport == SportMode::Synchro) {
    if (rules.canadianStyle) {
      std::size_t b = L.rfind(' ');
      // Canadian style keeps one letter after the last blank, whatever the width: "Ann Smith"
      // gives "Ann S.". With no blank, "." is simply appended.
      L = (b == npos ? L : Head(L, b + 2)) + ".";
    } else if (static_cast<int>(Trim(L).size()) > w) {
      L = ShortenAtCommaOrBlank(L, w);
    }
  }
  if (rules.sport == SportMode::Trampoline) {
    if (static_cast<int>(Trim(L).size()) > w) {
      L = Head(L, w < 0 ? 0 : static_cast<std::size_t>(w));
      // Cut to w, then back to one byte past the last blank: "Smith Annabel" at w 8 gives "Smith
      // An", then "Smith A". No full stop is added here.
      L = CutPast(L, L.rfind(' '), 1, w);
    } else {
      L = LeftAlign(L, w);
    }
  }
  // With swap, "Smith, Ann" becomes "Ann Smith" (padding is trimmed away); without swap, only the
  // comma is removed.
  if (std::size_t comma = L.find(','); comma != npos) {
    if (swap)
      L = Trim(L.substr(comma + 1)) + " " + Trim(L.substr(0, comma));
    else
      L = WithoutFirstComma(L);
  }
  L = UpperCase(L);
  // A result that is only "." is cleared; an empty Canadian-style entry becomes "." above.
  if (Trim(L) == ".") L.clear();
  return L;
}

std::string ShortDuetNames(int w, std::string_view list, const NameRules& rules) {
  std::string first, second;
  // Without a ';' both names stay empty. After the second name, anything from a further ';' on is
  // dropped.
  if (std::size_t semi = list.find(';'); semi != npos) {
    first = std::string(list.substr(0, semi));
    second = std::string(list.substr(semi + 1));
    if (std::size_t more = second.find(';'); more != npos) second.resize(more);
  }
  // Each name gets half the width, one byte less when the first name has no comma. With w 20,
  // "Smith, Ann;…" gives h 10 and "Ann Smith;…" gives h 9.
  int h = w / 2 - (first.find(',') == npos ? 1 : 0);
  auto shorten = [&](std::string& name) {
    if (rules.canadianStyle) {
      std::size_t b = name.rfind(' ');
      name = (b == npos ? name : Head(name, b + 2)) + ".";
      // Canadian style can still exceed h after adding the initial, so the result is cut to h as
      // well.
      if (static_cast<int>(Trim(name).size()) > h) name = Head(name, h < 0 ? 0 : static_cast<std::size_t>(h));
    } else if (static_cast<int>(Trim(name).size()) > h) {
      name = ShortenAtCommaOrBlank(name, h);
    }
    name = WithoutFirstComma(name);
  };
  shorten(first);
  shorten(second);
  return UpperCase(first) + "/" + UpperCase(second);
}

// For each row r, the largest value among the rows below r is swapped in only when it is strictly
// larger than row r's own value. Each pass parses the remaining cells again.
void SortDescendingByNumber(StringGrid& grid, int column, int startRow) {
  for (int r = startRow; r < grid.rowCount(); ++r) {
    double x = StrToFloat(grid.cell(column, r));
    int best = -1;
    for (int s = r + 1; s < grid.rowCount(); ++s) {
      double v = StrToFloat(grid.cell(column, s));
      if (v > x) {
        x = v;
        best = s;
      }
    }
    if (best >= 0) grid.swapRows(r, best);
  }
}

void SortAscendingByInteger(StringGrid& grid, int column) {
  // Starts at row 1, so row 0 is never moved.
  for (int r = 1; r < grid.rowCount(); ++r) {
    int x = StrToInt(grid.cell(column, r));
    int best = -1;
    for (int s = r + 1; s < grid.rowCount(); ++s) {
      int v = StrToInt(grid.cell(column, s));
      if (v < x) {
        x = v;
        best = s;
      }
    }
    if (best >= 0) grid.swapRows(r, best);
  }
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken unsigned, so the shifts index kHex in range: a space becomes "%20" and byte
  // 0xE9 becomes "%E9".
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~' || c == ',';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Unlike XmlEscape, double quotes are escaped as well and no bytes are dropped.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string TerminalLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR LF pair and a lone CR each become one LF; a lone LF is copied as it is.
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
