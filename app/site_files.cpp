/*
 * Names the files the live pages link to and copies into a site folder each one it lacks, stopping
 * at the first copy that fails.
 */
#include "app/site_files.h"

#include <system_error>

#include "platform/text_file.h"

namespace fs = std::filesystem;

const std::vector<std::string>& SiteFileNames() {
  static const std::vector<std::string> names = {
      "blank.gif",  "Countdown20.gif", "LiveResults.jpg", "doc.gif",     "link.gif",    "openfolder.gif",
      "closedfolder.gif", "vertline.gif", "node.gif",      "lastnode.gif", "window.html", "Frame_Results.htm",
      "favicon.ico",
  };
  return names;
}

bool CopyMissingSiteFiles(const fs::path& from, const fs::path& to, std::string* error) {
  for (const std::string& name : SiteFileNames()) {
    std::error_code ec;
    // A file already present is left alone, so an edited copy is never overwritten; if the
    // existence check itself errors, it counts as absent and a copy is tried.
    if (fs::exists(to / name, ec)) continue;
    if (!textfile::copyFile(from / name, to / name, error)) return false;
  }
  return true;
}
