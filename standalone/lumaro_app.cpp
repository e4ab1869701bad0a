/*
 * Holds the standalone board's state in the scb form fields and a few private values. start fills
 * them from the settings file, and applyScoreboardLayout copies them to the results form after
 * each change that affects layout. watchTick reads the watched file into the memo and rebuilds the
 * grid from it. close writes the current values back through currentSettings.
 */
#include "standalone/lumaro_app.h"

#include "platform/cp1252.h"
#include "platform/file_age.h"

namespace lumaro {

namespace fs = std::filesystem;

// Paths are stored as cp1252 text; settingsPath does the reverse for a path that is stored back.
fs::path nativePath(std::string_view cp1252Path) { return fs::path(cp1252::toUtf8(cp1252Path)); }

std::string settingsPath(const fs::path& native) { return cp1252::fromUtf8(native.string()); }

void LumaroApp::start(const fs::path& workDir) {
  starting_ = true;
  workDir_ = workDir;
  watch_.reset();
  scb.caption = kCaption;

  LumaroSettings s = readSettings(workDir_ / kSettingsFile);
  scb.ScreenLeft = s.left;
  scb.ScreenTop = s.top;
  scb.ScreenWidth = s.width;
  scb.ScreenHeight = s.height;
  backColor_ = s.backColor;
  scb.ScbBorder = s.showBorder;
  font_ = s.font;
  fontColor_ = s.fontColor;
  scb.XMLFile = s.displayFile;
  backgroundImage_ = s.backgroundImage;
  scb.Screen = s.screen;
  scb.FullScreen = s.fullScreen;
  scb.ScaleToFit = s.scaled;

  // A stored display file that does not exist falls back to the default file in the work folder,
  // but only when that file exists.
  if (!fileExists(watchedPath()) && fileExists(workDir_ / kDefaultWatched))
    scb.XMLFile = settingsPath(workDir_ / kDefaultWatched);

  starting_ = false;
  // The board is still hidden; this only gives its form the stored bounds.
  applyScoreboardLayout();
}

fs::path LumaroApp::watchedPath() const {
  if (scb.XMLFile.empty()) return {};
  // An absolute stored path replaces workDir_, as path's operator/ does with an absolute right
  // side.
  return workDir_ / nativePath(scb.XMLFile);
}

ScbWatch::Outcome LumaroApp::watchTick(const TimeOfDay& now) {
  fs::path file = watchedPath();
  if (file.empty()) return ScbWatch::Outcome::Missing;
  auto outcome = watch_.tick(file, scb.MainMemo);
  // A missing file leaves the status and the grid as they are.
  if (outcome == ScbWatch::Outcome::Missing) return outcome;
  if (outcome == ScbWatch::Outcome::Failed) {
    scb.status = failureText(now, watch_.failures());
    return outcome;
  }
  results.ScbGrid.cells = fillBoard(scb.MainMemo);
  return outcome;
}

void LumaroApp::applyScoreboardLayout() {
  // Returns early while start is reading settings, so the results form gets them once, at the end
  // of start.
  if (starting_) return;
  results.bounds = {scb.ScreenLeft, scb.ScreenTop, scb.ScreenWidth, scb.ScreenHeight};
  results.ScbGrid.border = scb.ScbBorder;
  results.color = backColor_;
  results.font = font_;
  results.fontColor = fontColor_;
  results.ScbGrid.colWidth = scb.ScreenWidth;
  // Integer division, so any remainder of the height goes to no row.
  results.ScbGrid.defaultRowHeight = scb.ScreenHeight / kBoardRows;
  results.screen = scb.Screen;
  results.fullScreen = scb.FullScreen;
  results.scaled = scb.ScaleToFit;
}

void LumaroApp::setBoardScreen(std::string name, bool fullScreen, bool scaled) {
  scb.Screen = std::move(name);
  scb.FullScreen = fullScreen;
  scb.ScaleToFit = scaled;
  applyScoreboardLayout();
}

void LumaroApp::toggleBoard() {
  scb.ResultsButton = !scb.ResultsButton;
  results.visible = scb.ResultsButton;
  applyScoreboardLayout();
}

void LumaroApp::boardClosed() {
  scb.ResultsButton = false;
  results.visible = false;
}

void LumaroApp::moveBoard(int dx) {
  // The edit follows the board, so the next layout and the settings written
  // at close keep the new place.
  scb.ScreenLeft = clampScreen(scb.ScreenLeft + dx);
  applyScoreboardLayout();
}

void LumaroApp::setScreen(int left, int top, int width, int height) {
  scb.ScreenLeft = clampScreen(left);
  scb.ScreenTop = clampScreen(top);
  scb.ScreenWidth = clampScreen(width);
  scb.ScreenHeight = clampScreen(height);
  applyScoreboardLayout();
}

void LumaroApp::setBorder(bool on) {
  scb.ScbBorder = on;
  applyScoreboardLayout();
}

void LumaroApp::setWatchedFile(std::string cp1252Path) { scb.XMLFile = std::move(cp1252Path); }

void LumaroApp::dropFiles(const std::vector<std::string>& cp1252Paths) {
  // Only the first dropped path is used; an empty drop leaves the file unchanged.
  if (!cp1252Paths.empty()) scb.XMLFile = cp1252Paths.front();
}

void LumaroApp::setBoardFont(const BoardFont& font, WinColor color) {
  font_ = font;
  // The mask keeps the low 24 bits: 0x12345678 becomes 0x345678.
  fontColor_ = color & 0xFFFFFF;
}

void LumaroApp::setFontColor(WinColor color) { fontColor_ = color & 0xFFFFFF; }

void LumaroApp::setBackColor(WinColor color) { backColor_ = color & 0xFFFFFF; }

std::optional<std::string> LumaroApp::loadBackground(const BitmapLoader& load) {
  // Cleared first, so any return other than a successful load leaves the board without an image.
  results.backgroundImage.clear();
  if (backgroundImage_.empty()) return std::nullopt;
  fs::path file = workDir_ / nativePath(backgroundImage_);
  if (!fileExists(file)) return std::nullopt;
  if (load(file)) {
    results.backgroundImage = backgroundImage_;
    return std::nullopt;
  }
  std::string message = "Could not load background bitmap image\r" + backgroundImage_;
  // Forgetting the name keeps a failed image out of the settings that close writes.
  backgroundImage_.clear();
  return message;
}

LumaroSettings LumaroApp::currentSettings() const {
  LumaroSettings s;
  s.left = scb.ScreenLeft;
  s.top = scb.ScreenTop;
  s.width = scb.ScreenWidth;
  s.height = scb.ScreenHeight;
  s.backColor = backColor_;
  s.showBorder = scb.ScbBorder;
  s.font = font_;
  s.fontColor = fontColor_;
  s.displayFile = scb.XMLFile;
  s.backgroundImage = backgroundImage_;
  s.screen = scb.Screen;
  s.fullScreen = scb.FullScreen;
  s.scaled = scb.ScaleToFit;
  return s;
}

bool LumaroApp::close(std::string* error) { return writeSettings(workDir_ / kSettingsFile, currentSettings(), error); }

}  // namespace lumaro
