#pragma once
// Whole-file reads and writes of single-byte text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textfile {

// The file's bytes, or nothing with the reason in *error.
std::optional<std::string> readBytes(const std::filesystem::path& path, std::string* error = nullptr);

// Lines without their terminators. CR LF, LF and a lone CR all end a line;
// a last line without a terminator still counts, an empty file has no lines.
std::vector<std::string> splitLines(std::string_view bytes);

// Lines joined with CR LF, each line terminated.
std::string joinLines(const std::vector<std::string>& lines);

// Replaces the file whole: the bytes go to a temporary file in the same
// folder, which is then renamed over the old one, so a reader or a crash
// never sees half a file. A read-only target (no write bit in its mode, as a
// read-only attribute would be) is refused and kept, whoever runs us. Durable
// writes also reach the disk before the rename (settings survive a power cut);
// generated files, rewritten every few seconds, skip that wait.
enum class Durability { Normal, Durable };
bool writeAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr,
                 Durability durability = Durability::Normal);

// Removes the temporary files writeAtomic leaves behind when the program
// dies between writing and renaming: ".<name>.<number>.tmp", regular files
// only, in `dir` itself. One changed within the last minute is left, as a
// write of another program sharing the folder may still be running. Returns
// the names removed.
std::vector<std::string> removeStaleTemporaries(const std::filesystem::path& dir);

std::optional<std::vector<std::string>> readLines(const std::filesystem::path& path, std::string* error = nullptr);
bool writeLines(const std::filesystem::path& path, const std::vector<std::string>& lines, std::string* error = nullptr,
                Durability durability = Durability::Normal);

// Creates the file when it is missing and makes it readable and writable by
// its owner only; writeAtomic keeps that mode when it replaces the file.
bool makePrivate(const std::filesystem::path& path, std::string* error = nullptr);

// Copies a file, overwriting the target (through writeAtomic).
bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error = nullptr);

}  // namespace textfile
