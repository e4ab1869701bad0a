/*
 * Checks PlaceWindow, which turns typed bounds, a ScreenChoice and the connected screens into a
 * WindowPlace, and ScreenNote, which builds the operator's note from the same inputs. A table of
 * Case rows drives one parameterised test, each row giving the expected bounds, screen name and
 * full-screen flag. Later tests check the note wording, the shortening of long names, and that
 * ApplyWindowLayout stores a placement for each display. Rows where the chosen screen is missing
 * expect the first screen in the list, so list order matters.
 */
#include "displays/window_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "displays/window_layout.h"

namespace {

// A hall screen on the left and a projector on its right, as a venue has them.
const std::vector<ScreenInfo> kTwo = {{"HALL", {0, 0, 1920, 1080}}, {"PROJ", {1920, 0, 1280, 720}}};
// The hall screen alone, for rows where the projector is not connected.
const std::vector<ScreenInfo> kHallOnly = {{"HALL", {0, 0, 1920, 1080}}};

// One table row; what names the row when printed, and screen is the expected screen name, empty
// when the window lies on no screen.
struct Case {
  const char* what;
  Bounds typed;
  ScreenChoice choice;
  std::vector<ScreenInfo> screens;
  Bounds expected;
  const char* screen;
  bool fullScreen;
};

// Lets gtest print a failing row by its description instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class PlaceWindowTest : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(PlaceWindowTest, PlacesAsTheChoiceSays) {
  const Case& c = GetParam();
  // scaled is not in the row because it must pass through from the choice unchanged.
  WindowPlace at = PlaceWindow(c.typed, c.choice, c.screens);
  EXPECT_EQ(at.bounds.left, c.expected.left);
  EXPECT_EQ(at.bounds.top, c.expected.top);
  EXPECT_EQ(at.bounds.width, c.expected.width);
  EXPECT_EQ(at.bounds.height, c.expected.height);
  EXPECT_EQ(at.screen, c.screen);
  EXPECT_EQ(at.fullScreen, c.fullScreen);
  EXPECT_EQ(at.scaled, c.choice.scaled);
}

// Worked example for the edge rows: 801 past PROJ's left gives 2721, whose right edge 3521 passes
// 3200, so left becomes 3200 - 800 = 2400. For 5000,5000 the top likewise becomes 720 - 600 = 120.
// An empty choice name places the window as typed and reports the screen under it.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceWindowTest,
    ::testing::Values(
        Case{"as typed", {801, 0, 800, 600}, {}, kTwo, {801, 0, 800, 600}, "HALL", false},
        Case{"as typed off every screen stays there", {5000, 0, 800, 600}, {}, kTwo, {5000, 0, 800, 600}, "", false},
        Case{"as typed, full screen fills the screen under it", {2000, 10, 800, 600}, {"", true, false}, kTwo,
             {1920, 0, 1280, 720}, "PROJ", true},
        Case{"offsets from the chosen screen", {10, 20, 800, 600}, {"PROJ", false, true}, kTwo,
             {1930, 20, 800, 600}, "PROJ", false},
        Case{"offsets that reach past the chosen screen's edge are moved in", {801, 0, 800, 600},
             {"PROJ", false, false}, kTwo, {2400, 0, 800, 600}, "PROJ", false},
        Case{"offsets beyond every screen put the window in the chosen screen's corner", {5000, 5000, 800, 600},
             {"PROJ", false, false}, kTwo, {2400, 120, 800, 600}, "PROJ", false},
        Case{"a window larger than its screen starts at its corner", {100, 100, 1600, 900}, {"PROJ", false, false},
             kTwo, {1920, 0, 1600, 900}, "PROJ", false},
        Case{"full screen covers exactly the chosen screen", {10, 20, 800, 600}, {"PROJ", true, false}, kTwo,
             {1920, 0, 1280, 720}, "PROJ", true},
        Case{"a missing screen: as typed on the main screen, not full screen", {10, 20, 800, 600},
             {"HDMI-2", true, false}, kHallOnly, {10, 20, 800, 600}, "HALL", false},
        Case{"a missing screen never leaves the window off every screen", {2500, 900, 800, 600},
             {"PROJ", false, false}, std::vector<ScreenInfo>{{"HALL", {0, 0, 1920, 1080}}}, {0, 0, 800, 600}, "HALL",
             false},
        Case{"the main screen need not be at 0,0", {10, 20, 800, 600}, {"GONE", false, false},
             std::vector<ScreenInfo>{{"MAIN", {-1280, 0, 1280, 1024}}, {"HALL", {0, 0, 1920, 1080}}},
             {-1270, 20, 800, 600}, "MAIN", false},
        Case{"without windows there are no screens", {801, 0, 800, 600}, {"PROJ", true, true}, {},
             {801, 0, 800, 600}, "", false}));

// Only a chosen screen that is not connected gives a note; a connected choice or no choice at all
// gives an empty string.
TEST(ScreenNote, NamesTheMissingScreenOnly) {
  EXPECT_EQ(ScreenNote({"HDMI-2", false, false}, kTwo), "screen HDMI-2 not connected");
  EXPECT_EQ(ScreenNote({"PROJ", true, false}, kTwo), "");
  EXPECT_EQ(ScreenNote({}, kTwo), "");
}

TEST(ScreenNote, ALongNameIsShownByItsFirstSixtyCharacters) {
  const std::string name(5000, 'X');
  EXPECT_EQ(ShownScreenName(name), std::string(60, 'X'));
  EXPECT_EQ(ShownScreenName("HDMI-2"), "HDMI-2");
  // The note uses the shortened name as well.
  EXPECT_EQ(ScreenNote({name, false, false}, kTwo), "screen " + std::string(60, 'X') + " not connected");
}

// The three-argument form also reports a move onto the screen, but a missing screen's note takes
// precedence over it.
TEST(ScreenNote, SaysWhenTheWindowWasMovedOntoItsScreen) {
  ScreenChoice proj{"PROJ", false, false};
  WindowPlace moved = PlaceWindow({801, 0, 800, 600}, proj, kTwo);
  EXPECT_TRUE(moved.movedIn);
  EXPECT_EQ(ScreenNote(proj, kTwo, moved), "moved onto PROJ: Left and Top put part of the window off it");
  WindowPlace inside = PlaceWindow({10, 20, 800, 600}, proj, kTwo);
  EXPECT_FALSE(inside.movedIn);
  EXPECT_EQ(ScreenNote(proj, kTwo, inside), "");
  EXPECT_FALSE(PlaceWindow({801, 0, 800, 600}, {"PROJ", true, false}, kTwo).movedIn) << "full screen fills it anyway";
  EXPECT_EQ(ScreenNote({"HDMI-2", false, false}, kTwo, moved), "screen HDMI-2 not connected");
}

// The spectator window lands offset from PROJ's origin; the commentator window has no choice and
// reports HALL, the screen under its typed place.
TEST(PlaceDisplayWindows, TheLayoutPlacesEveryWindowByItsTab) {
  DisplayWindows w;
  WindowPositions pos;
  DisplayStyles styles;
  FixedTextMetrics metrics;
  LayoutContext ctx;
  ctx.metrics = &metrics;
  w.Screens.screens = kTwo;
  w.Screens.Choice(ScreenSlot::Spectator) = {"PROJ", false, true};
  w.Screens.Choice(ScreenSlot::NumberBoard) = {"PROJ", true, false};
  pos.SLeft.value = 0;
  pos.NumLeft.value = 100;
  ApplyWindowLayout(w, pos, styles, ctx);
  const WindowPlace& spectator = w.Screens.Placed(DisplayId::Screen);
  EXPECT_EQ(spectator.bounds.left, 1920);
  EXPECT_EQ(spectator.screen, "PROJ");
  EXPECT_TRUE(spectator.scaled);
  // The form keeps the size it was designed for; only the window fills the screen.
  EXPECT_EQ(w.NumberBoard.bounds.width, 800);
  EXPECT_TRUE(w.Screens.Placed(DisplayId::NumberBoard).fullScreen);
  // The placed bounds take PROJ's 1280 width while the form stays 800 wide.
  EXPECT_EQ(w.Screens.Placed(DisplayId::NumberBoard).bounds.width, 1280);
  EXPECT_EQ(w.Screens.Placed(DisplayId::Commentator).screen, "HALL");
}
