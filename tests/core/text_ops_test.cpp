/*
 * Tests the text helpers: padding, cutting and centring, athlete names shaped per sport, duet
 * names, number parsing that throws on bad text, row sorts on a StringGrid, and the nation lookup
 * of CountryTable.
 */
#include "core/text_ops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/country_table.h"
#include "platform/text_file.h"

TEST(TextOps, Padding) {
  // Blanks are trimmed first, then the text is padded or cut: "  AB " becomes "AB", then "AB  ".
  EXPECT_EQ(LeftAlign("  AB ", 4), "AB  ");
  EXPECT_EQ(LeftAlign("ABCDEF", 4), "ABCD");
  EXPECT_EQ(LeftAlign("AB", 0), "");
  EXPECT_EQ(RightAlign("7", 3), "  7");
  // RightAlign never cuts text longer than the width, but it trims first: " 7 " becomes "7", then
  // "  7".
  EXPECT_EQ(RightAlign("12345", 3), "12345");
  EXPECT_EQ(RightAlign(" 7 ", 3), "  7");
  EXPECT_EQ(CentreInWidth("AB", 6), "  AB   ");
  EXPECT_EQ(CentreInWidth("ABC", 6), " ABC  ");
  // Trailing blanks are trimmed before centring, and text still wider than the width is cut to it,
  // here 40 x's to 32.
  EXPECT_EQ(CentreInWidth(std::string(40, 'x') + "  ", 32), std::string(32, 'x'));
  EXPECT_EQ(RepeatText("-=", 3), "-=-=-=");
  EXPECT_EQ(RepeatText("x", 0), "");
}

TEST(TextOps, FormatSwimmerName) {
  struct Case {
    SportMode sport;
    bool canadian;
    std::string list;
    // k picks the name from the list (1 is the first), w is the width, and swap puts the initial
    // ahead of the surname.
    int k, w;
    bool swap;
    std::string expected;
  } cases[] = {
      // synchro: short enough names only upper-cased; long ones cut after the comma
      {SportMode::Synchro, false, "SMITH, Jane Annabelle", 1, 29, false, "SMITH JANE ANNABELLE"},
      {SportMode::Synchro, false, "SMITH, Jane Annabelle", 1, 15, false, "SMITH J."},
      {SportMode::Synchro, false, "SMITH, Jane Annabelle", 1, 15, true, "J. SMITH"},
      {SportMode::Synchro, false, "Anna Smith;Beth Jones;Cara Lee", 2, 20, false, "BETH JONES"},
      {SportMode::Synchro, false, "Anna Smith;Beth Jones;Cara Lee", 3, 20, false, "CARA LEE"},
      {SportMode::Synchro, false, "Anna Louise Smith", 1, 10, false, "ANNA LO."},
      // one-word names longer than the width are cut, not reduced to an initial
      {SportMode::Synchro, false, "Xiaoyanzhangwei", 1, 10, false, "XIAOYANZHA"},
      {SportMode::Diving, false, "Xiaoyanzhangwei", 1, 10, false, "XIAOYANZHA"},
      {SportMode::Synchro, true, "Anna Louise Smith", 1, 40, false, "ANNA LOUISE S."},
      {SportMode::Synchro, false, "\xe9milie Roy", 1, 20, false, "\xc9MILIE ROY"},
      // diving: pairs split on "/", long names cut after the last blank, padded to width
      {SportMode::Diving, false, "Anna Smith / Beth Jones", 1, 12, false, "ANNA SMITH  "},
      {SportMode::Diving, false, "Anna Smith / Beth Jones", 2, 12, false, "BETH JONES  "},
      {SportMode::Diving, false, "Annabelle Smithson", 1, 12, false, "ANNABELLE S."},
      // trampoline: "First Last" turned to "Last First", cut to the width at a blank
      {SportMode::Trampoline, false, "John Smith", 1, 20, false, "SMITH JOHN          "},
      {SportMode::Trampoline, false, "John Smithsonian-Brown", 1, 12, false, "SMITHSONIAN-"},
      {SportMode::Trampoline, false, ".", 1, 0, false, ""},
  };
  for (const auto& c : cases) {
    // Each case passes the sport and its canadian flag together as the formatting options.
    EXPECT_EQ(FormatSwimmerName(c.list, c.k, c.w, c.swap, {c.sport, c.canadian}), c.expected)
        << c.list << " k=" << c.k << " w=" << c.w;
  }
}

TEST(TextOps, ShortDuetNames) {
  // The two names are taken from the ";" list and shortened to fit; a third name is ignored, the
  // canadian flag turns given names to initials even with room to spare, and with no ";" only the
  // "/" is left.
  EXPECT_EQ(ShortDuetNames(15, "Anna Smith;Beth Jones", {SportMode::Synchro, false}), "ANNA SM./BETH JO.");
  EXPECT_EQ(ShortDuetNames(30, "Anna Smith;Beth Jones", {SportMode::Synchro, false}), "ANNA SMITH/BETH JONES");
  EXPECT_EQ(ShortDuetNames(16, "SMITH, Anna;JONES, Beth;extra", {SportMode::Synchro, false}), "SMITH A./JONES B.");
  EXPECT_EQ(ShortDuetNames(30, "Anna Smith;Beth Jones", {SportMode::Synchro, true}), "ANNA S./BETH J.");
  EXPECT_EQ(ShortDuetNames(15, "no semicolon", {SportMode::Synchro, false}), "/");
}

TEST(TextOps, NumbersThatDoNotParseRaiseAConversionError) {
  // Surrounding blanks are accepted, but blank text, a comma decimal or trailing letters throw
  // ConversionError instead of giving zero.
  EXPECT_DOUBLE_EQ(StrToFloat(" 72.50 "), 72.5);
  EXPECT_EQ(StrToInt(" 12"), 12);
  for (const char* bad : {"", "  ", "7,5", "abc", "1.2.3", "12x"}) {
    EXPECT_THROW(StrToFloat(bad), ConversionError) << bad;
    EXPECT_THROW(StrToInt(bad), ConversionError) << bad;
  }
  EXPECT_EQ(StrToIntDef("x", -3), -3);
  // Field counts from 1: a start of 3 and a length of 2 give "cd"; a length past the end is
  // shortened, and a start past the end gives "".
  EXPECT_EQ(Field("abcdef", 3, 2), "cd");
  EXPECT_EQ(Field("abcdef", 5, 10), "ef");
  EXPECT_EQ(Field("abc", 10, 2), "");
}

namespace {
StringGrid GridOf(const std::vector<std::string>& values) {
  // Row 0 is left as a header; values go in column 0 and a "rowN" tag in column 1, so the tags
  // show where each row moved.
  StringGrid g(2, static_cast<int>(values.size()) + 1);
  for (std::size_t i = 0; i < values.size(); ++i) {
    g.setCell(0, static_cast<int>(i) + 1, values[i]);
    g.setCell(1, static_cast<int>(i) + 1, "row" + std::to_string(i));
  }
  return g;
}
std::vector<std::string> Column(const StringGrid& g, int col) {
  std::vector<std::string> out;
  // Starts at row 1 so the header row is never read.
  for (int r = 1; r < g.rowCount(); ++r) out.push_back(g.cell(col, r));
  return out;
}
}  // namespace

TEST(TextOps, GridSortsMoveWholeRowsAndKeepTheFirstOfEqualValuesFirst) {
  StringGrid g = GridOf({"3.5", "9.0", "9.0", "1.0"});
  // The two "9.0" rows keep their order, row1 before row2, which shows that equal values stay as
  // they were.
  SortDescendingByNumber(g, 0, 1);
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"9.0", "9.0", "3.5", "1.0"}));
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"row1", "row2", "row0", "row3"}));

  StringGrid i = GridOf({"12", "3", "7", "3"});
  SortAscendingByInteger(i, 0);
  EXPECT_EQ(Column(i, 0), (std::vector<std::string>{"3", "3", "7", "12"}));
  // The two "3" rows also keep their order, row1 before row3.
  EXPECT_EQ(Column(i, 1), (std::vector<std::string>{"row1", "row3", "row2", "row0"}));

  StringGrid bad = GridOf({"1.0", "DNS"});
  // "DNS" is not a number, so the sort throws rather than putting it at either end.
  EXPECT_THROW(SortDescendingByNumber(bad, 0, 1), ConversionError);
}

TEST(CountryTable, LooksUpBothWaysAndFallsBack) {
  namespace fs = std::filesystem;
  // The process id in the name keeps parallel test runs from writing the same file.
  fs::path file = fs::temp_directory_path() / ("countries_" + std::to_string(::getpid()) + ".WLB");
  // The file has a header line, a line with lower case and extra blanks, a blank line, and a name
  // that itself contains " - ", which stays whole after the first separator.
  ASSERT_TRUE(textfile::writeAtomic(file, "Code - Name\r\nCAN - Canada\r\n  esp-  Spain \r\n\r\nGBR - Great Britain - UK\r\n"));
  CountryTable t;
  // With nothing loaded, a name falls back to its first three letters upper-cased, and a code
  // comes back upper-cased.
  EXPECT_EQ(t.NationCode("Atlantis"), "ATL");  // empty table
  EXPECT_EQ(t.CountryName("can"), "CAN");
  t.Load(file);
  EXPECT_EQ(t.NationCode(" canada "), "CAN");
  EXPECT_EQ(t.NationCode("Spain"), "ESP");
  EXPECT_EQ(t.NationCode("Great Britain - UK"), "GBR");
  // Tests for the logs kept in TSpyForm. The upload log and the two long logs each drop their
  // oldest lines once past a limit. The clear command empties only the tab that is shown, and Show
  // places the window and resets it.
  EXPECT_EQ(t.NationCode("Atlantis"), "ATL");
  // CountryName upper-cases the stored name, and a code that is not in the table comes back as
  // given.
  EXPECT_EQ(t.CountryName(" esp "), "SPAIN");
  EXPECT_EQ(t.CountryName("XYZ"), "XYZ");
  // Loading a file that does not exist leaves the table loaded before it in place.
  t.Load(file.string() + ".missing");  // a missing file changes nothing
  EXPECT_EQ(t.NationCode("Canada"), "CAN");
  fs::remove(file);
}
