/*
 * Keeps the output mode and passes it on through the hooks. The mode and the Flash flag give the
 * main live file name, and setLiveFiles hands that name and lastfour.xml to the upload channel.
 * buildWeb then rebuilds the page. SetOutputMode runs that whole chain, logs the rebuild and
 * finally signals changed.
 */
#include "app/web_output.h"

#include <algorithm>

WebOutput::WebOutput(TSpyForm& spy, WebOutputHooks hooks) : spy_(spy), hooks_(std::move(hooks)) {}

void WebOutput::RegisterCommands(CommandRegistry& commands) {
  const auto output = [&](const char* name, const char* caption, int mode) {
    Command c = PressCommand(name, caption, [this, mode] { SetOutputMode(mode); });
    c.group = "OutputFile";
    c.isChecked = [this, mode] { return OutputMode == mode; };
    commands.Add(std::move(c));
  };
  output("Resultshtml1", "Results.html (Live + Live-A)", 1);
  output("Resultsbhtml1", "Resultsb.html (Live-B)", 2);
  output("Resultschtml1", "Resultsc.html (Live-C)", 3);
}

std::string WebOutput::MainLiveFileName() const { return hooks_.liveFileName(hooks_.useFlash(), OutputMode); }

void WebOutput::UpdateLiveFileNames() { hooks_.setLiveFiles(MainLiveFileName(), "lastfour.xml"); }

void WebOutput::BuildWebResults(int slot) {
  // The live file follows the sport and the Flash option as they are now.
  UpdateLiveFileNames();
  hooks_.buildWeb(slot);
}

void WebOutput::SetOutputMode(int mode) {
  // A choice out of range is pinned to 1..3, so 0 becomes 1 and 7 becomes 3, before the live file
  // name is derived from it.
  OutputMode = std::clamp(mode, 1, 3);
  UpdateLiveFileNames();
  spy_.AddExtended(TimeStamp() + " BuildWebResults from SetOutputMode");
  BuildWebResults(1);
  if (hooks_.changed) hooks_.changed();
}
