/*
 * Decides, cell by cell, how each results grid is drawn. Every cell function builds a CellLook
 * from the grid's own colours and font, plus the window size, highlight and nation option in the
 * context. All but PointsNeededCell end in Finish, which trims padded text and moves a too-wide
 * centred text to the left. The spectator and synchro cells share SpectatorLike, which handles the
 * inverted heading, the highlighted row, struck-out scratched rows and the see-through background
 * picture. The commentator, finals and video cells share the column rules in CommentatorColumns.
 * Widths come from the optional TextMetrics; without one, margins are 0 and no text is shortened
 * or realigned.
 */
#include "displays/grid_drawing.h"

#include <algorithm>

#include "core/text_ops.h"

namespace {

// A name cell (column 2) that contains this text anywhere marks its row as scratched.
constexpr const char* kScratched = "SCR ";

bool Highlighted(const StringGrid& g, int row, int keyCol, const std::string& key) {
  // An empty key matches no row, even one whose key cell is blank; both sides are trimmed, so
  // padded cells still match.
  return !key.empty() && Trim(g.cell(keyCol, row)) == Trim(key);
}

bool Scratched(const StringGrid& g, int row) { return g.cell(2, row).find(kScratched) != std::string::npos; }

void Invert(CellLook& look, const StringGrid& g) {
  // Swaps the grid's colours: the text takes the grid's background colour, and the brush takes its
  // text colour.
  look.font.color = g.color;
  look.brush = g.font.color;
}

// Totals end one "88" before the column edge, so they line up on the point.
void RightWithMargin(CellLook& look, const GridDrawContext& ctx) {
  look.align = HAlign::Right;
  look.inset = ctx.metrics ? ctx.metrics->TextWidth(look.font, "88") : 0;
}

// Shared by the spectator and synchro grids.
CellLook SpectatorLike(const StringGrid& g, int col, int row, const CellRect& r, const GridDrawContext& ctx,
                       int keyCol) {
  CellLook look;
  look.brush = g.color;
  look.font = g.font;
  look.font.bold = true;
  // The heading row and the highlighted row are drawn solid and inverted; only body rows are
  // struck out.
  bool solid = row == 0 || Highlighted(g, row, keyCol, ctx.highlight);
  if (solid) Invert(look, g);
  if (row > 0 && Scratched(g, row)) look.font.strikeOut = true;
  // With a background picture, the other cells are left unfilled and carry the panels' height, so
  // the picture lines up behind them.
  if (ctx.pictureInUse && !solid) {
    look.fill = false;
    look.pictureShift = ctx.pictureShift;
  }
  // A cell whose top is at or below the grid's height is not drawn.
  look.skip = r.top >= g.bounds.height;
  look.text = g.cell(col, row);
  return look;
}

void ShortenIfNeeded(CellLook& look, const StringGrid& g, int col, const GridDrawContext& ctx) {
  // In a window taller than wide, every column that reaches here is shortened; otherwise only
  // column 2, and only when the window is at most 800 wide. The limit is always column 2's width,
  // or 0 when the grid has fewer than three columns, so then any non-blank text is shortened.
  bool tall = ctx.windowHeight > ctx.windowWidth;
  if (ctx.metrics && ((col == 2 && ctx.windowWidth <= 800) || tall))
    look.text = ShortenName(look.text, g.colWidths.size() > 2 ? g.colWidths[2] : 0, look.font, *ctx.metrics);
}

// Fields come padded from the standings file; blanks would push a centred or
// right-aligned text off its cell.
// A centred text wider than its cell (a club name where a nation code
// usually stands) would lose its first letters; it starts at the left instead
// and loses its end, as a long name does. Totals and ranks never get here too
// wide: the layout sizes their columns.
void KeepTheStart(CellLook& look, const StringGrid& g, int col, const TextMetrics* m) {
  // Only centred text in a column that has a width is checked.
  if (!m || look.align != HAlign::Center || col >= static_cast<int>(g.colWidths.size())) return;
  if (m->TextWidth(look.font, look.text) <= g.colWidths[static_cast<std::size_t>(col)]) return;
  look.align = HAlign::Left;
  look.inset = 2;
}

CellLook Finish(CellLook look, const StringGrid& g, int col, const TextMetrics* m) {
  // Left-aligned text keeps its padding; any other alignment is trimmed first, so the blanks don't
  // shift it.
  if (look.align != HAlign::Left) look.text = Trim(look.text);
  KeepTheStart(look, g, col, m);
  return look;
}

}  // namespace

// A text that fits, or is blank, comes back untrimmed; otherwise the result is the first letter,
// ". " and everything after the first blank, so "JOHN SMITH" becomes "J. SMITH". A name with no
// blank keeps the whole name after the initial, so "SMITH" becomes "S. SMITH". The result is not
// measured again.
std::string ShortenName(std::string_view text, int width, const Font& font, const TextMetrics& metrics) {
  std::string t = Trim(text);
  if (t.empty() || metrics.TextWidth(font, t) <= width) return std::string(text);
  std::size_t blank = t.find(' ');
  return t.substr(0, 1) + ". " + (blank == std::string::npos ? t : t.substr(blank + 1));
}

CellLook SpectatorCell(const StringGrid& g, int col, int row, const CellRect& r, const GridDrawContext& ctx) {
  // Spectator grid: column 2 holds the highlight key; column 3 is right-aligned with a margin,
  // column 4 is centred in nation mode, and the other columns are stripped of trampoline tags
  // (name column only) and shortened.
  CellLook look = SpectatorLike(g, col, row, r, ctx, 2);
  if (col == 3) {
    RightWithMargin(look, ctx);
  } else if (col == 4 && ctx.nationMode) {
    look.align = HAlign::Center;
  } else {
    if (col == 2 && ctx.sport == SportMode::Trampoline && ctx.stripCategoryTags) look.text = ctx.stripCategoryTags(look.text);
    ShortenIfNeeded(look, g, col, ctx);
  }
  return Finish(look, g, col, ctx.metrics);
}

CellLook SynchroCell(const StringGrid& g, int col, int row, const CellRect& r, const GridDrawContext& ctx) {
  // Column 12 holds the team key for the highlight; every column from 3 on is right-aligned with a
  // margin, and column 2 is centred in nation mode.
  CellLook look = SpectatorLike(g, col, row, r, ctx, 12);
  look.top = 2;
  if (col >= 3) {
    RightWithMargin(look, ctx);
  } else if (col == 2 && ctx.nationMode) {
    look.align = HAlign::Center;
  } else {
    ShortenIfNeeded(look, g, col, ctx);
  }
  return Finish(look, g, col, ctx.metrics);
}

namespace {
void CommentatorColumns(CellLook& look, int col, const GridDrawContext& ctx) {
  if (col == 3) RightWithMargin(look, ctx);
  else if (col == 4 && ctx.nationMode) look.align = HAlign::Center;
}
}  // namespace

CellLook CommentatorCell(const StringGrid& g, int col, int row, const GridDrawContext& ctx) {
  CellLook look;
  look.brush = g.color;
  look.font = g.font;
  look.font.bold = true;
  // No row is highlighted here; the heading row is underlined rather than inverted.
  look.font.underline = row == 0;
  look.text = g.cell(col, row);
  look.top = 2;
  CommentatorColumns(look, col, ctx);
  return Finish(look, g, col, ctx.metrics);
}

Font FinalsGridFont() { return Font{"Arial", 22, true, false, false, false, clBlack}; }

CellLook FinalsCell(const StringGrid& g, int col, int row, const GridDrawContext& ctx) {
  // CommentatorColumns and Finish run again after the font is swapped, because the margin and the
  // too-wide check were measured with the commentator font.
  CellLook look = CommentatorCell(g, col, row, ctx);
  Color color = look.font.color;
  look.font = FinalsGridFont();
  look.font.color = color;
  CommentatorColumns(look, col, ctx);
  return Finish(look, g, col, ctx.metrics);
}

// Draws in the fixed finals font and the grid's text colour, and skips Finish: no trimming and no
// realignment.
CellLook PointsNeededCell(const StringGrid& g, int col, int row) {
  CellLook look;
  look.brush = g.color;
  look.font = FinalsGridFont();
  look.font.color = g.font.color;
  look.text = g.cell(col, row);
  look.top = 2;
  return look;
}

CellLook VideoCell(const StringGrid& g, int col, int row, const GridDrawContext& ctx) {
  CellLook look;
  look.brush = g.color;
  look.font = g.font;
  look.font.bold = true;
  look.font.underline = row == 0;
  // Rows are highlighted by column 2; the heading row is never inverted, only underlined.
  if (row > 0 && Highlighted(g, row, 2, ctx.highlight)) Invert(look, g);
  look.text = g.cell(col, row);
  look.top = 2;
  CommentatorColumns(look, col, ctx);
  // Names are shortened only in windows at most 800 wide, whatever their height.
  if (col == 2 && ctx.windowWidth <= 800 && ctx.metrics)
    look.text = ShortenName(look.text, g.colWidths.size() > 2 ? g.colWidths[2] : 0, look.font, *ctx.metrics);
  return Finish(look, g, col, ctx.metrics);
}
