#pragma once
// What a sport's web build is given: the publishing side of the program.
// The channel and the data files are made after the sport modules, so they
// are asked for when a build runs; a module built without them builds nothing.
#include <functional>
#include <string>

#include "data/competitors_form.h"
#include "web/live_data_files.h"
#include "web/upload_channel.h"

struct SportWebContext {
  std::function<UploadChannel*()> upload;
  std::function<LiveDataFiles*()> liveData;
  // The code of the current event's live folder.
  std::function<std::string()> eventCode;
  // "Use Flash Applet", and web posting paused.
  std::function<bool()> flash, standby;
  const TCompetitors* competitors = nullptr;
};
