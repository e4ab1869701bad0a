#pragma once
// Notices of finished writes in a folder (inotify on Linux), and what kind of
// file system holds a path. Where inotify is missing there are no notices
// and every file system counts as local; the caller falls back to its own
// watcher and poll.
#include <filesystem>
#include <string>
#include <vector>

// File systems whose notices never tell of a write made by another computer.
enum class ShareKind { Local, Smb, Nfs, Fuse, OtherNetwork };

ShareKind ShareKindOf(const std::filesystem::path& path);
// "CIFS/SMB", "NFS", "FUSE", "network"; empty for a local one.
std::string ShareKindName(ShareKind kind);

// Size and modification time fresh from the file's server: an open, a stat
// and a close (no read). A network client's attribute cache would hide a
// remote write for seconds; opening the file revalidates it.
struct FreshState {
  bool exists = false;
  long long size = -1;
  long long mtimeNs = -1;
  bool operator==(const FreshState&) const = default;
};
FreshState FreshStateOf(const std::filesystem::path& file);

class FolderNotices {
 public:
  enum class Kind {
    Finished,  // closed after writing, or moved in whole
    Changed,   // written, created, removed or stamped: more may follow
    Lost,      // the folder itself went away, or notices were dropped
  };
  struct Notice {
    int folder;  // the id Watch returned; -1 for dropped notices
    std::string name;
    Kind kind;
  };

  FolderNotices();
  ~FolderNotices();
  FolderNotices(const FolderNotices&) = delete;
  FolderNotices& operator=(const FolderNotices&) = delete;

  bool Available() const { return fd_ >= 0; }
  // Readable when notices wait; -1 without inotify.
  int Descriptor() const { return fd_; }
  // An id for the folder's notices, or -1.
  int Watch(const std::filesystem::path& folder);
  void Unwatch(int id);
  // Every notice waiting, without blocking.
  std::vector<Notice> Read();

 private:
  int fd_ = -1;
};
