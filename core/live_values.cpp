/*
 * Two text helpers for the live outputs: a rank cleaner and a splitter into words at white space.
 */
#include "core/live_values.h"

#include <sstream>

#include "core/text_ops.h"

std::string ShownRank(const std::string& rank) {
  std::string r = Trim(rank);
  // Trimmed before comparing, so " 999 " also shows as nothing.
  return r == "0" || r == "999" ? std::string() : r;
}

std::vector<std::string> TextWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}
