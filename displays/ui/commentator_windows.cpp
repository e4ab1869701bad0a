// The commentator and commentator-finals windows: fixed-size windows of
// read-only boxes around a results grid.
#include <QPainter>

#include <string>

#include "displays/ui/display_widgets.h"
#include "displays/ui/qt_text_metrics.h"

namespace {

// The height of a box row, as the forms lay them out.
constexpr int kBox = 34;

// `Box` draws the label's colour with a grey frame, while `Text` draws the text only, over the
// panel.
void Box(QPainter& p, const Label& l) { PaintLabel(p, ToQRect(l.bounds), l, LabelLook::Box); }
void Text(QPainter& p, const Label& l) { PaintLabel(p, ToQRect(l.bounds), l, LabelLook::Transparent); }

// The fixed captions take the window's font.
Font CaptionFont(const Label& like) {
  Font f = like.font;
  // The size is capped at 14 and the font made bold. For example, a 20-point window font gives 14,
  // while 10 stays 10.
  f.size = std::min(f.size, 14);
  f.bold = true;
  return f;
}

}  // namespace

CommentatorWindow::CommentatorWindow(const TCommentatorForm& form, const DisplayContext& context)
    : DisplayWindow(context), form_(form) {
}

void CommentatorWindow::Sync() { Place(form_.bounds, form_.visible); }

void CommentatorWindow::Paint(QPainter& p) {
  const TCommentatorForm& f = form_;
  p.fillRect(Area(), ToQColor(f.PanelMain.color));
  for (const Panel* panel : {&f.PanelTop, &f.PanelTopLower, &f.PanelMain, &f.PanelBottom, &f.PanelBottomLower})
    PaintPanel(p, ToQRect(panel->bounds), *panel, nullptr);
  for (const Label* l : {&f.LRound, &f.LDiverNum, &f.LDiver, &f.LRank1, &f.LRank2, &f.LClub, &f.LDive, &f.LDD,
                         &f.LDesc, &f.CDiverNum, &f.CDiver, &f.CRank, &f.CClub, &f.CDive, &f.CDD, &f.CDesc, &f.LScore})
    Box(p, *l);
  Text(p, f.NationLabel);
  Text(p, f.NationLabel2);

  Font caption = CaptionFont(f.LRound);
  // The loop below indexes `CPoints` and `CScore` from 0 to 11, so both must hold at least twelve
  // entries.
  static const char* kPlaces[12] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11th", "12th"};
  // The fixed captions sit at set form coordinates, matching the form's layout of the boxes.
  PaintCaption(p, QRect(20, 82, 66, 26), "Needs", caption, Qt::AlignLeft | Qt::AlignVCenter);
  PaintCaption(p, QRect(20, 110, 66, 28), "Pts", caption, Qt::AlignLeft | Qt::AlignVCenter);
  PaintCaption(p, QRect(20, 140, 66, 28), "Score", caption, Qt::AlignLeft | Qt::AlignVCenter);
  for (int i = 0; i < 12; ++i) {
    const Label& points = f.CPoints[static_cast<std::size_t>(i)];
    // Each place caption shares the left edge and width of the points box it heads.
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
    // The upload status bounds are relative to `PanelTopLower`, so they are shifted by that
    // panel's top-left corner. Without a readable picture, a plain green rectangle stands in.
    QRect r = ToQRect(f.UploadStatus.bounds).translated(f.PanelTopLower.bounds.left, f.PanelTopLower.bounds.top);
    const QImage& img = upload_.Image(f.UploadStatus.file);
    if (img.isNull()) p.fillRect(r, QColor(0, 160, 0));
    else p.drawImage(r, img);
  }
  // With a shift of 0 and no synchro, the highlight comes from the last diver's name.
  GridDrawContext ctx = Context(f.bounds, 0, false);
  // The grid is clipped to the main panel, so rows past it are cut off.
  PaintGrid(p, ToQRect(f.ResGrid.bounds).intersected(ToQRect(f.PanelMain.bounds)), f.ResGrid,
            [&](int col, int row, const CellRect&) { return CommentatorCell(f.ResGrid, col, row, ctx); }, nullptr);
}

FinalsWindow::FinalsWindow(const TCommentatorFinalsForm& form, const DisplayContext& context)
    : DisplayWindow(context), form_(form) {
}

void FinalsWindow::Sync() { Place(form_.bounds, form_.visible); }

void FinalsWindow::Paint(QPainter& p) {
  const TCommentatorFinalsForm& f = form_;
  p.fillRect(Area(), ToQColor(f.PanelMain.color));
  for (const Panel* panel : {&f.PanelTop, &f.PanelMain, &f.PanelBottom})
    PaintPanel(p, ToQRect(panel->bounds), *panel, nullptr);
  for (const Label* l : {&f.LRound, &f.LDiver, &f.LClub, &f.LRank1, &f.LRank2, &f.LDive, &f.LDD, &f.LDesc, &f.CDiver,
                         &f.CClub, &f.CRank, &f.CDive, &f.CDD, &f.CDesc, &f.LScore})
    Box(p, *l);
  for (const Label& l : f.LScores) Box(p, l);
  GridDrawContext ctx = Context(f.bounds, 0, false);
  const StringGrid& needed = f.GridPointsNeeded;
  // The points-needed grid needs no context, and it is painted before the results grid.
  PaintGrid(p, ToQRect(needed.bounds), needed,
            [&](int col, int row, const CellRect&) { return PointsNeededCell(needed, col, row); }, nullptr);
  PaintGrid(p, ToQRect(f.ResGrid.bounds), f.ResGrid,
            [&](int col, int row, const CellRect&) { return FinalsCell(f.ResGrid, col, row, ctx); }, nullptr);
}
