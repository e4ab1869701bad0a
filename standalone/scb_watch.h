#pragma once
// The 2-second watch on Main.txt: notices a new modification time, reloads
// the preview, counts failed reads, and fills the 12 board rows.
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_age.h"
#include "standalone/lumaro_forms.h"

namespace lumaro {

// Rows of the board from the file's lines: from line 1 when the first line
// holds "TIME:", else from line 4; never past line 15. Rows left over hold a
// single blank.
std::array<std::string, kBoardRows> fillBoard(const std::vector<std::string>& lines);

struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
};

// "Last Failure at hh:nn.ss  Cnt:N"
std::string failureText(const TimeOfDay& at, int count);

class ScbWatch {
 public:
  enum class Outcome { Missing, Unchanged, Reloaded, Failed };
  // Reads the whole file; nothing when it cannot be read (on the meet
  // manager's platform: locked while it is being written).
  using Reader = std::function<std::optional<std::string>(const std::filesystem::path&)>;

  ScbWatch();
  explicit ScbWatch(Reader reader) : reader_(std::move(reader)) {}

  void reset() {
    lastAge_ = 0;
    failures_ = 0;
  }
  // One tick on `file`. On Reloaded, `preview` holds the new lines; on Failed
  // it is left as it was and the next tick tries again.
  Outcome tick(const std::filesystem::path& file, std::vector<std::string>& preview);

  FileAge lastAge() const { return lastAge_; }
  int failures() const { return failures_; }

 private:
  Reader reader_;
  FileAge lastAge_ = 0;
  int failures_ = 0;
};

}  // namespace lumaro
