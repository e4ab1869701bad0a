#include "platform/file_age.h"

#include <sys/stat.h>

FileAge fileAge(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  FileAge ns = static_cast<FileAge>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  // 0 means "nothing accepted yet" to callers; a file stamped at the epoch
  // must still count as a real age.
  return ns == 0 ? 1 : ns;
}

bool fileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}
