#pragma once
// Lumaro's run-time state and the handlers of its two windows. No Qt here:
// the widgets call these handlers and draw the forms afterwards.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "standalone/lumaro_forms.h"
#include "standalone/lumaro_settings.h"
#include "standalone/scb_watch.h"

namespace lumaro {

inline constexpr const char* kAppTitle = "Lumaro";
inline constexpr const char* kCaption = "Lumaro Version 1.2";
inline constexpr const char* kSettingsFile = "Resolution.ini";
inline constexpr const char* kDefaultWatched = "Main.txt";
inline constexpr int kWatchIntervalMs = 2000;
inline constexpr int kCursorIntervalMs = 1000;
inline constexpr int kArrowStep = 10;

// Settings and the watched file hold cp1252 bytes; the file system wants
// UTF-8 names.
std::filesystem::path nativePath(std::string_view cp1252Path);
std::string settingsPath(const std::filesystem::path& native);

class LumaroApp {
 public:
  // Loads the bitmap into whatever draws the board; false when it cannot.
  using BitmapLoader = std::function<bool(const std::filesystem::path&)>;

  LumaroApp() = default;
  explicit LumaroApp(ScbWatch watch) : watch_(std::move(watch)) {}

  TSCBForm scb;
  TResultsForm results;

  // Start steps 1 to 3; the caller then loads the bitmap and starts the
  // watch timer.
  void start(const std::filesystem::path& workDir);
  bool starting() const { return starting_; }

  ScbWatch::Outcome watchTick(const TimeOfDay& now);
  void applyScoreboardLayout();

  // F8 in either window, or a click on the switch.
  void toggleBoard();
  // The board window was closed by other means than the switch.
  void boardClosed();
  // Left and Right arrows on the board.
  void moveBoard(int dx);

  // Edits of the operator window. The screen edits take 0..9999.
  void setScreen(int left, int top, int width, int height);
  void setBorder(bool on);
  // "Screen", "Full screen" and "Scale to fit"; the full-screen key flips the second.
  void setBoardScreen(std::string name, bool fullScreen, bool scaled);
  void setWatchedFile(std::string cp1252Path);
  void dropFiles(const std::vector<std::string>& cp1252Paths);

  // Dialog results; the layout is applied again after each dialog by the
  // caller, chosen or cancelled.
  void setBoardFont(const BoardFont& font, WinColor color);
  void setFontColor(WinColor color);
  void setBackColor(WinColor color);
  const BoardFont& boardFont() const { return font_; }
  WinColor fontColor() const { return fontColor_; }
  WinColor backColor() const { return backColor_; }

  // "Background Image": a chosen file, or the path forgotten after "Clear
  // the image?" was answered Yes.
  void chooseBackground(std::string cp1252Path) { backgroundImage_ = std::move(cp1252Path); }
  void clearBackground() { backgroundImage_.clear(); }
  const std::string& backgroundImage() const { return backgroundImage_; }
  // (Re)loads the bitmap. Returns the message to show when it failed; the
  // path is then forgotten.
  std::optional<std::string> loadBackground(const BitmapLoader& load);

  std::filesystem::path watchedPath() const;
  const std::filesystem::path& workDir() const { return workDir_; }
  LumaroSettings currentSettings() const;
  // Close: rewrites Resolution.ini whole.
  bool close(std::string* error = nullptr);

  const ScbWatch& watch() const { return watch_; }

 private:
  ScbWatch watch_;
  std::filesystem::path workDir_;
  bool starting_ = false;
  BoardFont font_;
  WinColor fontColor_ = 255;
  WinColor backColor_ = 8454143;
  std::string backgroundImage_;
};

// Hides the mouse pointer over the board while the operator window is not
// active and the mouse rests.
class CursorHider {
 public:
  void start(int x, int y) {
    x_ = x;
    y_ = y;
    hidden_ = false;
  }
  // One tick of the 1-second timer; true when the pointer should be hidden.
  bool tick(int x, int y) {
    hidden_ = x == x_ && y == y_;
    x_ = x;
    y_ = y;
    return hidden_;
  }
  bool hidden() const { return hidden_; }

 private:
  int x_ = 0, y_ = 0;
  bool hidden_ = false;
};

}  // namespace lumaro
