#pragma once
// Every display window of the operator window, created once at start-up. It
// gives the operator window the real text measurer and picture check, keeps
// the windows where their forms say, and answers their keys.
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "display_widgets.h"
#include "qt_text_metrics.h"

class QKeyEvent;
class QWidget;
class TMainForm;

// Loads the stored background picture into the windows that take one (or
// removes it), telling the operator when it cannot be loaded.
void ApplyBackgroundPictureNow(TMainForm& main);

class DisplayWindowSet : public QObject {
  Q_OBJECT
 public:
  // `operatorWindow` is brought to the front by F2 or Escape on any display window.
  DisplayWindowSet(TMainForm& main, QWidget* operatorWindow);
  ~DisplayWindowSet() override;

  // Places, shows or hides and repaints every window from its form.
  void Refresh();

  // What the grids highlight and strip; the sports set these.
  DrawSources sources;
  // A key pressed on the number board (not F2 or Escape): the letter pages of
  // synchro and trampoline plug in here.
  std::function<void(QKeyEvent*)> numberBoardKey;

  ScreenWindow& Screen() { return *screen_; }
  SynchroWindow& Synchro() { return *synchro_; }
  CommentatorWindow& Commentator() { return *commentator_; }
  FinalsWindow& Finals() { return *finals_; }
  NumberBoardWindow& NumberBoard() { return *numberBoard_; }
  VideoWindow& Video() { return *video_; }
  SponsorWindow& Sponsor() { return *sponsor_; }
  CountDownWindow& CountDown() { return *countDown_; }
  const std::vector<DisplayWindow*>& Windows() const { return all_; }

 private:
  void KeyPressed(DisplayWindow* window, QKeyEvent* event);
  void KeyReleased();

  TMainForm& main_;
  QPointer<QWidget> operator_;
  QtTextMetrics metrics_;
  const TextMetrics* previousMetrics_ = nullptr;
  std::unique_ptr<ScreenWindow> screen_;
  std::unique_ptr<SynchroWindow> synchro_;
  std::unique_ptr<CommentatorWindow> commentator_;
  std::unique_ptr<FinalsWindow> finals_;
  std::unique_ptr<NumberBoardWindow> numberBoard_;
  std::unique_ptr<VideoWindow> video_;
  std::unique_ptr<SponsorWindow> sponsor_;
  std::unique_ptr<CountDownWindow> countDown_;
  std::vector<DisplayWindow*> all_;
};
