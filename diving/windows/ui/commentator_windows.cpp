// The commentator and commentator-finals windows: fixed-size windows of
// read-only boxes around a results grid.
#include <QPainter>

#include <string>

#include "display_widgets.h"
#include "main_form.h"
#include "qt_text_metrics.h"

namespace {

// Design geometry of a box; kept when the form already has bounds.
void Design(Label& l, Bounds b) {
  // Only a zero width counts as unset: the whole rectangle is then replaced, and a label with any
  // nonzero width keeps all four of its values.
  if (l.bounds.width == 0) l.bounds = b;
}

// Both draw a label at its own bounds in window coordinates; Box passes the boxed look and Text
// the transparent one.
void Box(QPainter& p, const Label& l) { PaintLabel(p, ToQRect(l.bounds), l, LabelLook::Box); }
void Text(QPainter& p, const Label& l) { PaintLabel(p, ToQRect(l.bounds), l, LabelLook::Transparent); }

// The fixed captions take the window's font.
Font CaptionFont(const Label& like) {
  Font f = like.font;
  // The size is capped, not scaled: a source size of 20 gives 14, a size of 10 stays 10, and the
  // caption is always bold.
  f.size = std::min(f.size, 14);
  f.bold = true;
  return f;
}

// Height of most boxes; the two top rows start at y 4 and 42, one box plus a 4-pixel gap apart.
constexpr int kBox = 34;

}  // namespace

// Fills in the design rectangle of each label the form left unsized, then always overwrites the
// five panel rectangles, whatever the form held.
CommentatorWindow::CommentatorWindow(TMainForm& main, const DrawSources& sources) : DisplayWindow(main, sources) {
  TCommentatorForm& f = main_.CommentatorForm;
  Design(f.LRound, {4, 4, 110, kBox});
  Design(f.LDiverNum, {118, 4, 50, kBox});
  Design(f.LDiver, {172, 4, 380, kBox});
  Design(f.LRank1, {556, 4, 118, kBox});
  Design(f.LRank2, {678, 4, 118, kBox});
  Design(f.NationLabel, {4, 42, 90, kBox});
  Design(f.LClub, {98, 42, 250, kBox});
  Design(f.LDive, {352, 42, 90, kBox});
  Design(f.LDD, {446, 42, 60, kBox});
  Design(f.LDesc, {510, 42, 286, kBox});
  for (int i = 0; i < 12; ++i) {
    // Twelve columns 59 apart and 57 wide: column 0 spans x 88 to 145, and column 11 starts at 88
    // + 11 × 59 = 737 and ends at 794.
    Design(f.CPoints[static_cast<std::size_t>(i)], {88 + i * 59, 110, 57, 28});
    Design(f.CScore[static_cast<std::size_t>(i)], {88 + i * 59, 140, 57, 28});
  }
  Design(f.CDiverNum, {4, 460, 50, kBox});
  Design(f.CDiver, {58, 460, 400, kBox});
  Design(f.CRank, {462, 460, 150, kBox});
  Design(f.NationLabel2, {4, 498, 90, kBox});
  Design(f.CClub, {98, 498, 250, kBox});
  Design(f.CDive, {352, 498, 90, kBox});
  Design(f.CDD, {446, 498, 60, kBox});
  Design(f.CDesc, {510, 498, 286, kBox});
  for (int i = 0; i < 11; ++i) {
    // Eleven cells 62 apart: the last starts at 4 + 10 × 62 = 624 and ends at 682, left of LScore
    // at 690.
    Design(f.LScoreNum[static_cast<std::size_t>(i)], {4 + i * 62, 538, 58, 22});
    Design(f.LScores[static_cast<std::size_t>(i)], {4 + i * 62, 562, 58, kBox});
  }
  Design(f.LScore, {690, 562, 106, kBox});
  f.NationLabel.transparent = f.NationLabel2.transparent = true;
  for (Label& l : f.LScoreNum) {
    l.transparent = true;
    l.align = Align::Center;
  }
  // Row height and column widths are set only together with the design bounds, so a grid with
  // stored bounds keeps its own columns.
  if (f.ResGrid.bounds.width == 0) {
    f.ResGrid.bounds = {2, 172, 796, 282};
    f.ResGrid.defaultRowHeight = 28;
    // The middle column takes what the four fixed ones leave: 796 − 307 + 8 = 497.
    int rest = f.ResGrid.bounds.width - (15 + 90 + 92 + 110) + 8;
    f.ResGrid.colWidths = {15, 90, rest, 92, 110};
  }
  // The panels stack with no gaps: 0–80, 80–170, 170–456, 456–536 and 536–600.
  f.PanelTop.bounds = {0, 0, 800, 80};
  f.PanelTopLower.bounds = {0, 80, 800, 90};
  f.PanelMain.bounds = {0, 170, 800, 286};
  f.PanelBottom.bounds = {0, 456, 800, 80};
  f.PanelBottomLower.bounds = {0, 536, 800, 64};
}

void CommentatorWindow::Sync() { Place(main_.CommentatorForm.bounds, main_.CommentatorForm.visible); }

void CommentatorWindow::paintEvent(QPaintEvent*) {
  const TCommentatorForm& f = main_.CommentatorForm;
  QPainter p(this);
  // Filling first with PanelMain's colour leaves that colour wherever no panel or label is
  // painted.
  p.fillRect(rect(), ToQColor(f.PanelMain.color));
  for (const Panel* panel : {&f.PanelTop, &f.PanelTopLower, &f.PanelMain, &f.PanelBottom, &f.PanelBottomLower})
    PaintPanel(p, ToQRect(panel->bounds), *panel, nullptr);
  for (const Label* l : {&f.LRound, &f.LDiverNum, &f.LDiver, &f.LRank1, &f.LRank2, &f.LClub, &f.LDive, &f.LDD,
                         &f.LDesc, &f.CDiverNum, &f.CDiver, &f.CRank, &f.CClub, &f.CDive, &f.CDD, &f.CDesc, &f.LScore})
    Box(p, *l);
  Text(p, f.NationLabel);
  Text(p, f.NationLabel2);

  Font caption = CaptionFont(f.LRound);
  static const char* kPlaces[12] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11th", "12th"};
  PaintCaption(p, QRect(20, 82, 66, 26), "Needs", caption, Qt::AlignLeft | Qt::AlignVCenter);
  PaintCaption(p, QRect(20, 110, 66, 28), "Pts", caption, Qt::AlignLeft | Qt::AlignVCenter);
  PaintCaption(p, QRect(20, 140, 66, 28), "Score", caption, Qt::AlignLeft | Qt::AlignVCenter);
  for (int i = 0; i < 12; ++i) {
    const Label& points = f.CPoints[static_cast<std::size_t>(i)];
    // Each caption above a points box takes that box's x and width, so the captions follow CPoints
    // when its bounds come from the form.
    PaintCaption(p, QRect(points.bounds.left, 82, points.bounds.width, 26), kPlaces[i], caption, Qt::AlignCenter);
    Box(p, points);
    Box(p, f.CScore[static_cast<std::size_t>(i)]);
  }
  PaintCaption(p, QRect(616, 460, 180, kBox), "*Yet to dive", caption, Qt::AlignLeft | Qt::AlignVCenter);
  for (std::size_t i = 0; i < f.LScores.size(); ++i) {
    Text(p, f.LScoreNum[i]);
    Box(p, f.LScores[i]);
  }
  if (f.UploadStatus.visible) {
    // The upload status's bounds are relative to PanelTopLower, so they are shifted by its left
    // and top, 0 and 80 as the constructor sets them.
    QRect r = ToQRect(f.UploadStatus.bounds).translated(f.PanelTopLower.bounds.left, f.PanelTopLower.bounds.top);
    const QImage& img = upload_.Image(f.UploadStatus.file);
    // An image that did not load is shown as a green block of the same size.
    if (img.isNull()) p.fillRect(r, QColor(0, 160, 0));
    else p.drawImage(r, img);
  }
  GridDrawContext ctx = Context(f.bounds, 0, false);
  // The grid is cut to PanelMain: with design bounds it spans y 172 to 454 inside the panel's 170
  // to 456, so nothing is cut, but a taller stored grid would be.
  PaintGrid(p, ToQRect(f.ResGrid.bounds).intersected(ToQRect(f.PanelMain.bounds)), f.ResGrid,
            [&](int col, int row, const CellRect&) { return CommentatorCell(f.ResGrid, col, row, ctx); }, nullptr);
}

FinalsWindow::FinalsWindow(TMainForm& main, const DrawSources& sources) : DisplayWindow(main, sources) {
  TCommentatorFinalsForm& f = main_.FinalsForm;
  Design(f.LRound, {4, 4, 110, kBox});
  Design(f.LDiver, {118, 4, 390, kBox});
  Design(f.LClub, {4, 42, 300, kBox});
  Design(f.LRank1, {308, 42, 200, kBox});
  Design(f.LRank2, {4, 80, 200, kBox});
  Design(f.LDive, {208, 80, 100, kBox});
  Design(f.LDD, {312, 80, 80, kBox});
  Design(f.LDesc, {4, 118, 504, kBox});
  if (f.GridPointsNeeded.bounds.width == 0) f.GridPointsNeeded.bounds = {514, 4, 240, 210};
  if (f.ResGrid.bounds.width == 0) {
    f.ResGrid.bounds = {4, 226, 752, 210};
    // Here the columns add up exactly to the 752-pixel width: the middle one is 752 − 315 = 437.
    f.ResGrid.colWidths = {15, 90, 752 - (15 + 90 + 120 + 90), 120, 90};
  }
  Design(f.CDiver, {4, 444, 350, kBox});
  Design(f.CClub, {358, 444, 200, kBox});
  Design(f.CRank, {562, 444, 194, kBox});
  Design(f.CDive, {4, 482, 90, kBox});
  Design(f.CDD, {98, 482, 70, kBox});
  Design(f.CDesc, {172, 482, 584, kBox});
  // Eleven boxes 56 apart: the last spans x 564 to 616, ahead of LScore at 626.
  for (int i = 0; i < 11; ++i) Design(f.LScores[static_cast<std::size_t>(i)], {4 + i * 56, 520, 52, 36});
  Design(f.LScore, {626, 520, 130, 36});
  for (Label& l : f.LScores) l.align = Align::Center;
  f.PanelTop.bounds = {0, 0, 760, 222};
  f.PanelMain.bounds = {0, 222, 760, 218};
  f.PanelBottom.bounds = {0, 440, 760, 120};
}

void FinalsWindow::Sync() { Place(main_.FinalsForm.bounds, main_.FinalsForm.visible); }

void FinalsWindow::paintEvent(QPaintEvent*) {
  const TCommentatorFinalsForm& f = main_.FinalsForm;
  QPainter p(this);
  p.fillRect(rect(), ToQColor(f.PanelMain.color));
  for (const Panel* panel : {&f.PanelTop, &f.PanelMain, &f.PanelBottom})
    PaintPanel(p, ToQRect(panel->bounds), *panel, nullptr);
  for (const Label* l : {&f.LRound, &f.LDiver, &f.LClub, &f.LRank1, &f.LRank2, &f.LDive, &f.LDD, &f.LDesc, &f.CDiver,
                         &f.CClub, &f.CRank, &f.CDive, &f.CDD, &f.CDesc, &f.LScore})
    Box(p, *l);
  for (const Label& l : f.LScores) Box(p, l);
  GridDrawContext ctx = Context(f.bounds, 0, false);
  const StringGrid& needed = f.GridPointsNeeded;
  // The points-needed grid is painted at its own bounds, with no clipping to a panel.
  PaintGrid(p, ToQRect(needed.bounds), needed,
            [&](int col, int row, const CellRect&) { return PointsNeededCell(needed, col, row); }, nullptr);
  PaintGrid(p, ToQRect(f.ResGrid.bounds), f.ResGrid,
            [&](int col, int row, const CellRect&) { return FinalsCell(f.ResGrid, col, row, ctx); }, nullptr);
}
