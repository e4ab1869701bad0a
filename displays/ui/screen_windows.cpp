// The spectator, synchro spectator and video scoreboard windows: panels of
// labels above and below a results grid.
#include <QCloseEvent>
#include <QMediaPlayer>
#include <QPainter>
#include <QVideoWidget>

#include <algorithm>

#include "displays/ui/display_widgets.h"
#include "displays/ui/qt_text_metrics.h"

namespace {

// A hidden panel takes no space, so it adds nothing to the grid's offset below the top bands.
int Height(const Panel& p) { return p.visible ? p.bounds.height : 0; }

// Takes a band of `height` from the top or bottom of `area`.
QRect TakeTop(QRect& area, int height) {
  QRect band(area.left(), area.top(), area.width(), height);
  area.setTop(area.top() + height);
  return band;
}

QRect TakeBottom(QRect& area, int height) {
  // QRect::bottom() is top + height - 1, hence the + 1. From an area at top 0 and height 100
  // (bottom 99), a band of 20 starts at 80, and the area's bottom becomes 79.
  QRect band(area.left(), area.bottom() + 1 - height, area.width(), height);
  area.setBottom(area.bottom() - height);
  return band;
}

// The grid sits where its bounds say inside the main panel, never over the
// panels above or below it.
QRect GridRect(const StringGrid& g, const QRect& inner, const QRect& free) {
  // A zero width or height in the grid's bounds means it fills the free area in that direction.
  // The intersection clips it to what the bands left.
  QRect r(inner.left() + g.bounds.left, inner.top() + g.bounds.top, g.bounds.width > 0 ? g.bounds.width : free.width(),
          g.bounds.height > 0 ? g.bounds.height : free.height());
  return r.intersected(free);
}

}  // namespace

void ScreenWindow::Sync() { Place(form_.bounds, form_.visible); }

void ScreenWindow::Paint(QPainter& p) {
  const TScreenForm& f = form_;
  p.fillRect(Area(), Qt::black);  // the main panel's 2-pixel border
  // Everything else is laid out inside that border, 2 pixels in from each edge.
  QRect inner = Area().adjusted(2, 2, -2, -2);
  // The main panel is painted first, under everything else, and any picture it returns is passed
  // on to the grid.
  const QPixmap* picture = PaintPanel(p, inner, f.PanelMain, &pictures_);
  QRect free = inner;
  // Panel2 is taken first, so it sits topmost with Panel1 just below it. Each band is carved out
  // of free, and the grid later fills what remains.
  if (f.Panel2.visible) {
    QRect band = TakeTop(free, f.Panel2.bounds.height);
    PaintPanel(p, band, f.Panel2, nullptr);
    PaintPanelRow(p, band, {&f.LRound, &f.LDiver, &f.LRank});
  }
  if (f.Panel1.visible) {
    QRect band = TakeTop(free, f.Panel1.bounds.height);
    PaintPanel(p, band, f.Panel1, nullptr);
    PaintPanelRow(p, band, {&f.LDive, &f.LDD, &f.LDesc});
  }
  // Panel4 is taken first from the bottom, so it is the lowest band and Panel3 sits above it.
  if (f.Panel4.visible) {
    QRect band = TakeBottom(free, f.Panel4.bounds.height);
    PaintPanel(p, band, f.Panel4, nullptr);
    PaintPanelRow(p, band, {&f.LYettoDive, &f.LRankNote});
  }
  if (f.Panel3.visible) {
    QRect band = TakeBottom(free, f.Panel3.bounds.height);
    PaintPanel(p, band, f.Panel3, nullptr);
    PaintPanelRow(p, band, {&f.LMarks, &f.LScore});
  }
  // The top offset handed to the cell drawing is the total height of the visible top bands.
  GridDrawContext ctx = Context(f.bounds, Height(f.Panel1) + Height(f.Panel2), false);
  PaintGrid(p, GridRect(f.ResGrid, inner, free), f.ResGrid,
            [&](int col, int row, const CellRect& r) { return SpectatorCell(f.ResGrid, col, row, r, ctx); }, picture);
}

void SynchroWindow::Sync() { Place(form_.bounds, form_.visible); }

void SynchroWindow::Paint(QPainter& p) {
  const TSynchroForm& f = form_;
  p.fillRect(Area(), Qt::black);
  QRect inner = Area().adjusted(2, 2, -2, -2);
  const QPixmap* picture = PaintPanel(p, inner, f.PanelMain, &pictures_);
  QRect free = inner;
  // Each visible panel takes its band from free in call order, so the first bottom band is the
  // lowest. Its label is inset 4 pixels on each side and drawn transparent.
  auto band = [&](const Panel& panel, const Label& label, bool top) {
    if (!panel.visible) return;
    QRect r = top ? TakeTop(free, panel.bounds.height) : TakeBottom(free, panel.bounds.height);
    PaintPanel(p, r, panel, nullptr);
    PaintLabel(p, r.adjusted(4, 0, -4, 0), label, LabelLook::Transparent);
  };
  band(f.TopPanel, f.CDiver, true);
  band(f.PromoPanel, f.LMarks, false);
  band(f.ResultsPanel, f.PDiver, false);
  // Only TopPanel lies above the grid here, so only its height offsets the cells.
  GridDrawContext ctx = Context(f.bounds, Height(f.TopPanel), true);
  PaintGrid(p, GridRect(f.ResGrid, inner, free), f.ResGrid,
            [&](int col, int row, const CellRect& r) { return SynchroCell(f.ResGrid, col, row, r, ctx); }, picture);
}

VideoWindow::VideoWindow(const TVideoForm& form, const DisplayContext& context)
    : DisplayWindow(context), form_(form) {
}

VideoWindow::~VideoWindow() {
  if (player_) player_->stop();
}

bool VideoWindow::PlayerAvailable() {
  // A throwaway player tells whether the multimedia backend can play at all.
  QMediaPlayer probe;
  return probe.isAvailable();
}

void VideoWindow::Sync() {
  // The window opens only when the form is visible and the state reports a video screen.
  Place(form_.bounds, form_.visible && context_.state.VideoScreenAvailable);
  if (screen_) {
    // The player widget shows only while a clip plays and the notebook is on page 1. Otherwise the
    // grid painted underneath shows.
    screen_->setVisible(playing_ && form_.VideoNotebook.index == 1);
    screen_->setGeometry(PlayerArea());
  }
}

// The area between the label bands and the judges' row, on the window.
QRect VideoWindow::PlayerArea() const {
  QRect free = Area();
  TakeTop(free, form_.PanelTop.bounds.height);
  TakeBottom(free, form_.PanelBottom.bounds.height);
  // The free area is in form coordinates. FormToWindow maps it to the window, where the child
  // player widget is placed.
  return FormToWindow().mapRect(free);
}

void VideoWindow::Play(const QString& file, bool stretch) {
  // The player and its widget are made once, on the first clip, as children of this window, so Qt
  // deletes them with it. Later calls reuse them.
  if (!player_) {
    // No audio output is attached: clips play without sound.
    player_ = new QMediaPlayer(this);
    screen_ = new QVideoWidget(this);
    screen_->setStyleSheet(QStringLiteral("background: black;"));
    player_->setVideoOutput(screen_);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
      if (status == QMediaPlayer::LoadedMedia) {
        // Playback starts only once the media has loaded, at half speed.
        player_->setPlaybackRate(0.5);
        player_->play();
      } else if (status == QMediaPlayer::EndOfMedia) {
        // An empty problem means the clip ended normally.
        Finish(QString());
      } else if (status == QMediaPlayer::InvalidMedia) {
        Finish(player_->errorString().isEmpty() ? QStringLiteral("the clip cannot be played") : player_->errorString());
      }
    });
    // A player error also ends the clip. Finish ignores whichever report about the clip arrives
    // second.
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) { Finish(text.isEmpty() ? QStringLiteral("player error") : text); });
  }
  screen_->setAspectRatioMode(stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
  screen_->setGeometry(PlayerArea());
  screen_->show();
  // playing_ is set before the source so that status changes from the new source find the clip in
  // progress and can finish it.
  playing_ = true;
  player_->setSource(QUrl::fromLocalFile(file));
}

void VideoWindow::Finish(const QString& problem) {
  // The end and an error may both be reported for one clip.
  if (!playing_) return;
  playing_ = false;
  player_->stop();
  screen_->hide();
  emit clipEnded(problem);
}

void VideoWindow::resizeEvent(QResizeEvent*) {
  // The player widget follows the window's size. Before the first clip there is no widget to move.
  if (screen_) screen_->setGeometry(PlayerArea());
}

void VideoWindow::closeEvent(QCloseEvent* event) {
  if (player_) player_->stop();
  DisplayWindow::closeEvent(event);
}

void VideoWindow::Paint(QPainter& p) {
  const TVideoForm& f = form_;
  p.fillRect(Area(), ToQColor(f.PanelMain.color));
  QRect free = Area();
  // The label bands show the top panel's colour, so the video font colour
  // frames the window and the labels read in the background colour.
  QRect top = TakeTop(free, f.PanelTop.bounds.height);
  PaintPanel(p, top, f.PanelTop, nullptr);
  // The label rows go inside the top band, 4 pixels in at the sides and 2 at the top and bottom.
  // Panel2's row is stacked above Panel1's.
  QRect inTop = top.adjusted(4, 2, -4, -2);
  if (f.Panel2.visible) PaintPanelRow(p, TakeTop(inTop, f.Panel2.bounds.height), {&f.LRound, &f.LDiver, &f.LRank});
  if (f.Panel1.visible) PaintPanelRow(p, TakeTop(inTop, f.Panel1.bounds.height), {&f.LDive, &f.LDD, &f.LDesc});
  QRect bottom = TakeBottom(free, f.PanelBottom.bounds.height);
  PaintPanel(p, bottom, f.PanelBottom, nullptr);
  // VJudge and judges_ are indexed alongside VScore. All bounds are relative to the bottom band,
  // so they are shifted by its top left corner.
  for (std::size_t i = 0; i < f.VScore.size(); ++i) {
    const Picture& judge = f.VJudge[i];
    if (judge.visible && !judge.file.empty()) {
      const QImage& img = judges_[i].Image(judge.file);
      // A null or missing picture draws nothing, but the judge's mark is still drawn.
      if (!img.isNull()) p.drawImage(ToQRect(judge.bounds).translated(bottom.topLeft()), img);
    }
    PaintLabel(p, ToQRect(f.VScore[i].bounds).translated(bottom.topLeft()), f.VScore[i], LabelLook::Transparent);
  }
  PaintLabel(p, ToQRect(f.LabelScore.bounds).translated(bottom.topLeft()), f.LabelScore, LabelLook::Transparent);
  PaintLabel(p, ToQRect(f.Score.bounds).translated(bottom.topLeft()), f.Score, LabelLook::Transparent);

  // On the video page the player widget covers the free area, so only black is painted and the
  // grid is skipped.
  if (f.VideoNotebook.index == 1) {
    p.fillRect(free, Qt::black);  // the player draws here
    return;
  }
  QRect area = free.adjusted(2, 0, -2, 0);
  // The grid is as wide as its bounds say, or as wide as the area, and always as tall as the area.
  // It is inset 2 pixels at the sides.
  QRect grid(area.left(), area.top(), f.ResGrid.bounds.width > 0 ? f.ResGrid.bounds.width : area.width(), area.height());
  GridDrawContext ctx = Context(f.bounds, 0, false);
  PaintGrid(p, grid.intersected(area), f.ResGrid,
            [&](int col, int row, const CellRect&) { return VideoCell(f.ResGrid, col, row, ctx); }, nullptr);
}
