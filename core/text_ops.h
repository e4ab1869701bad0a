#pragma once
// Fixed-width text work shared by every screen, board and scoreboard line.
// All texts are Windows-1252 bytes; widths count bytes.
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/sport_mode.h"

// A number that does not parse ends the caller's run with this error.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Trim(std::string_view text);
// Text for an HTML page: "&", "<", ">" and quotes stay text, never markup.
std::string HtmlEscape(std::string_view text);
// A message as a terminal shows it: the "\r" that breaks a message box's
// lines would make its parts overwrite each other there.
std::string TerminalLines(std::string_view text);
// A value for a web address's query: letters, digits and "-_.~," stay, every
// other byte becomes "%XX".
std::string PercentEncode(std::string_view text);
std::string UpperCase(std::string_view text);
// Trimmed decimal with "." as separator; throws ConversionError.
double StrToFloat(std::string_view text);
// Trimmed integer; throws ConversionError.
int StrToInt(std::string_view text);
// Integer, or def when the text is no integer.
int StrToIntDef(std::string_view text, int def);
// 1-based column and width, as the standings files are described; past the
// end of the line gives what is there (possibly nothing).
std::string Field(std::string_view line, int column, int width);

std::string LeftAlign(std::string_view text, int n);
std::string RightAlign(std::string_view text, int n);
std::string CentreInWidth(std::string_view text, int n);
std::string RepeatText(std::string_view text, int n);

// What the name fitting depends on besides its arguments.
struct NameRules {
  SportMode sport = SportMode::Diving;
  bool canadianStyle = false;
};

std::string FormatSwimmerName(std::string_view list, int k, int w, bool swap, const NameRules& rules);
std::string ShortDuetNames(int w, std::string_view list, const NameRules& rules);

// In-place selection sorts on whole rows; a cell that is no number throws.
void SortDescendingByNumber(StringGrid& grid, int column, int startRow);
void SortAscendingByInteger(StringGrid& grid, int column);
