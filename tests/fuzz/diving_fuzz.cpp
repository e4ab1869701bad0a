// The diving standings through parse, screens, board and files.
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::RunSport(SportMode::Diving, data, size);
  return 0;
}
