/*
 * Checks the look that the grid drawing functions compute for each cell, without painting
 * anything. Each call takes a StringGrid, a column and row, and a GridDrawContext, and returns a
 * CellLook with brush, font, text, alignment, inset, fill and skip flags. The fixture builds a
 * five-column standings grid with four rows, of which the visible height covers three. Its context
 * highlights the diver on row 1, and FixedTextMetrics makes a name's pixel width follow from its
 * length. Tests change the context or grid before a call, because every call reads both afresh.
 */
#include "displays/grid_drawing.h"

#include <gtest/gtest.h>

namespace {

struct Drawing : ::testing::Test {
  StringGrid g{5, 4};
  FixedTextMetrics metrics;
  GridDrawContext ctx;

  void SetUp() override {
    g.font = Font{"Arial", 18, false, false, false, false, rgb(255, 0, 0)};
    g.color = rgb(255, 255, 128);
    g.colWidths = {20, 100, 200, 120, 80};
    g.defaultRowHeight = 27;
    // Only rows 0 to 2 fit in this height, and the skip checks depend on that.
    g.bounds.height = 3 * 27;
    g.setRow(0, {"", "Rank", "Name", "Total", "Team"});
    g.setRow(1, {"", "1(2)", "JOHN SMITH", "312.45", "CAN"});
    g.setRow(2, {"*", "2(1)", "SCR ANNA JONES", "0.00", "ESP"});
    g.setRow(3, {"", "3(3)", "LEE WEI", "280.10", "CHN"});
    ctx.metrics = &metrics;
    // Rows are highlighted by matching this name, so row 1 draws inverted even though the asterisk
    // sits on row 2.
    ctx.highlight = "JOHN SMITH";
  }
  // The rectangle's second field is the row's top, row times 27, and its last is the height; with
  // bounds.height 81, row 3 starts at 81 and comes back skipped.
  CellLook Spectator(int col, int row) { return SpectatorCell(g, col, row, {0, row * 27, 0, 27}, ctx); }
};

}  // namespace

TEST_F(Drawing, HeaderAndLastDiverAreInvertedScratchedRowsStruckOut) {
  CellLook header = Spectator(2, 0);
  EXPECT_EQ(header.brush, g.font.color);
  EXPECT_EQ(header.font.color, g.color);
  EXPECT_TRUE(header.font.bold);
  // The highlighted row takes the font colour as its brush, as the header does.
  CellLook scored = Spectator(1, 1);
  EXPECT_EQ(scored.brush, g.font.color);
  CellLook plain = Spectator(1, 3);
  EXPECT_EQ(plain.brush, g.color);
  EXPECT_EQ(plain.font.color, g.font.color);
  // Row 2's name begins with SCR, and every column of that row is struck out, not only the name.
  for (int col = 0; col < 5; ++col) EXPECT_TRUE(Spectator(col, 2).font.strikeOut) << col;
  EXPECT_FALSE(Spectator(2, 3).font.strikeOut);
  EXPECT_TRUE(Spectator(0, 3).skip);  // below the grid's height
  EXPECT_FALSE(Spectator(0, 2).skip);
}

TEST_F(Drawing, BackgroundPictureShowsThroughAllButHeaderAndHighlight) {
  ctx.pictureInUse = true;
  ctx.pictureShift = 54;
  // With a picture in use, the header and the highlighted row still fill their cells; other rows
  // let the picture show and carry its shift.
  EXPECT_TRUE(Spectator(2, 0).fill);
  EXPECT_TRUE(Spectator(2, 1).fill);
  CellLook other = Spectator(2, 2);
  EXPECT_FALSE(other.fill);
  EXPECT_EQ(other.pictureShift, 54);
}

TEST_F(Drawing, NamesShortenBelowEightHundredOneAndInTallWindows) {
  g.colWidths[2] = 60;  // "JOHN SMITH" is 10 x 13 = 130 pixels bold
  ctx.windowWidth = 799;
  // At 799 pixels wide the 130-pixel name cannot fit 60 and becomes initial plus surname; at 801
  // it is kept; a window taller than wide shortens it again.
  EXPECT_EQ(Spectator(2, 1).text, "J. SMITH");
  EXPECT_EQ(Spectator(2, 3).text, "L. WEI");
  ctx.windowWidth = 801;
  EXPECT_EQ(Spectator(2, 1).text, "JOHN SMITH");
  ctx.windowHeight = 1200;  // taller than wide
  EXPECT_EQ(Spectator(2, 1).text, "J. SMITH");
  // A single word still gets its initial in front when it does not fit 20 pixels, while a name
  // that fits its 200 pixels comes back unchanged.
  EXPECT_EQ(ShortenName("NAKAMURA", 20, g.font, metrics), "N. NAKAMURA");
  EXPECT_EQ(ShortenName("AB", 200, g.font, metrics), "AB");
}

TEST_F(Drawing, TotalsKeepAnEightyEightMarginAndNationsCentreOnEveryGrid) {
  CellLook total = Spectator(3, 1);
  EXPECT_EQ(total.align, HAlign::Right);
  // Right-aligned totals keep a margin as wide as the text 88 in the cell's own font.
  EXPECT_EQ(total.inset, metrics.TextWidth(total.font, "88"));
  ctx.nationMode = true;
  EXPECT_EQ(Spectator(4, 1).align, HAlign::Center);
  EXPECT_EQ(CommentatorCell(g, 4, 1, ctx).align, HAlign::Center);
  EXPECT_EQ(FinalsCell(g, 4, 1, ctx).align, HAlign::Center);
  EXPECT_EQ(VideoCell(g, 4, 1, ctx).align, HAlign::Center);
  ctx.nationMode = false;
  // Outside nation mode, all four grid kinds left-align the nation column with a 2-pixel inset.
  for (CellLook look : {Spectator(4, 1), CommentatorCell(g, 4, 1, ctx), FinalsCell(g, 4, 1, ctx), VideoCell(g, 4, 1, ctx)}) {
    EXPECT_EQ(look.align, HAlign::Left);
    EXPECT_EQ(look.inset, 2);
  }
}

TEST_F(Drawing, CommentatorFinalsAndVideoFonts) {
  // Commentator headers are underlined and start 2 pixels down, while its data rows are not
  // underlined.
  CellLook head = CommentatorCell(g, 1, 0, ctx);
  EXPECT_TRUE(head.font.underline);
  EXPECT_EQ(head.top, 2);
  EXPECT_FALSE(CommentatorCell(g, 1, 1, ctx).font.underline);
  // The finals header keeps the grid's font name but at size 22, without underline.
  CellLook finals = FinalsCell(g, 1, 0, ctx);
  EXPECT_EQ(finals.font.name, "Arial");
  EXPECT_EQ(finals.font.size, 22);
  EXPECT_FALSE(finals.font.underline);
  CellLook points = PointsNeededCell(g, 1, 1);
  EXPECT_EQ(points.font.size, 22);
  EXPECT_EQ(points.top, 2);
  CellLook video = VideoCell(g, 2, 1, ctx);
  EXPECT_EQ(video.brush, g.font.color);  // the diver just scored
  EXPECT_TRUE(VideoCell(g, 2, 0, ctx).font.underline);
}

TEST_F(Drawing, SynchroHighlightsByTeamKey) {
  // Thirteen columns, the last holding the team key that the highlight is compared with, here T7
  // on row 2.
  StringGrid s(13, 3);
  s.font = g.font;
  s.color = g.color;
  s.bounds.height = 100;
  s.setCell(12, 2, "T7");
  ctx.highlight = "T7";
  CellLook team = SynchroCell(s, 1, 2, {0, 54, 0, 27}, ctx);
  EXPECT_EQ(team.brush, s.font.color);
  EXPECT_EQ(team.top, 2);
  EXPECT_EQ(SynchroCell(s, 5, 1, {0, 27, 0, 27}, ctx).align, HAlign::Right);
  EXPECT_EQ(SynchroCell(s, 1, 1, {0, 27, 0, 27}, ctx).brush, s.color);
}

TEST_F(Drawing, PaddedFieldsAreTrimmedWhenCentredOrRightAligned) {
  // Padding spaces are trimmed only where the text is centred or right-aligned.
  g.setRow(1, {"", "1(2)", "JOHN SMITH          ", " 312.45", "CAN                 "});
  ctx.nationMode = true;
  EXPECT_EQ(Spectator(4, 1).text, "CAN");
  EXPECT_EQ(Spectator(3, 1).text, "312.45");
  EXPECT_EQ(CommentatorCell(g, 4, 1, ctx).text, "CAN");
  EXPECT_EQ(Spectator(2, 1).text, "JOHN SMITH          ");  // left-aligned text is drawn as it is
}
