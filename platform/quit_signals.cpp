/*
 * Creates a nonblocking close-on-exec pipe on the first successful call and routes SIGINT and
 * SIGTERM to a handler that writes one byte into it; later calls return the same read end.
 */
#include "platform/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {
int pipeFds[2] = {-1, -1};

void onSignal(int) {
  char c = 1;
  [[maybe_unused]] auto n = ::write(pipeFds[1], &c, 1);
}
}  // namespace

int InstallQuitSignals() {
  if (pipeFds[0] >= 0) return pipeFds[0];
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  return pipeFds[0];
}
