// vx320-monitor: prints every button event of the connected VX320 timers, for
// checking a box at the venue. Ends on Ctrl+C.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/time.h>

#include "vx320.h"

namespace {

// Written only by OnSignal and polled by main's loop; sig_atomic_t keeps that single write atomic
// with respect to the handler.
volatile std::sig_atomic_t stopRequested = 0;

// Only sets the flag: pause() in main returns once the handler has run, and the loop then sees the
// flag.
void OnSignal(int) { stopRequested = 1; }

// Writes the wall-clock time as HH:MM:SS.mmm; strftime returns the count it wrote, and the
// milliseconds go right after it, so 14:03:07 with 123456 µs gives "14:03:07.123".
void Stamp(char* out, std::size_t size) {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  std::size_t n = std::strftime(out, size, "%H:%M:%S", &local);
  std::snprintf(out + n, size - n, ".%03ld", static_cast<long>(now.tv_usec / 1000));
}

void OnButton(int button, int flag1, int flag2) {
  char time[32];
  Stamp(time, sizeof time);
  // The flush makes each event show at once, even when stdout is a pipe or a file.
  std::printf("%s  button %d  flags %d %d\n", time, button, flag1, flag2);
  std::fflush(stdout);
}

int OnLog(const char* text) {
  char time[32];
  Stamp(time, sizeof time);
  // Log lines go to stderr, so they stay apart from the events on stdout.
  std::fprintf(stderr, "%s  %s\n", time, text);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool quiet = false;
  // Any argument other than -q, --quiet or --version prints the usage: -h and --help print it to
  // stdout and exit 0, anything else prints it to stderr and exits 2.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-q") == 0 || std::strcmp(argv[i], "--quiet") == 0) {
      quiet = true;
    } else if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vx320-monitor %s\n", TAVOLUX_VERSION);
      return 0;
    } else {
      bool help = std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0;
      std::fprintf(help ? stdout : stderr,
                   "usage: vx320-monitor [-q]\n"
                   "\n"
                   "Prints each button event of the connected VX320 Sports Timers until Ctrl+C.\n"
                   "  -q, --quiet  leave out the library's log lines\n"
                   "  --help       this text\n"
                   "  --version    the version\n");
      return help ? 0 : 2;
    }
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  // One handler with no flags serves both Ctrl+C and SIGTERM.
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  if (!quiet) VX310_RegisterLoggerCallback(OnLog);
  VX310_RegisterCallback(OnButton);
  // A zero return is reported as no timer found, but the program keeps waiting anyway.
  if (VX310_alloc() == 0) {
    std::fprintf(stderr, "No VX320 found; waiting for one to be plugged in.\n");
  }
  while (!stopRequested) pause();
  VX310_dealloc();
  return 0;
}
