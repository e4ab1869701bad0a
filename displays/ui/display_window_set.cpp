/*
 * Creates the eight display windows once and gives each an id from its position in `all_` and a
 * title from the matching entry in `kTitles`. It routes each window's key presses and releases
 * back into this set. It puts its own `QtTextMetrics` into the run state as the text measurer for
 * its lifetime. When screens change, it reads the screen list again, runs the shared placement,
 * syncs every window and emits `screensChanged`.
 */
#include "displays/ui/display_window_set.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QKeyEvent>
#include <QWidget>

#include "core/operator_ui.h"

// The name is converted from CP1252 and the file is fully decoded, so an unreadable or corrupt
// picture gives false, not just a missing one.
bool CanLoadPicture(const std::string& file) { return !QImage(FromCp1252(file)).isNull(); }

namespace {

// The main screen first, as the placement expects; `leaving` is on its way out.
void ReadScreens(DisplayScreens& screens, QScreen* leaving) {
  screens.screens.clear();
  QList<QScreen*> all = QGuiApplication::screens();
  QScreen* primary = QGuiApplication::primaryScreen();
  // `removeOne` is true only when the primary screen is in the list, so a null or unlisted primary
  // leaves the order untouched.
  if (primary && all.removeOne(primary)) all.prepend(primary);
  for (QScreen* s : all) {
    // Skipping the leaving screen keeps the placement from putting a window on a screen that is
    // going away.
    if (s == leaving) continue;
    QRect g = s->geometry();
    screens.screens.push_back({ToCp1252(s->name()), {g.x(), g.y(), g.width(), g.height()}});
  }
}

}  // namespace

DisplayWindowSet::DisplayWindowSet(const DisplayContext& context, OperatorUi& ui, QWidget* operatorWindow)
    : context_(context), ui_(ui), operator_(operatorWindow) {
  DisplayWindows& windows = context_.windows;
  screen_ = std::make_unique<ScreenWindow>(windows.Screen, context_);
  synchro_ = std::make_unique<SynchroWindow>(windows.Synchro, context_);
  commentator_ = std::make_unique<CommentatorWindow>(windows.Commentator, context_);
  finals_ = std::make_unique<FinalsWindow>(windows.Finals, context_);
  numberBoard_ = std::make_unique<NumberBoardWindow>(windows.NumberBoard, context_);
  video_ = std::make_unique<VideoWindow>(windows.Video, context_);
  sponsor_ = std::make_unique<SponsorWindow>(windows.Sponsor, context_);
  countDown_ = std::make_unique<CountDownWindow>(windows.CountDown, context_);
  all_ = {screen_.get(), synchro_.get(),  commentator_.get(), finals_.get(),
          numberBoard_.get(), video_.get(), sponsor_.get(),     countDown_.get()};
  static const char* kTitles[] = {"Spectator", "Synchro", "Commentator", "Commentator Finals",
                                  "Number Board", "Video Scoreboard", "Sponsors", "Countdown"};
  // Index `i` becomes the window's `DisplayId`, so the order of `all_` and `kTitles` must follow
  // the `DisplayId` numbering.
  for (std::size_t i = 0; i < all_.size(); ++i) {
    DisplayWindow* w = all_[i];
    w->SetId(static_cast<DisplayId>(i));
    w->setWindowTitle(QString::fromLatin1(kTitles[i]));
    w->keyPressed = [this, w](QKeyEvent* e) { KeyPressed(w, e); };
    w->keyReleased = [this](QKeyEvent*) { KeyReleased(); };
  }

  // The previous measurer is saved before the swap so the destructor can put it back.
  previousMetrics_ = context_.state.Metrics;
  context_.state.Metrics = &metrics_;
  connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen*) { ScreensChanged(); });
  connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* s) { ScreensChanged(s); });
  connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen*) { ScreensChanged(); });
  ReadScreens(context_.windows.Screens, nullptr);
  Refresh();
}

DisplayWindowSet::~DisplayWindowSet() {
  // It is restored only if the state still points at this set's measurer, so a measurer installed
  // later by someone else is left alone.
  if (context_.state.Metrics == &metrics_) context_.state.Metrics = previousMetrics_;
}

void DisplayWindowSet::Refresh() {
  for (DisplayWindow* w : all_) w->Sync();
}

void DisplayWindowSet::ScreensChanged(QScreen* leaving) {
  ReadScreens(context_.windows.Screens, leaving);
  PlaceDisplayWindows(context_.windows);
  Refresh();
  emit screensChanged();
}

void DisplayWindowSet::KeyPressed(DisplayWindow* window, QKeyEvent* event) {
  // The test is `&`, so Ctrl+F with extra modifiers also toggles. The flag is stored in the
  // window's screen choice, and `Refresh` makes `Place` apply it.
  if (event->key() == kFullScreenKey && (event->modifiers() & kFullScreenModifier)) {
    ScreenChoice& choice = context_.windows.Screens.Choice(SlotOf(window->Id()));
    choice.fullScreen = !choice.fullScreen;
    Refresh();
    emit screensChanged();
    return;
  }
  if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Escape) {
    // `operator_` is a `QPointer`, so it reads as null once the operator window has been deleted.
    if (operator_) {
      if (operator_->isMinimized()) operator_->showNormal();
      operator_->show();
      operator_->raise();
      operator_->activateWindow();
    }
    return;
  }
  // Keys other than the toggle, F2 and Escape are passed on only from the number board, and only
  // when a handler is set.
  if (window == numberBoard_.get() && numberBoardKey) numberBoardKey(event);
}

void DisplayWindowSet::KeyReleased() {
  // Any key release on any display window shows the cursor again.
  ui_.SetCursorHidden(false);
}
