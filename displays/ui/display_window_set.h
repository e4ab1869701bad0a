#pragma once
// Every display window, created once at start-up. It gives the run the real
// text measurer, keeps the windows where their forms say and on the screens
// their tabs chose, follows screens that come and go, and answers their keys.
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "displays/ui/display_widgets.h"
#include "displays/ui/qt_text_metrics.h"

class OperatorUi;
class QKeyEvent;
class QScreen;
class QWidget;

// True when Qt can read the picture file.
bool CanLoadPicture(const std::string& file);

// The key on a display window that turns its full screen on and off.
constexpr auto kFullScreenKey = Qt::Key_F;
constexpr auto kFullScreenModifier = Qt::ControlModifier;

class DisplayWindowSet : public QObject {
  Q_OBJECT
 public:
  // `operatorWindow` is brought to the front by F2 or Escape on any display window.
  // The measurer goes into the context's run state for the life of the set.
  DisplayWindowSet(const DisplayContext& context, OperatorUi& ui, QWidget* operatorWindow);
  ~DisplayWindowSet() override;

  // Places, shows or hides and repaints every window from its form.
  void Refresh();

  const DisplayContext& Context() const { return context_; }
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

  // Reads the system's screens again and puts every window back where its
  // tab says; the toolkit's screen-added and screen-removed notices call it.
  void ScreensChanged(QScreen* leaving = nullptr);

 signals:
  // A screen came or went, or a window's full screen was toggled by its key.
  void screensChanged();

 private:
  void KeyPressed(DisplayWindow* window, QKeyEvent* event);
  void KeyReleased();

  DisplayContext context_;
  OperatorUi& ui_;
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
