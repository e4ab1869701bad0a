/*
 * Puts teams yet to swim in start order: from the first line at index 14 or later whose total
 * (columns 164 to 170) reads 0.000 and whose other score (157 to 163) is blank or 0.000, lines are
 * sorted by start number, and earlier lines stay put.
 */
#include "synchro/synchro_lines.h"

#include <climits>

#include "core/text_ops.h"

void ReorderSynchroLines(std::vector<std::string>& lines) {
  std::size_t first = lines.size();
  for (std::size_t i = 14; i < lines.size(); ++i) {
    std::string total = Trim(Field(lines[i], 164, 7));
    std::string other = Trim(Field(lines[i], 157, 7));
    if (total == "0.000" && (other.empty() || other == "0.000")) {
      first = i;
      break;
    }
  }
  // A line without a start number (a blank line at the end) sorts last.
  auto key = [&](std::size_t i) { return StrToIntDef(Field(lines[i], 77, 3), INT_MAX); };
  // A selection sort: starts 7, 3 and a blank line end as 3, 7, blank; with no such line `first`
  // is the size and nothing moves.
  for (std::size_t pos = first; pos < lines.size(); ++pos) {
    std::size_t best = pos;
    int bestKey = key(pos);
    for (std::size_t j = pos + 1; j < lines.size(); ++j) {
      int k = key(j);
      if (k < bestKey) {
        best = j;
        bestKey = k;
      }
    }
    if (best != pos) std::swap(lines[pos], lines[best]);
  }
}
