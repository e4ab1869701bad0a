/*
 * Registers "CopyOverlayAddress", whose caption and visibility are read live from the form's
 * button. After each processing run it publishes to MQTT and to the overlay, each only when it
 * exists and each through the guarded runner, so an error in one does not stop the other.
 */
#include "app/live_feeds.h"

#include "app/command_registry.h"
#include "core/operator_ui.h"
#include "overlay/overlay_server.h"

LiveFeeds::LiveFeeds(LiveFeedsContext context, CommandRegistry& commands, QObject* parent)
    : QObject(parent), c_(std::move(context)) {
  Command copy;
  copy.name = "CopyOverlayAddress";
  copy.caption = c_.copyAddress.caption;
  copy.captionNow = [this] { return c_.copyAddress.caption; };
  copy.isVisible = [this] { return c_.copyAddress.visible; };
  copy.run = [this] { c_.ui.CopyText(OverlayAddress()); };
  commands.Add(std::move(copy));
}

LiveFeeds::~LiveFeeds() = default;

void LiveFeeds::Processed() {
  if (Mqtt) c_.guarded("MqttPublish", [this] { PublishMqttState(); });
  if (Overlay) c_.guarded("LiveOverlay", [this] { Overlay->Publish(c_.state()); });
}

