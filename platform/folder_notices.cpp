/*
 * Detects the kind of file system under a path, and reads a file's size and time in a way that
 * makes a network client revalidate them. On Linux it also turns inotify events into Notice
 * records. FolderNotices owns one non-blocking inotify descriptor: Watch adds a folder and returns
 * its id, Read drains every waiting event, and Unwatch removes a watch. Elsewhere the class
 * compiles to stubs with no descriptor, no watches and no notices.
 */
#include "platform/folder_notices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#if defined(__linux__)
#include <sys/inotify.h>
#include <sys/vfs.h>
#endif

namespace {

#if defined(__linux__)
// statfs f_type values (linux/magic.h); kept here so no kernel header is needed.
constexpr unsigned long kSmb = 0x517B, kCifs = 0xFF534D42, kSmb2 = 0xFE534D42;
constexpr unsigned long kNfs = 0x6969;
constexpr unsigned long kFuse = 0x65735546;
constexpr unsigned long kAfs = 0x5346414F, kCeph = 0x00C36400, kNineP = 0x01021997, kCoda = 0x73757245;
#endif

}  // namespace

ShareKind ShareKindOf(const std::filesystem::path& path) {
#if defined(__linux__)
  struct statfs fs {};
  if (::statfs(path.c_str(), &fs) != 0) return ShareKind::Local;
  // f_type differs in width and sign between platforms, and a signed 32-bit 0xFF534D42 would
  // sign-extend when widened, so only the low 32 bits are compared. A failed statfs counts as
  // local.
  const auto type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFUL;
  switch (type) {
    case kSmb:
    case kCifs:
    case kSmb2: return ShareKind::Smb;
    case kNfs: return ShareKind::Nfs;
    case kFuse: return ShareKind::Fuse;
    case kAfs:
    case kCeph:
    case kNineP:
    case kCoda: return ShareKind::OtherNetwork;
    default: return ShareKind::Local;
  }
#else
  (void)path;
  return ShareKind::Local;
#endif
}

std::string ShareKindName(ShareKind kind) {
  switch (kind) {
    case ShareKind::Local: return {};
    case ShareKind::Smb: return "CIFS/SMB";
    case ShareKind::Nfs: return "NFS";
    case ShareKind::Fuse: return "FUSE";
    case ShareKind::OtherNetwork: return "network";
  }
  return {};
}

FreshState FreshStateOf(const std::filesystem::path& file) {
  // Stays at exists false with size and time -1 for a missing path or one that is not a regular
  // file.
  FreshState state;
  // Non-blocking: a FIFO or a locked device never holds the poll.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0) {
    const bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    // The descriptor is closed before the type check, so a path that is not a regular file leaves
    // nothing open.
    if (!ok || !S_ISREG(st.st_mode)) return state;
  } else if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    // A file the meet manager holds locked still has a size and a time.
    return state;
  }
  state.exists = true;
  state.size = static_cast<long long>(st.st_size);
  state.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return state;
}

#if defined(__linux__)

// When inotify_init1 fails, fd_ stays -1 and every member below does nothing.
FolderNotices::FolderNotices() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderNotices::~FolderNotices() {
  if (fd_ >= 0) ::close(fd_);
}

int FolderNotices::Watch(const std::filesystem::path& folder) {
  if (fd_ < 0) return -1;
  // IN_ONLYDIR makes the add fail for a path that is not a folder; the id is then -1, as it is
  // without a descriptor.
  constexpr uint32_t mask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                            IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  return ::inotify_add_watch(fd_, folder.c_str(), mask);
}

void FolderNotices::Unwatch(int id) {
  // The kernel answers a removed watch with IN_IGNORED, which Read reports as a Lost notice for
  // this id.
  if (fd_ >= 0 && id >= 0) ::inotify_rm_watch(fd_, id);
}

std::vector<FolderNotices::Notice> FolderNotices::Read() {
  std::vector<Notice> notices;
  if (fd_ < 0) return notices;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    // The descriptor is non-blocking, so an empty queue ends the loop with an error other than
    // EINTR; only an interrupted read is retried.
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // Each event is its header followed by len bytes of NUL-padded name, so the next one starts
      // sizeof(inotify_event)+len further on.
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      std::string name = e->len ? std::string(e->name) : std::string();
      // The first matching test wins. A queue overflow belongs to no watch, so its Lost notice
      // carries -1.
      if (e->mask & IN_Q_OVERFLOW) notices.push_back({-1, {}, Kind::Lost});
      else if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) notices.push_back({e->wd, {}, Kind::Lost});
      else if (e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) notices.push_back({e->wd, std::move(name), Kind::Finished});
      else notices.push_back({e->wd, std::move(name), Kind::Changed});
    }
  }
  return notices;
}

#else

FolderNotices::FolderNotices() = default;
FolderNotices::~FolderNotices() = default;
int FolderNotices::Watch(const std::filesystem::path&) { return -1; }
void FolderNotices::Unwatch(int) {}
std::vector<FolderNotices::Notice> FolderNotices::Read() { return {}; }

#endif
