/*
 * Reads whole files as bytes or lines and replaces files by writing a uniquely named temporary
 * beside the target and renaming it over the target. temporaryName and isTemporaryName are a
 * matched pair, so removeStaleTemporaries deletes only names that writeAtomic could have made.
 * readLines, writeLines and copyFile compose readBytes, splitLines, joinLines and writeAtomic, so
 * every write goes through the same read-only check and mode copying.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace textfile {
namespace fs = std::filesystem;

namespace {
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

constexpr std::string_view kTempSuffix = ".tmp";

// The name writeAtomic gives its temporary file for `target`.
std::string temporaryName(const std::string& target, unsigned number) {
  // For target "scores.txt" and number 42 this gives ".scores.txt.42.tmp".
  return "." + target + "." + std::to_string(number) + std::string(kTempSuffix);
}

// True for exactly the names temporaryName makes.
bool isTemporaryName(std::string_view name) {
  // The shortest possible name is eight bytes: a dot, one name byte, a dot, one digit and the
  // suffix.
  if (name.size() < 1 + 1 + 1 + 1 + kTempSuffix.size() || name.front() != '.' || !name.ends_with(kTempSuffix))
    return false;
  std::string_view middle = name.substr(1, name.size() - 1 - kTempSuffix.size());
  std::size_t dot = middle.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  std::string_view digits = middle.substr(dot + 1);
  unsigned number = 0;
  // Rebuilding the name and comparing rejects forms that from_chars accepts but temporaryName
  // never writes: ".a.007.tmp" parses as 7 but rebuilds as ".a.7.tmp".
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return ec == std::errc() && end == digits.data() + digits.size() &&
         temporaryName(std::string(middle.substr(0, dot)), number) == name;
}
}  // namespace

std::optional<std::string> readBytes(const fs::path& path, std::string* error) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    setError(error, path.string() + ": is a folder");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    setError(error, path.string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    setError(error, path.string() + ": read error");
    return std::nullopt;
  }
  return bytes;
}

// Example: "a\r\nb\rc" gives a, b and c; "a\n\n" gives "a" and one empty line, because each
// terminator closes a line and nothing follows the last one.
std::vector<std::string> splitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    lines.emplace_back(bytes.substr(start, i - start));
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

// Reserves the exact size first, each line plus two bytes; splitLines gives the lines back
// whenever none of them contains CR or LF.
std::string joinLines(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const auto& l : lines) size += l.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

bool writeAtomic(const fs::path& path, std::string_view bytes, std::string* error, Durability durability) {
  fs::path target = path.empty() ? path : fs::absolute(path);
  // access() says yes to root for any file; the mode bits are what marks a
  // file read-only.
  struct stat before {};
  const bool existed = ::stat(target.c_str(), &before) == 0 && !S_ISDIR(before.st_mode);
  // 0222 covers the owner, group and other write bits: mode 0444 is refused, while 0644 passes
  // here and is left to the access check below.
  if (existed && (before.st_mode & 0222) == 0) {
    setError(error, target.string() + ": the file is read-only");
    return false;
  }
  // For a caller other than root, access catches a file whose mode allows writing, but not by this
  // user.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    setError(error, target.string() + ": " + std::strerror(errno));
    return false;
  }
  fs::path dir = target.parent_path();
  std::random_device rd;
  // A random number makes names unlikely to collide, and O_EXCL turns a collision into a reported
  // failure instead of writing into an existing file.
  fs::path temp = dir / temporaryName(target.filename().string(), rd());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    setError(error, target.string() + ": " + std::strerror(errno));
    return false;
  }
  // The old file's permissions go on before any byte does, so a private
  // file is never readable by others under its temporary name.
  if (existed) ::fchmod(fd, before.st_mode & 07777);
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  int savedErrno = errno;
  if (ok && durability == Durability::Durable && ::fsync(fd) != 0) {
    ok = false;
    savedErrno = errno;
  }
  ::close(fd);
  // Only a complete temporary, synced when Durable, is renamed; on any failure it is unlinked and
  // the target keeps its old contents.
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    setError(error, target.string() + ": " + std::strerror(savedErrno));
  }
  return ok;
}

std::vector<std::string> removeStaleTemporaries(const fs::path& dir) {
  std::vector<std::string> removed;
  const auto settled = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    std::error_code entryError;
    // symlink_status means a link named like a temporary is neither followed nor removed.
    if (!isTemporaryName(name) || !fs::is_regular_file(entry.symlink_status(entryError))) continue;
    auto changed = fs::last_write_time(entry.path(), entryError);
    if (entryError || changed > settled) continue;
    if (fs::remove(entry.path(), entryError)) removed.push_back(name);
  }
  return removed;
}

std::optional<std::vector<std::string>> readLines(const fs::path& path, std::string* error) {
  auto bytes = readBytes(path, error);
  if (!bytes) return std::nullopt;
  return splitLines(*bytes);
}

bool writeLines(const fs::path& path, const std::vector<std::string>& lines, std::string* error,
                Durability durability) {
  return writeAtomic(path, joinLines(lines), error, durability);
}

bool copyFile(const fs::path& from, const fs::path& to, std::string* error) {
  auto bytes = readBytes(from, error);
  // The copy is written with Normal durability, so there is no fsync.
  return bytes && writeAtomic(to, *bytes, error);
}

bool makePrivate(const fs::path& path, std::string* error) {
  // Without O_TRUNC an existing file keeps its contents; the 0600 creation mode applies only to a
  // new file and is reduced by umask, so fchmod sets it explicitly either way.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    setError(error, path.string() + ": " + std::strerror(errno));
    return false;
  }
  const bool narrowed = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  if (!narrowed) setError(error, path.string() + ": cannot be made private");
  return narrowed;
}

}  // namespace textfile
