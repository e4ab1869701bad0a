// The live feeds built alone: no program around them, a registry of their own.
#include "app/live_feeds.h"

#include <gtest/gtest.h>

#include "app/command_registry.h"
#include "core/activity_log.h"
#include "core/operator_ui.h"
#include "overlay/overlay_server.h"
#include "tests/support/free_port.h"

namespace {

// Records every text it is asked to copy and always reports success.
class CopyingUi : public OperatorUi {
 public:
  bool CopyText(const std::string& text) override {
    copied.push_back(text);
    return true;
  }
  std::vector<std::string> copied;
};

}  // namespace

TEST(LiveFeedsTest, CopyOverlayAddressCopiesTheLowerThirdOnlyWhileTheServerRuns) {
  CommandRegistry commands;
  // The runner calls each body at once, so presses and feeds act synchronously.
  const auto run = [](const char*, const std::function<void()>& body) { body(); };
  commands.SetRunner(run);
  CopyingUi ui;
  TSpyForm log;
  Label address;
  Button copy{"Copy"};
  std::vector<std::string> messages;
  LiveState state;
  state.title = "Womens 3M Finals";
  // The state getter reads state by reference, so a later change to the title is what Processed
  // publishes.
  LiveFeeds feeds({ui, log, address, copy, [&] { return state; }, [] { return std::string("F3af"); },
                   [&](const std::string& text) { messages.push_back(text); }, run},
                  commands);

  ASSERT_NE(commands.Find("CopyOverlayAddress"), nullptr);
  // Before the overlay starts, a press still succeeds but copies empty text.
  EXPECT_EQ(commands.Press("CopyOverlayAddress"), "");
  feeds.StartOverlay(FreeLoopbackPort());
  // On failure, the first reported message explains why the server is not listening.
  ASSERT_TRUE(feeds.Overlay && feeds.Overlay->Listening()) << (messages.empty() ? "" : messages[0]);
  EXPECT_TRUE(copy.visible && address.visible);
  EXPECT_EQ(commands.Press("CopyOverlayAddress"), "");

  // Two presses give two copies: the empty text before the start, then the shown address.
  ASSERT_EQ(ui.copied.size(), 2u);
  EXPECT_EQ(ui.copied[0], "");
  EXPECT_EQ(ui.copied[1], address.text);
  EXPECT_TRUE(address.text.ends_with("lower-third")) << address.text;
  // The state at start is served; a run's end publishes the state as it is then.
  EXPECT_TRUE(feeds.Overlay->Document().contains("Womens 3M Finals"));
  state.title = "Mens 1M Prelims";
  feeds.Processed();
  EXPECT_TRUE(feeds.Overlay->Document().contains("Mens 1M Prelims"));
}
