#include "standalone/windows/results_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "platform/cp1252.h"

namespace lumaro {

QColor toQColor(WinColor c) { return QColor(winRed(c), winGreen(c), winBlue(c)); }

WinColor fromQColor(const QColor& c) { return winColor(c.red(), c.green(), c.blue()); }

QString toQString(std::string_view cp1252) {
  std::string utf8 = cp1252::toUtf8(cp1252);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string fromQString(const QString& s) { return cp1252::fromUtf8(s.toUtf8().toStdString()); }

QFont toQFont(const BoardFont& f) {
  QFont q(toQString(f.name));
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
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ResultsWindow::sync() {
  syncing_ = true;
  const Bounds& b = form_.bounds;
  // A window cannot be 0 pixels wide; the form keeps what the operator typed.
  QRect want(b.left, b.top, std::max(1, b.width), std::max(1, b.height));
  if (geometry() != want) setGeometry(want);
  if (form_.visible && !isVisible()) {
    show();
    raise();
    activateWindow();
  } else if (!form_.visible && isVisible()) {
    hide();
  }
  syncing_ = false;
  update();
}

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
  QColor back = toQColor(form_.color);
  p.fillRect(rect(), back);
  const ScbGridData& g = form_.ScbGrid;
  bool withBitmap = !form_.backgroundImage.empty() && !bitmap_.isNull();
  p.setFont(toQFont(form_.font));
  p.setPen(toQColor(form_.fontColor));
  int rh = g.defaultRowHeight;
  if (rh > 0 && g.colWidth > 0) {
    for (int i = 0; i < kBoardRows; ++i) {
      QRect cell(0, i * rh, g.colWidth, rh);
      if (withBitmap) {
        QRect inside = cell.intersected(bitmap_.rect());
        if (!inside.isEmpty()) p.drawImage(inside.topLeft(), bitmap_, inside);
      }
      p.drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs,
                 toQString(g.cells[static_cast<std::size_t>(i)]));
    }
  }
  if (g.border) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void ResultsWindow::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F8:
      emit f8Pressed();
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
  e->accept();
  if (!syncing_) emit closedByUser();
}

}  // namespace lumaro
