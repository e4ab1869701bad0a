/*
 * Paints the forms' shared pieces and hosts the base display window. `PictureCache` keeps one
 * decoded file and one stretched copy of it. `PaintPanel` draws that copy and returns it, so
 * `PaintGrid` can show the same picture behind unfilled cells. `DisplayWindow::paintEvent` sets up
 * the optional fit-to-window transform before calling the subclass's `Paint`. `Place` runs the
 * shared placement, moves the native window to the chosen screen, then applies geometry,
 * full-screen state and visibility in that order.
 */
#include "displays/ui/form_painter.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "displays/panel_row.h"
#include "displays/ui/qt_text_metrics.h"

QRect ToQRect(const Bounds& b) { return QRect(b.left, b.top, b.width, b.height); }

const QImage& PictureCache::Image(const std::string& path) {
  // A picture replaced under the same name is read again.
  QDateTime modified = path.empty() ? QDateTime() : QFileInfo(FromCp1252(path)).lastModified();
  // `loaded_` separates the first call from a cached empty path, which would otherwise match the
  // default `path_`.
  if (!loaded_ || path != path_ || modified != modified_) {
    path_ = path;
    modified_ = modified;
    loaded_ = true;
    image_ = path.empty() ? QImage() : QImage(FromCp1252(path));
    // Dropping the stretched copy forces the new picture to be scaled again at the next
    // `Stretched` call.
    stretched_ = QPixmap();
  }
  return image_;
}

const QPixmap& PictureCache::Stretched(const std::string& path, QSize size) {
  const QImage& image = Image(path);
  // A static null pixmap is returned, so callers always get a valid reference to test with
  // `isNull`.
  if (image.isNull() || size.isEmpty()) {
    static const QPixmap none;
    return none;
  }
  // Only one size is kept, so two callers asking for different sizes rescale on every call.
  if (stretched_.size() != size)
    stretched_ = QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return stretched_;
}

const QPixmap* PaintPanel(QPainter& p, const QRect& rect, const Panel& panel, PictureCache* pictures) {
  if (!panel.visible || rect.isEmpty()) return nullptr;
  p.fillRect(rect, ToQColor(panel.color));
  // Without a cache or a picture name, the panel gets its colour only.
  if (panel.picture.empty() || !pictures) return nullptr;
  const QPixmap& picture = pictures->Stretched(panel.picture, rect.size());
  if (picture.isNull()) return nullptr;
  p.drawPixmap(rect.topLeft(), picture);
  return &picture;
}

namespace {
Qt::Alignment TextAlign(Align a) {
  switch (a) {
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    // `Left` and any other value fall here.
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}
}  // namespace

void PaintCaption(QPainter& p, const QRect& rect, const char* text, const Font& font, Qt::Alignment align) {
  // `save` and `restore` keep this font and pen from leaking into the caller's later drawing.
  p.save();
  p.setFont(ToQFont(font));
  p.setPen(ToQColor(font.color));
  p.drawText(rect, align | Qt::TextSingleLine, FromCp1252(text));
  p.restore();
}

void PaintLabel(QPainter& p, const QRect& rect, const Label& label, LabelLook look) {
  if (!label.visible || rect.isEmpty()) return;
  p.save();
  // `Filled` paints only an opaque label whose colour is not `clBtnFace`, so default-coloured
  // labels let the panel show through.
  if (look == LabelLook::Box || (look == LabelLook::Filled && !label.transparent && label.color != clBtnFace))
    p.fillRect(rect, ToQColor(label.color));
  if (look == LabelLook::Box) {
    p.setPen(QColor(128, 128, 128));
    // The frame is pulled in by one pixel on the right and bottom because `drawRect` with a
    // one-pixel pen would otherwise draw outside `rect`.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  p.setClipRect(rect);
  QFont font = ToQFont(label.font);
  QString text = FromCp1252(label.text);
  // Only boxes get a 3-pixel inset on each side, so their text clears the frame.
  QRect inner = look == LabelLook::Box ? rect.adjusted(3, 0, -3, 0) : rect;
  // A box too narrow for its text (a long dive description) draws it smaller
  // rather than cut it; what fits keeps its size.
  if (look == LabelLook::Box)
    while (font.pointSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > inner.width())
      font.setPointSize(font.pointSize() - 1);
  p.setFont(font);
  p.setPen(ToQColor(label.font.color));
  p.drawText(inner, TextAlign(label.align) | Qt::TextSingleLine, text);
  p.restore();
}

void PaintPanelRow(QPainter& p, const QRect& rect, std::initializer_list<const Label*> labels) {
  // One static measurer is shared by all calls, because the row widths need text measuring here.
  static const QtTextMetrics metrics;
  auto width = [](const Label& l) { return RowLabelWidth(l, metrics); };
  // `QRect::right()` is inclusive, hence the `+1`. Left labels then eat from the left edge, and
  // right labels eat from the right edge in list order.
  int left = rect.left(), right = rect.right() + 1;
  const Label* fill = nullptr;
  for (const Label* l : labels) {
    if (!l->visible) continue;
    if (l->align == Align::Left) {
      int w = width(*l);
      PaintLabel(p, QRect(left, rect.top(), w, rect.height()), *l, LabelLook::Transparent);
      left += w;
    } else if (l->align == Align::Right) {
      int w = width(*l);
      right -= w;
      PaintLabel(p, QRect(right, rect.top(), w, rect.height()), *l, LabelLook::Transparent);
    } else {
      // Only the last visible centred label is kept; an earlier one is dropped.
      fill = l;
    }
  }
  // The fill label gets what lies between the sides. For example, with a rect 400 wide, a left
  // label of 100 and a right label of 80, it spans 100 to 320, 220 wide. When the sides overlap,
  // the width clamps to 0 and `PaintLabel` draws nothing.
  if (fill) PaintLabel(p, QRect(left, rect.top(), std::max(0, right - left), rect.height()), *fill, LabelLook::Transparent);
}

void PaintGrid(QPainter& p, const QRect& rect, const StringGrid& grid, const CellFn& look, const QPixmap* picture) {
  if (!grid.visible || rect.isEmpty()) return;
  p.save();
  p.setClipRect(rect);
  // `x` and `y` are relative to `rect`, so `look` receives cell positions within the grid.
  int y = 0;
  auto paintRow = [&](int row) {
    int h = grid.defaultRowHeight;
    int x = 0;
    for (int col = 0; col < grid.colCount(); ++col) {
      // Columns past `colWidths`, or with a width of 0 or less, take no space and are not offered
      // to `look`.
      int w = col < static_cast<int>(grid.colWidths.size()) ? grid.colWidths[static_cast<std::size_t>(col)] : 0;
      if (w <= 0) continue;
      CellRect r{x, y, w, h};
      x += w;
      CellLook c = look(col, row, r);
      // A skipped cell has already advanced `x`, so the cells to its right keep their places.
      if (c.skip) continue;
      QRect cell(rect.left() + r.left, rect.top() + r.top, w, h);
      if (c.fill)
        p.fillRect(cell, ToQColor(c.brush));
      else if (picture)
        p.drawPixmap(cell, *picture, QRect(r.left, r.top + c.pictureShift, w, h));
      if (c.text.empty()) continue;
      QFont font = ToQFont(c.font);
      QFontMetrics fm(font);
      QString text = FromCp1252(c.text);
      int tw = fm.horizontalAdvance(text);
      // With text 50 wide in a cell at left 100, width 80 and inset 4, a right-aligned start is
      // 180 − 4 − 50 = 126, and a centred start is 100 + 15 = 115.
      int tx = c.align == HAlign::Right    ? cell.right() + 1 - c.inset - tw
               : c.align == HAlign::Center ? cell.left() + (w - tw) / 2
                                           : cell.left() + c.inset;
      p.save();
      // The clip is narrowed to this cell, so long text cannot spill into its neighbour or outside
      // the grid.
      p.setClipRect(cell.intersected(rect));
      p.setFont(font);
      p.setPen(ToQColor(c.font.color));
      // `drawText` with a point takes the baseline, so the ascent is added to the cell top plus
      // the look's top offset.
      p.drawText(tx, cell.top() + c.top + fm.ascent(), text);
      p.restore();
    }
    y += h;
    if (grid.gridLineWidth > 0) {
      // The line spans only the width painted so far in this row.
      p.fillRect(QRect(rect.left(), rect.top() + y, std::max(x, 0), grid.gridLineWidth), QColor(96, 96, 96));
      y += grid.gridLineWidth;
    }
  };
  // Fixed rows are painted first, then scrolling continues from `topRow`, never above the fixed
  // rows. Both loops stop once `y` passes the rect's height.
  for (int row = 0; row < std::min(grid.fixedRows, grid.rowCount()) && y < rect.height(); ++row) paintRow(row);
  for (int row = std::max(grid.topRow, grid.fixedRows); row < grid.rowCount() && y < rect.height(); ++row)
    paintRow(row);
  p.restore();
}

DisplayWindow::DisplayWindow(const DisplayContext& context)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), context_(context) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt does not clear the background before painting, so every `Paint` must fill its whole area
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void DisplayWindow::keyPressEvent(QKeyEvent* event) {
  if (keyPressed) keyPressed(event);
  // The base handler still runs after the callback.
  QWidget::keyPressEvent(event);
}

void DisplayWindow::keyReleaseEvent(QKeyEvent* event) {
  if (keyReleased) keyReleased(event);
  QWidget::keyReleaseEvent(event);
}

namespace {

QScreen* ScreenNamed(const std::string& name) {
  for (QScreen* s : QGuiApplication::screens())
    if (ToCp1252(s->name()) == name) return s;
  return nullptr;
}

}  // namespace

void DisplayWindow::Place(const Bounds& b, bool visible) {
  DisplayScreens& screens = context_.windows.Screens;
  Bounds typed = b;
  // A form with no size is placed at 640×480 from its own top-left corner.
  if (typed.width < 1 || typed.height < 1) typed = {typed.left, typed.top, 640, 480};
  // The result is stored per window id in `placed`, where others can read where each window ended
  // up.
  WindowPlace& at = screens.placed[static_cast<std::size_t>(id_)];
  at = PlaceWindow(typed, screens.Choice(SlotOf(id_)), screens.screens);
  const QRect r = ToQRect(at.bounds);
  // The toolkit fills the screen the window belongs to, so it is moved there first.
  if (QScreen* target = ScreenNamed(at.screen)) {
    // `create()` makes sure a native handle exists, so `setScreen` has a window to move.
    if (!windowHandle()) create();
    if (windowHandle()->screen() != target) windowHandle()->setScreen(target);
  }
  if (geometry() != r) setGeometry(r);
  Qt::WindowStates state = windowState();
  state.setFlag(Qt::WindowFullScreen, at.fullScreen);
  if (state != windowState()) setWindowState(state);
  if (isVisible() != visible) setVisible(visible);
  // A window shown for the first time takes its place only now.
  if (visible && !at.fullScreen && geometry() != r) setGeometry(r);
  update();
}

bool DisplayWindow::Scaled() const {
  const Bounds& form = FormBounds(context_.windows, id_);
  // A positive form size is required, so `FormToWindow` never divides by zero.
  return context_.windows.Screens.Choice(SlotOf(id_)).scaled && form.width > 0 && form.height > 0;
}

QRect DisplayWindow::Area() const {
  if (!Scaled()) return rect();
  const Bounds& form = FormBounds(context_.windows, id_);
  return QRect(0, 0, form.width, form.height);
}

QTransform DisplayWindow::FormToWindow() const {
  QTransform t;
  if (!Scaled()) return t;
  const QRect form = Area();
  // The smaller ratio keeps proportions. For example, an 800×600 form in a 1920×1080 window gives
  // k = min(2.4, 1.8) = 1.8, drawn at 1440×1080 and shifted 240 pixels right.
  const double k = std::min(double(width()) / form.width(), double(height()) / form.height());
  t.translate((width() - form.width() * k) / 2, (height() - form.height() * k) / 2);
  t.scale(k, k);
  return t;
}

void DisplayWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (Scaled()) {
    // The bars beside or above the form, which keeps its proportions.
    p.fillRect(rect(), Qt::black);
    p.setTransform(FormToWindow());
    // This clip is set after the transform, so it is in form coordinates and cuts drawing off at
    // the form's edges.
    p.setClipRect(Area());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
  }
  Paint(p);
}

GridDrawContext DisplayWindow::Context(const Bounds& window, int pictureShift, bool synchro) const {
  GridDrawContext ctx;
  ctx.sport = context_.state.ResMode;
  ctx.nationMode = context_.controls.UseCountryMode.checked;
  ctx.pictureInUse = context_.windows.PictureInUse;
  ctx.windowWidth = window.width;
  ctx.windowHeight = window.height;
  if (synchro) {
    // Synchro grids highlight the current team key and other grids the last diver's name. Each
    // source may be unset, in which case the highlight keeps its default.
    if (context_.sources.currentTeamKey) ctx.highlight = context_.sources.currentTeamKey();
  } else if (context_.sources.lastDiverName) {
    ctx.highlight = context_.sources.lastDiverName();
  }
  ctx.pictureShift = pictureShift;
  ctx.metrics = context_.state.Metrics;
  ctx.stripCategoryTags = context_.sources.stripCategoryTags;
  return ctx;
}
