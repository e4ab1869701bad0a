#pragma once
// Draws the activity log.
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class Tavolux;
struct Memo;

class SpyWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SpyWindow(Tavolux& main, QWidget* parent = nullptr);
  void Refresh();

 protected:
  // Closing the window by its frame hides it, as "Hide" does.
  void closeEvent(QCloseEvent* event) override;

 private:
  static void Show(QPlainTextEdit* view, const Memo& memo);

  Tavolux& main_;
  QTabWidget* tabs_;
  QPlainTextEdit* upload_;
  QPlainTextEdit* extended_;
  QPlainTextEdit* scbSpy_;
  QPlainTextEdit* athletes_;
  int shown_ = 0;
};
