#pragma once
// Painting of the forms' building blocks, shared by every display window:
// panels with their pictures, labels and boxes, and one routine for every
// kind of results grid.
#include <QDateTime>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

#include "core/controls.h"
#include "displays/display_context.h"
#include "displays/grid_drawing.h"

class QPainter;

QRect ToQRect(const Bounds& b);

// A picture file read once and kept until its path or its file changes; stretched copies
// are kept per size, so a repaint does not scale a large bitmap again.
class PictureCache {
 public:
  // Null when the file cannot be read.
  const QImage& Image(const std::string& path);
  const QPixmap& Stretched(const std::string& path, QSize size);

 private:
  std::string path_;
  QDateTime modified_;
  bool loaded_ = false;
  QImage image_;
  QPixmap stretched_;
};

// Fills the panel's colour and, when it has a picture, the picture stretched
// over the whole panel. Returns the stretched picture (null when none).
const QPixmap* PaintPanel(QPainter& p, const QRect& rect, const Panel& panel, PictureCache* pictures);

enum class LabelLook {
  Transparent,  // text only, the panel shows through
  Filled,       // the label's colour behind the text
  Box           // a read-only box: its colour and a thin frame
};
void PaintLabel(QPainter& p, const QRect& rect, const Label& label, LabelLook look);
// Plain text in a font and colour, for the fixed captions of a window.
void PaintCaption(QPainter& p, const QRect& rect, const char* text, const Font& font, Qt::Alignment align);

// Paints a grid in `rect`: the fixed rows, then the rows from the top row on,
// each cell as `look` describes it. Cells that are not filled show `picture`
// (the stretched panel picture) shifted as the cell look says.
using CellFn = std::function<CellLook(int col, int row, const CellRect& r)>;
void PaintGrid(QPainter& p, const QRect& rect, const StringGrid& grid, const CellFn& look, const QPixmap* picture);

// Left, right and fill labels of a panel, side by side: a left or right label
// is as wide as its bounds say, or as its text when it has no width.
void PaintPanelRow(QPainter& p, const QRect& rect, std::initializer_list<const Label*> labels);

// A borderless, caption-less window that draws one form. It answers keys the
// same way on every display window, stands on the screen its output tab
// chose, and draws its form scaled to fit when asked.
class DisplayWindow : public QWidget {
  Q_OBJECT
 public:
  explicit DisplayWindow(const DisplayContext& context);
  // Takes the geometry and visibility of its form and repaints.
  virtual void Sync() = 0;
  // Which window this is, so it finds its place among the screens.
  void SetId(DisplayId id) { id_ = id; }
  DisplayId Id() const { return id_; }
  // The form's own size when it is drawn scaled, else the window's.
  QRect Area() const;
  // From the form's coordinates to the window's.
  QTransform FormToWindow() const;

  std::function<void(QKeyEvent*)> keyPressed;
  std::function<void(QKeyEvent*)> keyReleased;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent*) final;
  // Draws the form in its own coordinates, within Area().
  virtual void Paint(QPainter& p) = 0;
  // Goes where the placement says (on its screen, full screen or not) and shows or hides.
  void Place(const Bounds& b, bool visible);
  GridDrawContext Context(const Bounds& window, int pictureShift, bool synchro) const;

  DisplayContext context_;

 private:
  bool Scaled() const;
  DisplayId id_ = DisplayId::Screen;
};
