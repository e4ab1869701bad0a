#pragma once
// The clip a video capture system announces in "update.xml": its third line
// holds "<FILE_NAME>...\PROJECTS\sub\clip</FILE_NAME>", a path on the capture
// machine; the clip itself sits below the folder of "update.xml".
#include <filesystem>
#include <string>

struct ClipChoice {
  std::filesystem::path file;  // empty when nothing is to be played
  std::string refused;         // why a tagged line plays nothing
};

// The clip named by one line. A line without the tag plays nothing quietly;
// a path without "PROJECTS", or one that climbs out of the folder of
// "update.xml", is refused with the reason.
ClipChoice ClipFromUpdateLine(const std::string& line, const std::filesystem::path& updateFile);
