#pragma once
// A women's 3 metre final of 40 divers whose scores move with each change:
// the display file the end-to-end benchmarks keep rewriting.
#include <string>
#include <vector>

#include "core/text_ops.h"

inline std::vector<std::string> Standings(int change) {
  std::vector<std::string> lines(20);
  lines[0] = "22:41:" + RightAlign(std::to_string(change % 60), 2) + "Final      6";
  lines[1] = std::string(28, ' ') + "Womens    Senior    3 Metre    3 4 ";
  lines[2] = LeftAlign("Emilie LAROCHE", 25) + LeftAlign("CANADA", 20) + " 3 2 7";
  for (int k = 1; k <= 40; ++k)
    lines.push_back(" " + LeftAlign("Diver NUMBER" + std::to_string(k), 25) + LeftAlign("CLUB", 20) +
                    RightAlign(std::to_string(400 - k + change % 500) + ".00", 7) + " 1 1 1");
  return lines;
}
