/*
 * Drives LumaroApp with no windows. start() reads Resolution.ini from the given folder and picks
 * the file to watch. setScreen, setBorder and setBackColor shape the results board, while
 * toggleBoard and boardClosed drive the open/closed switch text. close() writes the settings back.
 * loadBackground takes a loader callback, so bitmap handling is checked without real images, and
 * CursorHider is checked on its own from mouse positions.
 */
#include <gtest/gtest.h>

#include "standalone/lumaro_app.h"
#include "lumaro_test_util.h"

namespace {

using namespace lumaro;
using namespace lumaro::testing;

// The stored DisplayFile does not exist, so start falls back to Main.txt in the folder, yet
// ShowBorder=0 from the same file is still applied; the board starts hidden.
TEST(LumaroStart, WatchesMainTxtOfTheFolderWhenTheStoredFileIsGone) {
  TempDir dir;
  writeFile(dir / "Main.txt", numberedLines(4));
  writeFile(dir / "Resolution.ini", "[Settings]\r\nDisplayFile=/nowhere/Main.txt\r\nShowBorder=0\r\n");
  LumaroApp app;
  app.start(dir.path());
  EXPECT_EQ(app.scb.caption, "Lumaro Version 1.2");
  EXPECT_EQ(app.watchedPath(), dir / "Main.txt");
  EXPECT_FALSE(app.scb.ScbBorder);
  EXPECT_EQ(app.scb.switchText(), std::string("Closed"));
  EXPECT_FALSE(app.results.visible);
}

// A stored DisplayFile that exists wins over the folder's Main.txt.
TEST(LumaroStart, KeepsAStoredFileThatExists) {
  TempDir dir;
  writeFile(dir / "Main.txt", "");
  writeFile(dir / "Other.txt", "");
  writeFile(dir / "Resolution.ini", "[Settings]\r\nDisplayFile=" + (dir / "Other.txt").string() + "\r\n");
  LumaroApp app;
  app.start(dir.path());
  EXPECT_EQ(app.watchedPath(), dir / "Other.txt");
}

// Row height is integer division of the height: 719 / 12 is 59.9, kept as 59; the single column
// takes the full 1280 width, and colours come from the defaults.
TEST(Layout, RowsAreTheHeightDividedBy12) {
  TempDir dir;
  LumaroApp app;
  app.start(dir.path());
  app.setScreen(1920, 20, 1280, 719);
  const auto& r = app.results;
  EXPECT_EQ(r.bounds, (Bounds{1920, 20, 1280, 719}));
  EXPECT_EQ(r.ScbGrid.defaultRowHeight, 59);
  EXPECT_EQ(r.ScbGrid.colWidth, 1280);
  EXPECT_TRUE(r.ScbGrid.border);
  EXPECT_EQ(r.color, 8454143u);
  EXPECT_EQ(r.fontColor, 255u);
  app.setBorder(false);
  EXPECT_FALSE(app.results.ScbGrid.border);
  app.setBackColor(0x112233);
  EXPECT_EQ(app.results.color, 8454143u);  // only a new layout takes it
  app.applyScoreboardLayout();
  EXPECT_EQ(app.results.color, 0x112233u);
}

// Each toggle flips visibility and the switch text; boardClosed, called after the board was
// opened, sets the switch back to "Closed".
TEST(Switch, F8TwiceLeavesTheBoardClosed) {
  TempDir dir;
  LumaroApp app;
  app.start(dir.path());
  app.toggleBoard();
  EXPECT_TRUE(app.results.visible);
  EXPECT_EQ(app.scb.switchText(), std::string("Open"));
  app.toggleBoard();
  EXPECT_FALSE(app.results.visible);
  EXPECT_EQ(app.scb.switchText(), std::string("Closed"));
  app.toggleBoard();
  app.boardClosed();
  EXPECT_EQ(app.scb.switchText(), std::string("Closed"));
}

// The default left is 801, so -10 gives 791 on both the board and the ScreenLeft edit; from left
// 5, -10 would be -5 and is held at 0.
TEST(Switch, ArrowsMoveTheBoardAndTheLeftEdit) {
  TempDir dir;
  LumaroApp app;
  app.start(dir.path());
  app.moveBoard(-10);
  EXPECT_EQ(app.results.bounds.left, 791);
  EXPECT_EQ(app.scb.ScreenLeft, 791);
  app.setScreen(5, 0, 800, 600);
  app.moveBoard(-10);
  EXPECT_EQ(app.results.bounds.left, 0);
}

// The written file has 13 lines: the section header and the twelve keys in fixed order, with
// ShowBorder at index 6 and DisplayFile at index 11; of two dropped files only the first is kept.
TEST(Close, WritesShowBorder0WhenTheBorderIsOff) {
  TempDir dir;
  LumaroApp app;
  app.start(dir.path());
  app.setBorder(false);
  app.dropFiles({"/meet/a/Main.txt", "/meet/b/Main.txt"});
  ASSERT_TRUE(app.close());
  auto lines = *textfile::readLines(dir / "Resolution.ini");
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[6], "ShowBorder=0");
  EXPECT_EQ(lines[11], "DisplayFile=/meet/a/Main.txt");
}

// Deleting the folder after start makes the write fail, so close returns false and fills the error
// text.
TEST(Close, AFolderThatCannotBeWrittenKeepsTheOldFile) {
  TempDir dir;
  writeFile(dir / "Resolution.ini", "[Settings]\r\nSLeft=42\r\n");
  LumaroApp app;
  app.start(dir.path());
  std::filesystem::remove_all(dir.path());  // the folder is gone
  std::string error;
  EXPECT_FALSE(app.close(&error));
  EXPECT_FALSE(error.empty());
}

// A bitmap path that does not exist is never handed to the loader; the board gets no image, but
// the settings keep the chosen path.
TEST(Background, MissingBitmapKeepsThePathAndUsesTheColour) {
  TempDir dir;
  LumaroApp app;
  app.start(dir.path());
  app.chooseBackground("gone.bmp");
  bool called = false;
  EXPECT_FALSE(app.loadBackground([&](const std::filesystem::path&) { return called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(app.results.backgroundImage, "");
  EXPECT_EQ(app.currentSettings().backgroundImage, "gone.bmp");
}

// An existing file that the loader rejects yields the message text and path joined by "\r", and
// the path is cleared.
TEST(Background, BitmapThatDoesNotLoadIsReportedAndForgotten) {
  TempDir dir;
  writeFile(dir / "bad.bmp", "not a bitmap");
  LumaroApp app;
  app.start(dir.path());
  app.chooseBackground("bad.bmp");
  auto message = app.loadBackground([](const std::filesystem::path&) { return false; });
  ASSERT_TRUE(message);
  EXPECT_EQ(*message, "Could not load background bitmap image\rbad.bmp");
  EXPECT_EQ(app.backgroundImage(), "");
}

TEST(Background, LoadedBitmapIsDrawnAndClearForgetsIt) {
  TempDir dir;
  writeFile(dir / "ok.bmp", "BM");
  LumaroApp app;
  app.start(dir.path());
  app.chooseBackground("ok.bmp");
  EXPECT_FALSE(app.loadBackground([](const std::filesystem::path&) { return true; }));
  EXPECT_EQ(app.results.backgroundImage, "ok.bmp");
  // clearBackground empties the path, so the next load draws no image.
  app.clearBackground();
  app.loadBackground([](const std::filesystem::path&) { return true; });
  EXPECT_EQ(app.results.backgroundImage, "");
}

// After start at (10,10), a tick at the same spot returns true (hide), a move returns false, and
// resting at the new spot returns true again.
TEST(CursorHider, HidesWhenTheMouseRestsAndShowsWhenItMoves) {
  CursorHider h;
  h.start(10, 10);
  EXPECT_TRUE(h.tick(10, 10));
  EXPECT_FALSE(h.tick(11, 10));
  EXPECT_TRUE(h.tick(11, 10));
}

}  // namespace
