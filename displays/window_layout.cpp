/*
 * Turns the operator's positions and styles into the display forms' bounds, colours and fonts,
 * then sizes grid columns from measured text widths. ApplyWindowLayout first places each window
 * and lets PlaceDisplayWindows fit them to screens. It then styles the forms and lays out the
 * number board lines and countdown. Only when a TextMetrics is given does it compute column
 * geometry. The fitting functions shrink label fonts step by step against the same metrics.
 */
#include "displays/window_layout.h"

#include "displays/grid_drawing.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "displays/grid_drawing.h"
#include "platform/file_age.h"

namespace {

// Messages are dropped when no message callback is set.
void Say(const LayoutContext& ctx, const std::string& text) {
  if (ctx.message) ctx.message(text);
}

// A window that cannot take the operator's numbers goes to 0,0 at a size
// that surely fits, and the operator is told.
void Place(Bounds& b, int left, int top, int width, int height, int fallbackW, int fallbackH,
           const char* failure, const LayoutContext& ctx) {
  // Any size under 1 puts the window at 0,0 with the fallback size, so the operator's left and top
  // are ignored too.
  if (width < 1 || height < 1) {
    b = {0, 0, fallbackW, fallbackH};
    Say(ctx, failure);
    return;
  }
  b = {left, top, width, height};
}

// Every label of a form takes the font, every panel and grid the colour.
template <class Form>
void StyleForm(Form& form, Color color, const Font& font) {
  Form::visitControls(form, [&](auto, auto& c) {
    using C = std::decay_t<decltype(c)>;
    // Labels, panels and grids each get both the colour and the font; other kinds of control are
    // left as they are.
    if constexpr (std::is_same_v<C, Label>) {
      c.font = font;
      c.color = color;
    } else if constexpr (std::is_same_v<C, Panel>) {
      c.color = color;
      c.font = font;
    } else if constexpr (std::is_same_v<C, StringGrid>) {
      c.color = color;
      c.font = font;
    }
  });
}

// Every measured column gets 2 pixels beyond its text.
int Width(const TextMetrics& m, const Font& f, const char* text) { return m.TextWidth(f, text) + 2; }

// Gives column `rest` whatever the other columns leave of the grid's width.
void FillColumn(StringGrid& grid, int rest, int gridWidth) {
  int used = 0;
  for (int c = 0; c < grid.colCount(); ++c)
    if (c != rest) used += grid.colWidths[static_cast<std::size_t>(c)];
  // The rest column never goes negative. Example: widths 20, 80, ?, 110, 100 in a 1020 grid give
  // column 2 710; others summing past the grid width give 0.
  grid.colWidths[static_cast<std::size_t>(rest)] = std::max(0, gridWidth - used);
}

void TwoRows(StringGrid& grid, int rowHeight) {
  grid.setRowCount(2);
  grid.defaultRowHeight = rowHeight;
  grid.bounds.height = 2 * rowHeight;
}

// The grids draw every row bold, whatever the font chosen.
Font Bold(Font f) {
  f.bold = true;
  return f;
}

// The widest total a sport writes: the standings file's total field is seven
// characters, three decimals in trampoline ("109.360"), two in diving.
const char* WidestTotal(SportMode sport) { return sport == SportMode::Trampoline ? "888.888" : "888.88"; }

// A total column is drawn one "88" in from its right edge; it takes the wider
// of its usual rule and the sport's widest total with that margin.
int TotalColumn(const TextMetrics& m, const Font& f, const char* rule, SportMode sport) {
  return std::max(Width(m, f, rule), Width(m, f, WidestTotal(sport)) + m.TextWidth(f, "88"));
}

void DivingGrid(StringGrid& grid, const TextMetrics& m, int gridWidth, const char* c0, const char* c3, const char* c4,
                SportMode sport) {
  // Widths are measured with the bold font the grid draws in.
  Font f = Bold(grid.font);
  // The club column holds its heading in either language whole.
  int club = std::max({Width(m, f, c4), Width(m, f, "Nation"), Width(m, f, "\xc9quipe")});
  // Column 2 starts at 0, and FillColumn gives it whatever the other four leave. The club column
  // fits the wider of the sample c4 and both language headings.
  grid.colWidths = {Width(m, f, c0), Width(m, f, "88 (88)"), 0, TotalColumn(m, f, c3, sport), club};
  FillColumn(grid, 2, gridWidth);
  grid.bounds.width = gridWidth;
}

// The commentator and finals grids keep their design widths unless their font
// needs more for a rank or a total; the name column gives way.
void FixedGrid(StringGrid& grid, const Font& drawn, const TextMetrics& m, std::initializer_list<int> design) {
  std::vector<int> w(design);
  // The design list needs at least five entries. Measured columns only ever widen, and column 2
  // gets what remains of the grid's own width.
  w[0] = std::max(w[0], Width(m, drawn, "*"));
  w[1] = std::max(w[1], Width(m, drawn, "88 (88)"));
  w[3] = std::max(w[3], Width(m, drawn, WidestTotal(SportMode::Diving)) + m.TextWidth(drawn, "88"));
  w[4] = std::max({w[4], Width(m, drawn, "Nation"), Width(m, drawn, "\xc9quipe")});
  grid.colWidths = w;
  FillColumn(grid, 2, grid.bounds.width);
}

// The top six take the height of their font; the points grid keeps its rows
// inside the top panel and gives the score column what the others leave.
void FinalsGridGeometry(TCommentatorFinalsForm& f, const TextMetrics& m) {
  Font font = FinalsGridFont();
  // Rows are at least 30 pixels, or the font's height plus 2 when that is taller.
  f.ResGrid.defaultRowHeight = std::max(30, m.TextHeight(font, "Rg") + 2);
  StringGrid& needed = f.GridPointsNeeded;
  needed.colWidths = {Width(m, font, "#6") + 16, Width(m, font, "Points") + 6, 0};
  FillColumn(needed, 2, needed.bounds.width);
  FixedGrid(f.ResGrid, font, m, {15, 90, 0, 120, 90});
}

void SpectatorGeometry(TScreenForm& s, const LayoutContext& ctx, bool trampoline) {
  const TextMetrics& m = *ctx.metrics;
  Font bold = s.ResGrid.font;
  bold.bold = true;
  // One height, from the bold grid font, serves all four bands and, through TwoRows, each grid
  // row.
  int h = m.TextHeight(bold, "Range");
  for (Panel* p : {&s.Panel1, &s.Panel2, &s.Panel3, &s.Panel4}) p->bounds.height = h;
  // The lowest band is shown only on windows at least 500 wide.
  s.Panel4.visible = s.bounds.width >= 500;
  s.PanelMain.bounds = {0, 0, s.bounds.width, s.bounds.height};
  // The grid takes the window width less the 2-pixel border on each side, or 0 on a window
  // narrower than 4.
  int gridWidth = std::max(0, s.bounds.width - 4);
  // In diving, a narrow window or nation mode takes the short club sample; in trampoline, only
  // nation mode does.
  bool narrow = s.bounds.width < 500 || ctx.nationMode;
  if (trampoline)
    DivingGrid(s.ResGrid, m, gridWidth, "**", "8888.88  ", ctx.nationMode ? "DDDD" : "DDDDDDDDDD", ctx.sport);
  else
    DivingGrid(s.ResGrid, m, gridWidth, "*", "88888.88  ", narrow ? "DDDD" : "DDDDDDDDDD", ctx.sport);
  TwoRows(s.ResGrid, h);
}

void VideoGeometry(TVideoForm& v, const LayoutContext& ctx) {
  const TextMetrics& m = *ctx.metrics;
  int h = m.TextHeight(v.ResGrid.font, "Range");
  v.Panel1.bounds.height = v.Panel2.bounds.height = h;
  // Two label rows plus 4 for the 2-pixel insets above and below them in Paint.
  v.PanelTop.bounds.height = 2 * h + 4;
  v.PanelMain.bounds = {0, v.PanelTop.bounds.height, v.bounds.width, v.bounds.height - v.PanelTop.bounds.height};
  v.PanelBottom.bounds.width = v.bounds.width;
  int gridWidth = std::max(0, v.bounds.width - 4);
  DivingGrid(v.ResGrid, m, gridWidth, "*", "8888.88  ", v.bounds.width < 501 ? "DDDDD" : "DDDDDDDDDD", ctx.sport);
  TwoRows(v.ResGrid, h);
}

void SynchroGeometry(TSynchroForm& s, const LayoutContext& ctx) {
  const TextMetrics& m = *ctx.metrics;
  const Font& f = s.ResGrid.font;
  int h = m.TextHeight(f, "Range");
  s.TopPanel.bounds.height = s.ResultsPanel.bounds.height = s.PromoPanel.bounds.height = h;
  s.PanelMain.bounds = {0, 0, s.bounds.width, s.bounds.height};
  int gridWidth = std::max(0, s.bounds.width - 4);
  StringGrid& g = s.ResGrid;
  auto& w = g.colWidths;
  // Every column is reset to 0 first, so judge columns 3 to lastHidden stay hidden. The grid needs
  // at least 12 columns for the writes to 10 and 11.
  w.assign(static_cast<std::size_t>(g.colCount()), 0);
  w[0] = Width(m, f, "888");
  // Example: with 5 judges per panel, lastHidden is max(9, 7) = 9, capped at the last column.
  int lastHidden = std::min(g.colCount() - 1, std::max(9, 2 + ctx.judgesPerPanel));
  for (int c = 3; c <= lastHidden; ++c) w[static_cast<std::size_t>(c)] = 0;
  w[10] = Width(m, f, "88888888.8888 ");
  // Scores are drawn one "88" in from the edge, as the diving totals.
  w[11] = std::max(Width(m, f, "888.8888 "), Width(m, f, "Combined")) + Width(m, f, "88");
  int scores = 0;
  // Since columns 3 to 9 are zero, this is the width of columns 10 and 11.
  for (int c = 3; c <= 11; ++c) scores += w[static_cast<std::size_t>(c)];
  // Event kinds 0 and 1 split what is left roughly evenly between columns 1 and 2, and other kinds
  // hide column 2. Example: grid 1020, rank 30 and scores 300 give column 2 347 and column 1 343.
  if (ctx.nationMode)
    w[2] = Width(m, f, "DDDDDD");
  else if (ctx.synchroEventKind == 0 || ctx.synchroEventKind == 1)
    w[2] = (gridWidth - scores - w[0]) / 2 + 2;
  else
    w[2] = 0;
  FillColumn(g, 1, gridWidth);
  g.bounds.width = gridWidth;
  TwoRows(g, h);
}

}  // namespace

void ApplyWindowLayout(DisplayWindows& w, const WindowPositions& pos, DisplayStyles& styles, const LayoutContext& ctx) {
  const bool diving = ctx.sport == SportMode::Diving, synchro = ctx.sport == SportMode::Synchro,
             trampoline = ctx.sport == SportMode::Trampoline;

  // Positions and sizes.
  Bounds& spectator = synchro ? w.Synchro.bounds : w.Screen.bounds;
  // In synchro the spectator position goes to the synchro window; otherwise it goes to the plain
  // spectator window.
  Place(spectator, pos.SLeft.value, pos.STop.value, pos.SWidth.value, pos.SHeight.value, 640, 480,
        "could not position display screen", ctx);
  // The commentator and finals windows have fixed sizes, so only their left and top come from the
  // settings.
  Place(w.Commentator.bounds, pos.CLeft.value, pos.CTop.value, 800, 600, 640, 480,
        "could not position commentator display screen", ctx);
  Place(w.Finals.bounds, pos.CFLeft.value, pos.CFTop.value, 760, 560, 760, 560,
        "could not position commentator Finals display screen", ctx);
  Place(w.NumberBoard.bounds, pos.NumLeft.value, pos.NumTop.value, pos.NumWidth.value, pos.NumHeight.value, 800, 600,
        "could not position Number Board display screen", ctx);
  Place(w.CountDown.bounds, pos.CountLeft.value, pos.CountTop.value, pos.CountWidth.value, pos.CountHeight.value, 800,
        600, "could not position Countdown display screen", ctx);
  Place(w.Sponsor.bounds, pos.SpLeft.value, pos.SpTop.value, pos.SpWidth.value, pos.SpHeight.value, 640, 480,
        "could not position sponsor screen", ctx);
  // Without video, the video window's bounds are left untouched.
  if (ctx.videoAvailable)
    Place(w.Video.bounds, pos.VideoLeft.value, pos.VideoTop.value, pos.VideoWidth.value, pos.VideoHeight.value, 640,
          480, "could not position video screen", ctx);
  // Screen placement runs only after every form has its bounds.
  PlaceDisplayWindows(w);

  // Colours and fonts.
  Font spectatorFont = styles.spectatorFont;
  if (synchro) {
    StyleForm(w.Synchro, styles.spectatorColor, spectatorFont);
    // In synchro, the plain spectator form's lower panels and their labels get swapped colours:
    // the spectator colour for text and the font colour for background.
    for (Panel* p : {&w.Screen.Panel3, &w.Screen.Panel4}) {
      p->font.color = styles.spectatorColor;
      p->color = spectatorFont.color;
    }
    for (Label* l : {&w.Screen.LMarks, &w.Screen.LScore, &w.Screen.LYettoDive, &w.Screen.LRankNote}) {
      l->font.color = styles.spectatorColor;
      l->color = spectatorFont.color;
    }
  } else {
    StyleForm(w.Screen, styles.spectatorColor, spectatorFont);
  }
  if (diving && ctx.videoAvailable) {
    StyleForm(w.Video, styles.videoColor, styles.videoFont);
    // After the common styling, video labels' text takes the background colour and the top and
    // bottom panels take the font colour.
    TVideoForm::visitControls(w.Video, [&](auto, auto& c) {
      if constexpr (std::is_same_v<std::decay_t<decltype(c)>, Label>) c.font.color = styles.videoColor;
    });
    w.Video.ResGrid.font = styles.videoFont;
    w.Video.PanelTop.color = w.Video.PanelBottom.color = styles.videoFont.color;
  }
  StyleForm(w.Commentator, styles.commentatorColor, styles.commentatorFont);
  StyleForm(w.Finals, styles.commentatorColor, styles.commentatorFont);
  // The commentator grid and the finals mark boxes keep their own colours.
  w.Commentator.ResGrid.color = TCommentatorForm::kGridColor;
  for (std::size_t i = 0; i < w.Finals.LScores.size(); ++i) w.Finals.LScores[i].color = TCommentatorFinalsForm::MarkColor(i);
  if (ctx.metrics) {
    FinalsGridGeometry(w.Finals, *ctx.metrics);
    FixedGrid(w.Commentator.ResGrid, Bold(w.Commentator.ResGrid.font), *ctx.metrics, {15, 90, 0, 92, 110});
  }
  TNumberBoardForm& nb = w.NumberBoard;
  nb.SynchroBackground.color = styles.numberBoardColor;
  for (Label* l : {&nb.LDiver, &nb.LDive, &nb.LHeight}) l->color = styles.numberBoardColor;
  nb.LDiver.font = styles.numberBoardLabelFont;
  // The diver label spans the board before its font is fitted to that width.
  nb.LDiver.bounds.width = nb.bounds.width;
  if (ctx.metrics) FitNumberBoardDiver(nb, *ctx.metrics);
  for (Label* l : {&nb.LDive, &nb.LHeight}) {
    l->font = styles.numberBoardLabelFont;
    l->font.size *= 3;
  }
  nb.LHeight.visible = diving;

  // Board lines.
  int boardHeight = nb.bounds.height;
  // Board lines are laid out only in synchro, in trampoline, or in diving with the scoreboard tab
  // chosen.
  if (synchro || (diving && ctx.outputTab == ScoreboardTab) || trampoline) {
    // Each line is boardHeight / rows tall. Example: a 600-pixel trampoline board gives 60-pixel
    // lines at 0, 60 … 540. Lines past rows still get bounds but are hidden.
    int rows = trampoline ? 10 : TNumberBoardForm::kLines;
    for (int k = 0; k < TNumberBoardForm::kLines; ++k) {
      Label& line = nb.Lines[static_cast<std::size_t>(k)];
      line.font = styles.numberBoardLineFont;
      line.color = styles.numberBoardColor;
      line.visible = k < rows;
      line.bounds = {0, boardHeight / rows * k, nb.bounds.width, boardHeight / rows};
    }
  }

  // Countdown.
  w.CountDown.PanelMain.color = styles.countdownColor;
  w.CountDown.PanelMain.bounds = {0, 0, w.CountDown.bounds.width, w.CountDown.bounds.height};
  for (Label& digit : w.CountDown.LCount) {
    digit.font = styles.countdownFont;
    digit.color = styles.countdownColor;
  }

  // Grid geometry.
  if (!ctx.metrics) return;
  // Synchro lays out only its own grid. Otherwise the spectator grid, the video grid when video is
  // in use in diving, and in trampoline the background picture.
  if (synchro) {
    SynchroGeometry(w.Synchro, ctx);
  } else {
    SpectatorGeometry(w.Screen, ctx, trampoline);
    if (diving && ctx.videoAvailable) VideoGeometry(w.Video, ctx);
    if (trampoline) ApplyBackgroundPicture(w, styles, ctx);
  }
}

void ApplyBackgroundPicture(DisplayWindows& w, DisplayStyles& styles, const LayoutContext& ctx) {
  w.PictureInUse = false;
  const std::string& file = styles.backgroundImage;
  Panel* panels[] = {&w.Screen.PanelMain, &w.Synchro.PanelMain, &w.CountDown.PanelMain,
                     &w.NumberBoard.SynchroBackground};
  bool exists = !file.empty() && fileExists(file);
  // With no loadPicture callback, an existing file counts as loaded.
  bool loaded = exists && (!ctx.loadPicture || ctx.loadPicture(file));
  // Every listed panel shows the picture, or none does when it is not loaded.
  for (Panel* p : panels) p->picture = loaded ? file : std::string();
  if (loaded) {
    if (ctx.sport == SportMode::Trampoline) w.NumberBoard.SynchroBackground.color = styles.numberBoardColor;
    w.PictureInUse = true;
  } else if (exists) {
    Say(ctx, "Could not load background bitmap image\r" + file);
    styles.backgroundImage.clear();
  }
}

void FitCommentatorFonts(TCommentatorFinalsForm& finals, TCommentatorForm& commentator, const TextMetrics& metrics) {
  std::pair<Label*, int> boxes[] = {
      {&finals.CDiver, 14},      {&finals.CClub, 12},      {&finals.CDive, 12},      {&finals.LDiver, 14},
      {&finals.LClub, 12},       {&finals.LDive, 12},      {&commentator.CDiver, 14}, {&commentator.CClub, 12},
      {&commentator.CDive, 12},  {&commentator.LDiver, 14}, {&commentator.LClub, 12}, {&commentator.LDive, 12},
  };
  for (auto [box, minimum] : boxes) {
    // Each box restarts at 22 points, then shrinks one point at a time while it is wider than its
    // box less 2, down to its minimum.
    box->font.size = 22;
    // The first empty box, already reset to 22, ends the whole pass, so later boxes keep their
    // previous sizes.
    if (box->text.empty()) return;
    while (metrics.TextWidth(box->font, box->text) > box->bounds.width - 2 && box->font.size > minimum)
      --box->font.size;
  }
}

void FitNumberBoardDiver(TNumberBoardForm& board, const TextMetrics& metrics) {
  Label& l = board.LDiver;
  // An empty name leaves the font as it was set.
  if (l.text.empty()) return;
  while (metrics.TextWidth(l.font, l.text) > l.bounds.width && l.font.size > 14) --l.font.size;
}

void LayoutVideoJudges(TVideoForm& video) {
  int n = 0;
  for (const Label& s : video.VScore) n += s.visible ? 1 : 0;
  // With no visible marks, the row is spaced as for 7.
  if (n == 0) n = 7;
  // 150 pixels at the right are kept for the total. Example: a 1024 panel with 7 marks gives step
  // 874 / 7 = 124, the first mark at (124 - 64) / 2 = 30, and its picture at 37.
  int step = (video.PanelBottom.bounds.width - 150) / n;
  int left = (step - video.VScore[0].bounds.width) / 2;
  // All eleven slots advance, visible or not, so hidden marks take positions after the visible
  // ones.
  for (std::size_t i = 0; i < video.VScore.size(); ++i) {
    video.VScore[i].bounds.left = left;
    video.VJudge[i].bounds.left = left + 7;
    left += step;
  }
  // The total's heading and value share one left edge, 125 pixels from the panel's right.
  video.LabelScore.bounds.left = video.Score.bounds.left = video.PanelBottom.bounds.width - 125;
}

void LayoutSynchroColumns(TSynchroForm& s, const LayoutContext& ctx) { SynchroGeometry(s, ctx); }
