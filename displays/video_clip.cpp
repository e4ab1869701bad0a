/*
 * Turns the clip path in one update line into a file below the update file's folder. The part
 * after PROJECTS is split into folder and file names, and each name is matched to the one on disk,
 * ignoring case when no exact match exists. Untagged lines give an empty choice, and refused ones
 * carry a reason.
 */
#include "displays/video_clip.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "core/text_ops.h"

namespace fs = std::filesystem;

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // Bytes go through unsigned char so toupper gets valid values for letters above 127.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

// The capture system names clips in capitals; on a file system that tells
// cases apart each part is matched to the name actually on disk.
fs::path OnDisk(const fs::path& folder, const std::vector<std::string>& parts) {
  fs::path at = folder;
  for (const std::string& part : parts) {
    std::error_code ec;
    fs::path exact = at / part;
    if (fs::exists(exact, ec)) {
      at = exact;
      continue;
    }
    fs::path found;
    for (const auto& entry : fs::directory_iterator(at, ec))
      if (SameIgnoringCase(entry.path().filename().string(), part)) {
        found = entry.path();
        break;
      }
    // With no exact or case-blind match the exact name is kept, so the result may not exist. A
    // folder that cannot be read falls through to it the same way.
    at = found.empty() ? exact : found;
  }
  return at;
}

}  // namespace

ClipChoice ClipFromUpdateLine(const std::string& line, const fs::path& updateFile) {
  const std::string text = UpperCase(Trim(line));
  static const std::string open = "<FILE_NAME>", close = "</FILE_NAME>";
  if (text.rfind(open, 0) != 0) return {};
  const std::size_t end = text.find(close, open.size());
  // Without a closing tag, the path runs to the end of the line.
  const std::string tagged = text.substr(open.size(), end == std::string::npos ? std::string::npos : end - open.size());
  const std::size_t projects = tagged.find("PROJECTS");
  if (projects == std::string::npos) return {{}, "no PROJECTS folder in the clip path " + tagged};
  std::vector<std::string> parts;
  std::string part;
  // projects + 9 skips "PROJECTS" and the separator after it, and the appended backslash flushes
  // the last name. For ...\PROJECTS\MEET\CLIP1.MP4 the parts are MEET and CLIP1.MP4.
  for (char c : tagged.substr(std::min(tagged.size(), projects + 9)) + "\\") {
    if (c == '\\' || c == '/') {
      if (part == "..") return {{}, "the clip path " + tagged + " leaves the folder of update.xml"};
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (parts.empty()) return {{}, "no clip named in " + tagged};
  return {OnDisk(updateFile.parent_path(), parts), ""};
}
