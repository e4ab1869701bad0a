#pragma once
// Draws the operator window and turns the operator's input into handler calls.
#include <QMainWindow>

class QAction;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SpyWindow;
class TMainForm;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(TMainForm& main, QWidget* parent = nullptr);
  ~MainWindow() override;
  void Refresh();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* SlotEdit(int slot) const { return edits_[slot - 1]; }

  TMainForm& main_;
  QFormLayout* form_;
  QLineEdit* edits_[3];
  QPushButton* browse_[3];
  QLabel* label1_;
  QPushButton* close_;
  QAction* autoCreate_;
  SpyWindow* spy_;
  bool cursorHidden_ = false;
};
