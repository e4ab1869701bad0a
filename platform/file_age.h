#pragma once
// Modification time of a file, in nanoseconds since the epoch. Full resolution
// matters: the meet manager can rewrite a standings file twice in a second.
#include <cstdint>
#include <filesystem>
#include <string>

using FileAge = std::int64_t;

// -1 when the file is missing or not a regular file.
FileAge fileAge(const std::filesystem::path& path);
bool fileExists(const std::filesystem::path& path);

// A path given in a settings file: as it is when absolute, else inside
// `folder`; an empty path stays empty.
inline std::filesystem::path ResolveInFolder(const std::filesystem::path& folder, const std::string& path) {
  if (path.empty()) return {};
  std::filesystem::path p(path);
  return p.is_absolute() ? p : folder / p;
}
