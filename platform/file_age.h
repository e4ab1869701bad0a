#pragma once
// Modification time of a file, in nanoseconds since the epoch. Full resolution
// matters: the meet manager can rewrite a standings file twice in a second.
#include <cstdint>
#include <filesystem>

using FileAge = std::int64_t;

// -1 when the file is missing or not a regular file.
FileAge fileAge(const std::filesystem::path& path);
bool fileExists(const std::filesystem::path& path);
