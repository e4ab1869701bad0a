// The clip line of update.xml on any bytes: a clip it names is always inside
// the folder of update.xml, whatever the line says.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "displays/video_clip.h"
#include "platform/text_file.h"
#include "tests/fuzz/fuzz_app.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder = [] {
    fs::path f = fuzz::Folder() / "capture";
    // A few real folders, so the case matching on disk has something to find.
    fs::create_directories(f / "Projects" / "Final");
    textfile::writeAtomic(f / "Projects" / "Final" / "Clip1.avi", "x");
    return f;
  }();
  const fs::path update = folder / "update.xml";
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : textfile::splitLines(text)) {
    const ClipChoice c = ClipFromUpdateLine(line, update);
    if (c.file.empty()) continue;
    if (!c.refused.empty()) std::abort();
    const fs::path inside = c.file.lexically_normal().lexically_relative(folder);
    if (inside.empty() || inside.is_absolute() || *inside.begin() == "..") std::abort();
  }
  return 0;
}
