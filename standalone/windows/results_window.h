#pragma once
// Draws TResultsForm: the borderless board, 12 rows over the background
// colour or bitmap.
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "standalone/lumaro_app.h"

namespace lumaro {

QColor toQColor(WinColor c);
WinColor fromQColor(const QColor& c);
QFont toQFont(const BoardFont& f);
BoardFont fromQFont(const QFont& f);
QString toQString(std::string_view cp1252);
std::string fromQString(const QString& s);

class ResultsWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ResultsWindow(const TResultsForm& form, QWidget* parent = nullptr);

  // Bounds, visibility and a repaint from the form: on the chosen screen at
  // the typed offsets, or filling it; a screen that is not connected leaves
  // the board at the typed place on the main screen, never off every screen.
  void sync();
  // The screen the board stands on, by name; empty when none.
  QString screenName() const;
  // The loader handed to LumaroApp::loadBackground.
  bool loadBitmap(const std::filesystem::path& file);

 signals:
  void f8Pressed();
  // Ctrl+F: full screen on or off.
  void fullScreenKeyPressed();
  void arrowPressed(int dx);
  void closedByUser();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QRect placement(QScreen* leaving, QScreen** on) const;
  bool scaled() const;

  const TResultsForm& form_;
  QScreen* leaving_ = nullptr;
  QImage bitmap_;
  bool syncing_ = false;
};

}  // namespace lumaro
