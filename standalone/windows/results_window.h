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

  // Bounds, visibility and a repaint from the form.
  void sync();
  // The loader handed to LumaroApp::loadBackground.
  bool loadBitmap(const std::filesystem::path& file);

 signals:
  void f8Pressed();
  void arrowPressed(int dx);
  void closedByUser();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  const TResultsForm& form_;
  QImage bitmap_;
  bool syncing_ = false;
};

}  // namespace lumaro
