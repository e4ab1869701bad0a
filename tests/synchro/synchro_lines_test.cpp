/*
 * Checks how ReorderSynchroLines treats a standings file. It must leave the first fourteen lines
 * alone and keep teams that have competed in place. Teams with no score go into start-number
 * order, with a blank line last.
 */
#include "synchro/synchro_lines.h"

#include <gtest/gtest.h>

namespace {
// A synchro standings line: start number at 77-79, the two totals at 157-163 and 164-170.
std::string SynchroLine(const std::string& start, const std::string& prelim, const std::string& total) {
  // Fields are written at the 0-based offsets 76, 156 and 163, each padded or cut to its width.
  std::string line(170, ' ');
  line.replace(76, 3, (start + "   ").substr(0, 3));
  line.replace(156, 7, (prelim + "       ").substr(0, 7));
  line.replace(163, 7, (total + "       ").substr(0, 7));
  return line;
}
}  // namespace

TEST(SynchroLines, TeamsStillToCompeteComeInStartOrder) {
  std::vector<std::string> lines(14, "header");
  lines.push_back(SynchroLine("4", "80.100", "160.200"));  // has competed: keeps its place
  lines.push_back(SynchroLine("9", "", "0.000"));
  lines.push_back(SynchroLine(" 2", "0.000", "0.000"));
  lines.push_back("");  // a stray blank line sorts last
  lines.push_back(SynchroLine("5", "", "0.000"));
  std::vector<std::string> got = lines;
  ReorderSynchroLines(got);
  ASSERT_EQ(got.size(), 19u);
  EXPECT_EQ(got[14], lines[14]);
  EXPECT_EQ(got[15], lines[16]);
  EXPECT_EQ(got[16], lines[18]);
  EXPECT_EQ(got[17], lines[15]);
  EXPECT_EQ(got[18], "");
}

TEST(SynchroLines, AFileOfFewerThanFifteenLinesKeepsItsOrder) {
  std::vector<std::string> shortFile(14, "x");
  shortFile[3] = SynchroLine("9", "", "0.000");
  shortFile[5] = SynchroLine("1", "", "0.000");
  std::vector<std::string> got = shortFile;
  ReorderSynchroLines(got);
  EXPECT_EQ(got, shortFile);
}
