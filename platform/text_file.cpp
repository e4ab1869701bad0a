#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  if (::stat(target.c_str(), &before) == 0 && !S_ISDIR(before.st_mode) && (before.st_mode & 0222) == 0) {
    setError(error, target.string() + ": the file is read-only");
    return false;
  }
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    setError(error, target.string() + ": " + std::strerror(errno));
    return false;
  }
  fs::path dir = target.parent_path();
  std::random_device rd;
  fs::path temp = dir / ("." + target.filename().string() + "." + std::to_string(rd()) + ".tmp");
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    setError(error, target.string() + ": " + std::strerror(errno));
    return false;
  }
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
  // Keep the old file's permissions on the new one.
  struct stat st {};
  if (ok && ::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
  ::close(fd);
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
  return bytes && writeAtomic(to, *bytes, error);
}

}  // namespace textfile
