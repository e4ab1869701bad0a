/*
 * Shows the board window from TResultsForm. It converts between the form's cp1252 strings,
 * 0x00BBGGRR colours and BoardFont and the matching Qt types, works out which screen and rectangle
 * the board takes, and applies that and the visibility in sync. paintEvent draws the 12 rows with
 * colour, bitmap, border and optional scaling. The window only reads the form by reference, so
 * sync or update must follow each change to it. Keys and a close are passed to the operator window
 * as signals.
 */
#include "standalone/windows/results_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "platform/cp1252.h"

namespace lumaro {

// 255 gives red 255, green 0, blue 0; 8454143 (0x80FFFF) gives 255, 255, 128.
QColor toQColor(WinColor c) { return QColor(winRed(c), winGreen(c), winBlue(c)); }

// Alpha is dropped, and each channel keeps its low 8 bits.
WinColor fromQColor(const QColor& c) { return winColor(c.red(), c.green(), c.blue()); }

// The cp1252 bytes go through UTF-8 because QString takes UTF-8.
QString toQString(std::string_view cp1252) {
  std::string utf8 = cp1252::toUtf8(cp1252);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQString(const QString& s) { return cp1252::fromUtf8(s.toUtf8().toStdString()); }

QFont toQFont(const BoardFont& f) {
  QFont q(toQString(f.name));
  // At least 1 point, so a size of 0 or below still gives a valid font.
  q.setPointSize(std::max(1, f.size));
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeOut);
  return q;
}

BoardFont fromQFont(const QFont& q) {
  BoardFont f;
  f.name = fromQString(q.family());
  // When pointSize() is not positive, the rounded pointSizeF is used instead, never below 1.
  f.size = q.pointSize() > 0 ? q.pointSize() : std::max(1, static_cast<int>(q.pointSizeF() + 0.5));
  f.bold = q.bold();
  f.italic = q.italic();
  f.underline = q.underline();
  f.strikeOut = q.strikeOut();
  return f;
}

ResultsWindow::ResultsWindow(const TResultsForm& form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), form_(form) {
  setObjectName("TResultsForm");
  setWindowTitle(kAppTitle);
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills every pixel, so Qt is told to skip erasing the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A projector plugged in or out during the run takes the board or gives it back.
  connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen*) { sync(); });
  // leaving_ is set only for this one sync, so that placement leaves out the screen being removed.
  connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* s) {
    leaving_ = s;
    sync();
    leaving_ = nullptr;
  });
}

// Returns the rectangle for the board and, through on, the screen it lands on (nullptr for none).
// With a named screen, Left and Top are offsets from that screen's corner: Left 10 on a screen at
// x 1920 gives x 1930. Without a name, they are desktop coordinates.
QRect ResultsWindow::placement(QScreen* leaving, QScreen** on) const {
  QList<QScreen*> screens = QGuiApplication::screens();
  screens.removeAll(leaving);
  const Bounds& b = form_.bounds;
  // A window cannot be 0 pixels wide; the form keeps what the operator typed.
  QRect want(b.left, b.top, std::max(1, b.width), std::max(1, b.height));
  // The screen holding the rectangle's centre, else the first one it overlaps, else none.
  auto under = [&](const QRect& r) -> QScreen* {
    for (QScreen* s : screens)
      if (s->geometry().contains(r.center())) return s;
    for (QScreen* s : screens)
      if (s->geometry().intersects(r)) return s;
    return nullptr;
  };
  QScreen* target = nullptr;
  if (!form_.screen.empty()) {
    for (QScreen* s : screens)
      if (fromQString(s->name()) == form_.screen) target = s;
    // The named screen is not connected: the offsets go onto the primary screen, or the first
    // remaining one. If that lands on no screen, the board goes to that screen's top-left corner.
    if (!target && !screens.isEmpty()) {
      QScreen* main = screens.contains(QGuiApplication::primaryScreen()) ? QGuiApplication::primaryScreen() : screens[0];
      want.translate(main->geometry().topLeft());
      if (!under(want)) want.moveTopLeft(main->geometry().topLeft());
      *on = under(want);
      return want;  // full screen waits for its screen
    }
    if (target) want.translate(target->geometry().topLeft());
  } else {
    target = under(want);
  }
  // Full screen takes the target's whole geometry in place of the typed size.
  if (target && form_.fullScreen) want = target->geometry();
  *on = target && form_.fullScreen ? target : under(want);
  return want;
}

// Uses leaving_, so during a removal the answer leaves out the screen that is going.
QString ResultsWindow::screenName() const {
  QScreen* on = nullptr;
  placement(leaving_, &on);
  return on ? on->name() : QString();
}

// Scaling needs a positive typed width and height, since paintEvent divides by them.
bool ResultsWindow::scaled() const { return form_.scaled && form_.bounds.width > 0 && form_.bounds.height > 0; }

void ResultsWindow::sync() {
  // While syncing_ is true, closeEvent does not report closedByUser, so a close during sync is not
  // taken for the operator's.
  syncing_ = true;
  QScreen* on = nullptr;
  const QRect want = placement(leaving_, &on);
  // Full screen holds only when placement returned exactly the screen's geometry, which it does
  // only when the named screen is connected.
  const bool full = form_.fullScreen && on && want == on->geometry();
  // The toolkit fills the screen the window belongs to, so it is moved there first.
  if (on && windowHandle() && windowHandle()->screen() != on) windowHandle()->setScreen(on);
  if (geometry() != want) setGeometry(want);
  Qt::WindowStates state = windowState();
  state.setFlag(Qt::WindowFullScreen, full);
  if (state != windowState()) setWindowState(state);
  // A newly shown board is raised and activated so it comes to the front.
  if (form_.visible && !isVisible()) {
    show();
    raise();
    activateWindow();
  } else if (!form_.visible && isVisible()) {
    hide();
  }
  // Once the board is visible, the geometry is checked again and reapplied if it differs.
  if (isVisible() && !full && geometry() != want) setGeometry(want);
  syncing_ = false;
  update();
}

// On failure the previous bitmap is dropped too, so the board shows only its colour.
bool ResultsWindow::loadBitmap(const std::filesystem::path& file) {
  QImage img;
  if (!img.load(QString::fromStdString(file.string()))) {
    bitmap_ = QImage();
    return false;
  }
  bitmap_ = img.convertToFormat(QImage::Format_RGB32);
  return true;
}

void ResultsWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Scaled: the board as typed, enlarged by one factor with bars beside or above it.
  QRect area = rect();
  // With 800 by 600 typed in a 1920 by 1080 window, k is min(2.4, 1.8) = 1.8. The board becomes
  // 1440 by 1080, shifted 240 pixels right, with black bars left and right.
  if (scaled()) {
    p.fillRect(rect(), Qt::black);
    area = QRect(0, 0, form_.bounds.width, form_.bounds.height);
    const double k = std::min(double(width()) / area.width(), double(height()) / area.height());
    p.translate((width() - area.width() * k) / 2, (height() - area.height() * k) / 2);
    p.scale(k, k);
    // The clip keeps text and bitmap inside the typed board.
    p.setClipRect(area);
  }
  QColor back = toQColor(form_.color);
  p.fillRect(area, back);
  const ScbGridData& g = form_.ScbGrid;
  // The bitmap is drawn only when a path is stored and an image is loaded.
  bool withBitmap = !form_.backgroundImage.empty() && !bitmap_.isNull();
  p.setFont(toQFont(form_.font));
  p.setPen(toQColor(form_.fontColor));
  int rh = g.defaultRowHeight;
  // Without a positive row height and column width, only the background and the border are drawn.
  if (rh > 0 && g.colWidth > 0) {
    for (int i = 0; i < kBoardRows; ++i) {
      QRect cell(0, i * rh, g.colWidth, rh);
      if (withBitmap) {
        // Each cell shows the part of the bitmap at the same coordinates, unstretched; cells past
        // the image's edge keep the plain colour.
        QRect inside = cell.intersected(bitmap_.rect());
        if (!inside.isEmpty()) p.drawImage(inside.topLeft(), bitmap_, inside);
      }
      // Text starts 2 pixels in from the cell's left edge.
      p.drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs,
                 toQString(g.cells[static_cast<std::size_t>(i)]));
    }
  }
  if (g.border) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // Shrunk by one pixel so that the right and bottom lines fall inside the area.
    p.drawRect(area.adjusted(0, 0, -1, -1));
  }
}

void ResultsWindow::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F8:
      emit f8Pressed();
      return;
    // Only Ctrl+F toggles full screen; a plain F goes to the base handler.
    case Qt::Key_F:
      if (e->modifiers() & Qt::ControlModifier) {
        emit fullScreenKeyPressed();
        return;
      }
      QWidget::keyPressEvent(e);
      return;
    case Qt::Key_Left:
      emit arrowPressed(-kArrowStep);
      return;
    case Qt::Key_Right:
      emit arrowPressed(kArrowStep);
      return;
    default:
      QWidget::keyPressEvent(e);
  }
}

void ResultsWindow::closeEvent(QCloseEvent* e) {
  // The close is always accepted.
  e->accept();
  if (!syncing_) emit closedByUser();
}

}  // namespace lumaro
