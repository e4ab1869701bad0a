#pragma once
// Ends a server started by a test together with every process it forked
// (sessions that left its process group included), by their ids.
#include <dirent.h>
#include <signal.h>
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

inline std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  DIR* proc = ::opendir("/proc");
  if (!proc) return children;
  while (dirent* e = ::readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    const std::string stat = "/proc/" + std::string(e->d_name) + "/stat";
    std::FILE* f = std::fopen(stat.c_str(), "r");
    if (!f) continue;
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    if (!read) continue;
    // "pid (name) state ppid ...": the name may hold blanks, so read after its ')'.
    const char* close = std::strrchr(line, ')');
    char state = 0;
    int ppid = 0;
    if (close && std::sscanf(close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent) children.push_back(pid);
  }
  ::closedir(proc);
  return children;
}

inline void KillTree(pid_t root) {
  ::kill(root, SIGSTOP);  // no new children while they are gathered
  for (pid_t child : ChildrenOf(root)) KillTree(child);
  ::kill(root, SIGKILL);
}
