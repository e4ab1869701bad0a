/*
 * Checks LumaroApp::watchTick against a real Main.txt whose modification time each test sets by
 * hand. A tick reloads only when that time changes and otherwise reports Unchanged, Missing or
 * Failed. A reload fills the preview memo with every line and fills the board cells by the row
 * rules. A reader callback passed to ScbWatch makes reads fail on demand.
 */
#include <gtest/gtest.h>

#include "standalone/lumaro_app.h"
#include "lumaro_test_util.h"

namespace {

using lumaro::LumaroApp;
using lumaro::ScbWatch;
using Outcome = ScbWatch::Outcome;
using namespace lumaro::testing;

// A fixed time of day, so failure status texts can be compared exactly.
constexpr lumaro::TimeOfDay kNow{21, 4, 9};

class Watch : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path main = dir / "Main.txt";

  // Sets content and age together; writing again with the same age keeps the modification time
  // unchanged.
  void write(const std::string& bytes, long age) {
    writeFile(main, bytes);
    setAge(main, age);
  }
};

TEST_F(Watch, SameModificationTimeDoesNotReloadButRedrawsFromThePreview) {
  write(numberedLines(20), 1000);
  LumaroApp app;
  app.start(dir.path());
  ASSERT_EQ(app.watchTick(kNow), Outcome::Reloaded);

  write(numberedLines(20, true), 1000);  // new content, same time
  app.results.ScbGrid.cells.fill("stale");
  EXPECT_EQ(app.watchTick(kNow), Outcome::Unchanged);
  EXPECT_EQ(app.scb.MainMemo.front(), "Line 1");
  EXPECT_EQ(app.results.ScbGrid.cells[0], "Line 4");

  setAge(main, 1001);
  EXPECT_EQ(app.watchTick(kNow), Outcome::Reloaded);
  EXPECT_EQ(app.results.ScbGrid.cells[0], "TIME: 12:00");
}

TEST_F(Watch, ShrinkingFrom15To8LinesBlanksRows6To12) {
  write(numberedLines(15), 1000);
  LumaroApp app;
  app.start(dir.path());
  app.watchTick(kNow);
  EXPECT_EQ(app.results.ScbGrid.cells[11], "Line 15");

  write(numberedLines(8), 2000);
  app.watchTick(kNow);
  EXPECT_EQ(app.results.ScbGrid.cells[4], "Line 8");
  for (int r = 5; r < 12; ++r) EXPECT_EQ(app.results.ScbGrid.cells[r], " ") << "row " << r + 1;
}

// A deleted file reports Missing, leaves the memo, board and status untouched, and a new file with
// a later time reloads normally.
TEST_F(Watch, DeletedFileLeavesBoardAndPreviewAsTheyWere) {
  write(numberedLines(20), 1000);
  LumaroApp app;
  app.start(dir.path());
  app.watchTick(kNow);
  std::filesystem::remove(main);
  EXPECT_EQ(app.watchTick(kNow), Outcome::Missing);
  EXPECT_EQ(app.scb.MainMemo.size(), 20u);
  EXPECT_EQ(app.results.ScbGrid.cells[0], "Line 4");
  EXPECT_EQ(app.scb.status, "");

  write(numberedLines(5, true), 3000);
  EXPECT_EQ(app.watchTick(kNow), Outcome::Reloaded);
  EXPECT_EQ(app.results.ScbGrid.cells[0], "TIME: 12:00");
}

// The first two reads fail, and each failure stamps the tick's time and raises the count. lastAge
// stays 0, so the next tick retries even though the file's time has not changed. A successful read
// keeps the last failure text.
TEST_F(Watch, ReadFailureCountsAndRetriesOnTheNextTick) {
  write(numberedLines(20), 1000);
  int failuresLeft = 2;
  ScbWatch watch([&](const std::filesystem::path& p) -> std::optional<std::string> {
    if (failuresLeft > 0) {
      --failuresLeft;
      return std::nullopt;  // held by the meet manager
    }
    return textfile::readBytes(p);
  });
  LumaroApp app(std::move(watch));
  app.start(dir.path());

  EXPECT_EQ(app.watchTick(kNow), Outcome::Failed);
  EXPECT_EQ(app.scb.status, "Last Failure at 21:04.09  Cnt:1");
  EXPECT_EQ(app.watch().lastAge(), 0);
  EXPECT_EQ(app.watchTick({21, 4, 11}), Outcome::Failed);
  EXPECT_EQ(app.scb.status, "Last Failure at 21:04.11  Cnt:2");
  EXPECT_EQ(app.watchTick(kNow), Outcome::Reloaded);
  EXPECT_EQ(app.results.ScbGrid.cells[0], "Line 4");
  EXPECT_EQ(app.scb.status, "Last Failure at 21:04.11  Cnt:2");
}

// A folder at the watched path counts as Missing, not Failed.
TEST_F(Watch, FolderInPlaceOfTheFileCountsAsMissing) {
  std::filesystem::create_directory(main);
  LumaroApp app;
  app.start(dir.path());
  app.setWatchedFile("Main.txt");
  EXPECT_EQ(app.watchTick(kNow), Outcome::Missing);
}

// Each case gets a fresh age, so every write reloads. One unbroken line gives a single memo line
// but a blank row 1, and the binary case's expected row comes from the same split and fill.
TEST_F(Watch, BadContentStillFillsTheBoard) {
  struct Bad {
    const char* name;
    std::string bytes;
    std::string row1;
    std::size_t previewLines;
  };
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
  std::string big = numberedLines(10000);
  const Bad cases[] = {
      {"empty", "", " ", 0},
      {"ten thousand lines", big, "Line 4", 10000},
      {"no line ends", std::string(100000, 'A'), " ", 1},
      {"binary", binary, lumaro::fillBoard(textfile::splitLines(binary))[0], textfile::splitLines(binary).size()},
  };
  long age = 5000;
  LumaroApp app;
  app.start(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write(c.bytes, ++age);
    app.setWatchedFile("Main.txt");
    EXPECT_EQ(app.watchTick(kNow), Outcome::Reloaded);
    EXPECT_EQ(app.scb.MainMemo.size(), c.previewLines);
    EXPECT_EQ(app.results.ScbGrid.cells[0], c.row1);
  }
}

}  // namespace
