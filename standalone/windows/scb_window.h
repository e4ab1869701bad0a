#pragma once
// Draws TSCBForm, the operator window, and forwards its events to LumaroApp.
#include <QTimer>
#include <QWidget>
#include <filesystem>

#include "standalone/lumaro_app.h"
#include "standalone/windows/lumaro_dialogs.h"
#include "standalone/windows/results_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace lumaro {

class ScbWindow : public QWidget {
  Q_OBJECT
 public:
  ScbWindow(LumaroApp& app, LumaroDialogs& dialogs, QWidget* parent = nullptr);
  ~ScbWindow() override;

  // The start that runs when the window is first shown; callable earlier by
  // tests that want a different folder than the current one.
  void startUp(const std::filesystem::path& workDir);

  ResultsWindow& board() { return *board_; }
  QTimer& watchTimer() { return watchTimer_; }

  // Handlers, public so tests can call them as the events would.
  void WatchTimerTimer();
  void ResultsButtonClick();
  void Button1Click();
  void CustomFontColorClick();
  void Button2Click();
  void ButtonBackgroundImageClick();
  void dropPaths(const QStringList& paths);

 protected:
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void buildControls();
  // Controls from the form after a handler changed it.
  void syncControls();
  void syncMemo();
  void afterDialog();
  void screenEdited();
  // The board's screen choices from the controls.
  void screenChosen();
  // The drop-down lists the screens there are now; a chosen one that is not
  // connected stays in the list and the note says so.
  void syncScreens();
  void restoreCursor();
  void cursorTick();

  LumaroApp& app_;
  LumaroDialogs& dialogs_;
  ResultsWindow* board_;
  bool started_ = false;
  bool syncing_ = false;
  QTimer watchTimer_;
  QTimer cursorTimer_;
  CursorHider hider_;
  bool cursorHidden_ = false;

  QLineEdit* XMLFile_ = nullptr;
  QPlainTextEdit* MainMemo_ = nullptr;
  QSpinBox* ScreenLeft_ = nullptr;
  QSpinBox* ScreenTop_ = nullptr;
  QSpinBox* ScreenWidth_ = nullptr;
  QSpinBox* ScreenHeight_ = nullptr;
  QComboBox* Screen_ = nullptr;
  QCheckBox* FullScreen_ = nullptr;
  QCheckBox* ScaleToFit_ = nullptr;
  QLabel* ScreenNote_ = nullptr;
  QPushButton* ResultsButton_ = nullptr;
  QCheckBox* ScbBorder_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace lumaro
