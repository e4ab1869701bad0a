/*
 * Builds the eight display windows once, titles them, routes their key events, and lends the main
 * form a Qt text measurer and picture check for as long as the set lives. The constructor keeps
 * the form's old Metrics pointer and points it at metrics_; the destructor restores it only if it
 * still points there, and clears the two hooks it set. Refresh syncs every window on construction,
 * on the form's changed signal and from its afterLayout hook.
 */
#include "display_window_set.h"

#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include "main_form.h"

// Builds a fresh context from the form's current settings on each call, so it uses whatever
// Metrics points at then; messages go back through main.Message.
void ApplyBackgroundPictureNow(TMainForm& main) {
  LayoutContext ctx;
  ctx.sport = main.ResMode;
  ctx.outputTab = main.OutputControl.index;
  ctx.nationMode = main.UseCountryMode.checked;
  ctx.videoAvailable = main.VideoScreenAvailable;
  ctx.metrics = main.Metrics;
  ctx.message = [&main](const std::string& text) { main.Message(text); };
  ctx.loadPicture = main.hooks.loadPicture;
  ApplyBackgroundPicture(main.Displays, main.Styles, ctx);
}

DisplayWindowSet::DisplayWindowSet(TMainForm& main, QWidget* operatorWindow)
    : main_(main), operator_(operatorWindow) {
  screen_ = std::make_unique<ScreenWindow>(main, sources);
  synchro_ = std::make_unique<SynchroWindow>(main, sources);
  commentator_ = std::make_unique<CommentatorWindow>(main, sources);
  finals_ = std::make_unique<FinalsWindow>(main, sources);
  numberBoard_ = std::make_unique<NumberBoardWindow>(main, sources);
  video_ = std::make_unique<VideoWindow>(main, sources);
  sponsor_ = std::make_unique<SponsorWindow>(main, sources);
  countDown_ = std::make_unique<CountDownWindow>(main, sources);
  // The order here must match kTitles below, since titles are given by index.
  all_ = {screen_.get(), synchro_.get(),  commentator_.get(), finals_.get(),
          numberBoard_.get(), video_.get(), sponsor_.get(),     countDown_.get()};
  static const char* kTitles[] = {"Spectator", "Synchro", "Commentator", "Commentator Finals",
                                  "Number Board", "Video Scoreboard", "Sponsors", "Countdown"};
  for (std::size_t i = 0; i < all_.size(); ++i) {
    DisplayWindow* w = all_[i];
    w->setWindowTitle(QString::fromLatin1(kTitles[i]));
    w->keyPressed = [this, w](QKeyEvent* e) { KeyPressed(w, e); };
    w->keyReleased = [this](QKeyEvent*) { KeyReleased(); };
  }

  previousMetrics_ = main_.Metrics;
  main_.Metrics = &metrics_;
  main_.hooks.loadPicture = [](const std::string& file) {
    // The name is converted from Cp1252 first; the check passes when the file decodes to an image.
    return !QImage(FromCp1252(file)).isNull();
  };
  main_.hooks.afterLayout = [this] { Refresh(); };
  connect(&main_, &TMainForm::changed, this, &DisplayWindowSet::Refresh);
  Refresh();
}

DisplayWindowSet::~DisplayWindowSet() {
  if (main_.Metrics == &metrics_) main_.Metrics = previousMetrics_;
  main_.hooks.loadPicture = nullptr;
  main_.hooks.afterLayout = nullptr;
}

void DisplayWindowSet::Refresh() {
  for (DisplayWindow* w : all_) w->Sync();
}

void DisplayWindowSet::KeyPressed(DisplayWindow* window, QKeyEvent* event) {
  if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Escape) {
    if (operator_) {
      // A minimized operator window is restored before it is raised and given focus.
      if (operator_->isMinimized()) operator_->showNormal();
      operator_->show();
      operator_->raise();
      operator_->activateWindow();
    }
    return;
  }
  // Other keys reach numberBoardKey only from the number board and only when a handler is set;
  // other windows drop them.
  if (window == numberBoard_.get() && numberBoardKey) numberBoardKey(event);
}

void DisplayWindowSet::KeyReleased() {
  // Any key release on any display window shows the cursor again, when that hook is set.
  if (main_.hooks.setCursorHidden) main_.hooks.setCursorHidden(false);
}
