// The number board, sponsor and countdown windows.
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

#include "displays/ui/display_widgets.h"
#include "displays/ui/qt_text_metrics.h"

void NumberBoardWindow::Sync() { Place(form_.bounds, form_.visible); }

void NumberBoardWindow::Paint(QPainter& p) {
  const TNumberBoardForm& f = form_;
  // The synchro page paints the background panel with its picture, then each line at its own
  // bounds. The diving page below ignores the labels' bounds.
  if (f.Notebook.index == TNumberBoardForm::SynchroPage) {
    p.fillRect(Area(), ToQColor(f.SynchroBackground.color));
    PaintPanel(p, Area(), f.SynchroBackground, &pictures_);
    for (const Label& line : f.Lines) PaintLabel(p, ToQRect(line.bounds), line, LabelLook::Transparent);
    return;
  }
  // Page "Diving": the three labels stacked and centred, with even gaps.
  p.fillRect(Area(), ToQColor(f.LDiver.color));
  std::vector<std::pair<const Label*, int>> stack;
  int used = 0;
  for (const Label* l : {&f.LDiver, &f.LDive, &f.LHeight}) {
    if (!l->visible) continue;
    int h = QFontMetrics(ToQFont(l->font)).height();
    stack.emplace_back(l, h);
    used += h;
  }
  // The free height is split into one more gap than there are labels. For example, a 600-high area
  // with three 100-high labels gives gap = 300 / 4 = 75, so the labels sit at y 75, 250 and 425.
  // Labels taller than the area clamp the gap to 0. With no visible label, the divisor is 1.
  int gap = std::max(0, (Area().height() - used) / static_cast<int>(stack.size() + 1));
  int y = gap;
  for (auto [l, h] : stack) {
    Label centred = *l;
    centred.align = Align::Center;
    PaintLabel(p, QRect(0, y, Area().width(), h), centred, LabelLook::Transparent);
    y += h + gap;
  }
}

void SponsorWindow::Sync() { Place(form_.bounds, form_.visible); }

void SponsorWindow::Paint(QPainter& p) {
  const TSponsorForm& f = form_;
  p.fillRect(Area(), ToQColor(f.SponsorPanel.color));
  // A hidden image, or a file that cannot be read, falls back to the panel's caption in bold black
  // 14-point Arial.
  const QImage& img = f.SponsorImage.visible ? pictures_.Image(f.SponsorImage.file) : QImage();
  if (img.isNull()) {
    Font caption{"Arial", 14, true, false, false, false, clBlack};
    PaintCaption(p, Area(), f.SponsorPanel.caption.c_str(), caption, Qt::AlignCenter);
    return;
  }
  // Centred; a picture larger than the window is scaled down to fit whole.
  const QRect area = Area();
  QSize size = img.size();
  // Pictures are only scaled down, never up. For example, 1600×900 in an 800×600 window becomes
  // 800×450, placed 75 pixels from the top.
  if (size.width() > area.width() || size.height() > area.height()) size.scale(area.size(), Qt::KeepAspectRatio);
  QRect target(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(target, img);
}

void CountDownWindow::Sync() { Place(form_.bounds, form_.visible); }

void CountDownWindow::Paint(QPainter& p) {
  const TCountDownForm& f = form_;
  p.fillRect(Area(), ToQColor(f.PanelMain.color));
  PaintPanel(p, Area(), f.PanelMain, &pictures_);
  // The labels sit where the layout put them; before any layout the digits
  // go in one centred row, each field as wide as an "8" so the row stays still.
  if (f.LCount[0].bounds.width > 0) {
    for (const Label& digit : f.LCount) {
      Label centred = digit;
      centred.align = Align::Center;
      PaintLabel(p, ToQRect(digit.bounds), centred, LabelLook::Transparent);
    }
    return;
  }
  std::vector<int> widths;
  int total = 0, height = 0;
  for (const Label& digit : f.LCount) {
    QFontMetrics fm(ToQFont(digit.font));
    // For example, if "8" is 40 wide and a space is 10, each digit field is 45 wide, so changing
    // digits never shifts the row. A colon is only as wide as itself plus the same half space.
    int w = digit.text == ":" ? fm.horizontalAdvance(QStringLiteral(":")) : fm.horizontalAdvance(QStringLiteral("8"));
    w += fm.horizontalAdvance(QStringLiteral(" ")) / 2;
    widths.push_back(w);
    total += w;
    height = std::max(height, fm.height());
  }
  // The row is centred, so a row wider than the area starts at a negative x and is clipped on both
  // sides.
  int x = (Area().width() - total) / 2, y = (Area().height() - height) / 2;
  for (std::size_t i = 0; i < f.LCount.size(); ++i) {
    Label digit = f.LCount[i];
    digit.align = Align::Center;
    PaintLabel(p, QRect(x, y, widths[i], height), digit, LabelLook::Transparent);
    x += widths[i];
  }
}
