// The web output alone: the "Output File" choice by name names the live
// files, rebuilds the page and shows as the checked item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_registry.h"
#include "app/web_output.h"

TEST(WebOutputTest, TheOutputFileChoiceNamesTheLiveFiles) {
  TSpyForm spy;
  bool flash = false;
  std::string main, companion;
  std::vector<int> built;
  int changed = 0;
  WebOutput web(spy, WebOutputHooks{[&](bool f, int mode) {
                                      static const char* pages[] = {"Results.html", "Resultsb.html", "Resultsc.html"};
                                      return std::string(f ? "Flash-" : "") + pages[mode - 1];
                                    },
                                    [&] { return flash; },
                                    [&](const std::string& m, const std::string& c) {
                                      main = m;
                                      companion = c;
                                    },
                                    [&](int slot) { built.push_back(slot); }, [&] { ++changed; }});
  CommandRegistry commands;
  web.RegisterCommands(commands);

  struct Case {
    const char* command;
    bool flash;
    const char* live;
  } cases[] = {
      {"Resultsbhtml1", false, "Resultsb.html"},
      {"Resultschtml1", true, "Flash-Resultsc.html"},
      {"Resultshtml1", false, "Results.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    flash = c.flash;
    built.clear();
    const int changedBefore = changed;
    EXPECT_EQ(commands.Press(c.command), "");
    EXPECT_EQ(main, c.live);
    EXPECT_EQ(companion, "lastfour.xml");
    EXPECT_EQ(web.MainLiveFileName(), c.live);
    EXPECT_EQ(built, std::vector<int>{1});
    EXPECT_EQ(changed, changedBefore + 1);
    // One item of the group holds: the one just chosen.
    for (const char* other : {"Resultshtml1", "Resultsbhtml1", "Resultschtml1"})
      EXPECT_EQ(commands.Checked(other), std::string(other) == c.command) << other;
    ASSERT_FALSE(spy.MemoExtended.lines.empty());
    EXPECT_TRUE(spy.MemoExtended.lines.back().ends_with(" BuildWebResults from SetOutputMode"));
  }
  EXPECT_EQ(commands.Find("Resultsbhtml1")->caption, "Resultsb.html (Live-B)");
  EXPECT_EQ(commands.Find("Resultsbhtml1")->group, "OutputFile");

  // A mode out of range (a hand-edited setting) is brought into the menu's range.
  web.SetOutputMode(9);
  EXPECT_EQ(web.OutputMode, 3);
  EXPECT_EQ(main, "Resultsc.html");
}
