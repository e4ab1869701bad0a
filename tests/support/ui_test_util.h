#pragma once
// A working folder, the operator window's logic with its display windows,
// and pixel helpers for the screenshots.
#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/app_test_util.h"
#include "displays/ui/display_window_set.h"
#include "app/tavolux.h"
#include "displays/window_layout.h"
#include "displays/ui/qt_text_metrics.h"

// The operator as the windows see it: messages and the cursor are recorded,
// pictures are checked for real.
class RecordingUi : public OperatorUi {
 public:
  bool ShowMessage(const std::string& text) override {
    messages.push_back(text);
    return true;
  }
  bool CanShowPicture(const std::string& file) override { return CanLoadPicture(file); }
  void SetCursorHidden(bool hidden) override { cursor.push_back(hidden); }
  std::vector<std::string> messages;
  std::vector<bool> cursor;
};

class DisplayWindowsFixture : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    main_ = std::make_unique<Tavolux>(dir_, ui_);
    operator_ = std::make_unique<QWidget>();
    operator_->resize(300, 200);
    set_ = std::make_unique<DisplayWindowSet>(main_->MakeDisplayContext(), ui_, operator_.get());
    QObject::connect(main_.get(), &Tavolux::changed, set_.get(), &DisplayWindowSet::Refresh);
    main_->StartupDone = true;
  }
  void TearDown() override {
    set_.reset();
    main_.reset();
    WorkingFolderTest::TearDown();
  }

  // The window as a person sees it; saved as a PNG when TAVOLUX_SCREENSHOTS names a folder.
  QImage Shot(QWidget& w, const char* name) {
    QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const char* out = std::getenv("TAVOLUX_SCREENSHOTS")) image.save(QString(out) + "/" + name + ".png");
    return image;
  }

  std::string Bitmap(const char* name, QColor color, QSize size = QSize(64, 48)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    std::string path = (dir_ / name).string();
    image.save(QString::fromStdString(path), "BMP");
    return path;
  }

  RecordingUi ui_;
  std::vector<std::string>& messages_ = ui_.messages;
  std::unique_ptr<Tavolux> main_;
  std::unique_ptr<QWidget> operator_;
  std::unique_ptr<DisplayWindowSet> set_;
};

inline bool Near(QColor a, QColor b, int tolerance = 40) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixels of `color` inside a rectangle.
inline int CountColor(const QImage& image, const QRect& r, QColor color, int tolerance = 40) {
  int n = 0;
  for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
      if (Near(image.pixelColor(x, y), color, tolerance)) ++n;
  return n;
}

// The longest unbroken horizontal run of `color` in a rectangle: a struck-out
// or underlined text has one as long as the text; plain letters do not.
inline int LongestRun(const QImage& image, const QRect& r, QColor color) {
  int best = 0;
  for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y) {
    int run = 0;
    for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x) {
      run = Near(image.pixelColor(x, y), color, 120) ? run + 1 : 0;
      best = std::max(best, run);
    }
  }
  return best;
}

// Left and right ends of the pixels of `color` in a rectangle (-1 when none).
inline std::pair<int, int> InkSpan(const QImage& image, const QRect& r, QColor color) {
  int left = -1, right = -1;
  for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
    for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
      if (Near(image.pixelColor(x, y), color, 120)) {
        if (left < 0 || x < left) left = x;
        right = std::max(right, x);
      }
  return {left, right};
}
