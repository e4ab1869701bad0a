#pragma once
// How each cell of the results grids looks. The windows paint what these
// return, so the rules are tested without a screen.
#include <functional>
#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/sport_mode.h"
#include "core/text_metrics.h"

enum class HAlign { Left, Right, Center };

struct CellRect {
  int left = 0, top = 0, width = 0, height = 0;
};

struct CellLook {
  bool skip = false;  // below the grid's visible height: not drawn at all
  bool fill = true;   // false: the background picture shows through
  int pictureShift = 0;
  Color brush = clWhite;
  Font font;
  std::string text;
  HAlign align = HAlign::Left;
  int inset = 2;  // from the left edge, or from the right edge when right-aligned
  int top = 0;    // below the cell top
};

struct GridDrawContext {
  SportMode sport = SportMode::Diving;
  bool nationMode = true;
  bool pictureInUse = false;
  int windowWidth = 800;
  int windowHeight = 600;
  // Spectator and video: the name of the diver just scored; synchro: the team key.
  std::string highlight;
  // Heights of the panels above the grid, to line the background picture up.
  int pictureShift = 0;
  const TextMetrics* metrics = nullptr;
  std::function<std::string(std::string_view)> stripCategoryTags;
};

// "JOHN SMITH" too wide for the column becomes "J. SMITH".
std::string ShortenName(std::string_view text, int width, const Font& font, const TextMetrics& metrics);

CellLook SpectatorCell(const StringGrid& g, int col, int row, const CellRect& r, const GridDrawContext& ctx);
CellLook SynchroCell(const StringGrid& g, int col, int row, const CellRect& r, const GridDrawContext& ctx);
CellLook CommentatorCell(const StringGrid& g, int col, int row, const GridDrawContext& ctx);
// The font of both finals grids, whatever the commentator font.
Font FinalsGridFont();
CellLook FinalsCell(const StringGrid& g, int col, int row, const GridDrawContext& ctx);
CellLook PointsNeededCell(const StringGrid& g, int col, int row);
CellLook VideoCell(const StringGrid& g, int col, int row, const GridDrawContext& ctx);
