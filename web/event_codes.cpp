/*
 * Converts between event choices, which are zero-based indexes for sex, board, phase and group,
 * and their texts: compact codes such as "F3af", display names, titles, and web page or PDF names.
 * Every table is a function-local static built on first use and returned by reference, and its
 * order fixes what each index means, so the code lists and the display lists must stay aligned
 * index for index. BuildEventCode joins the codes of four indexes. EventCodeFromName goes the
 * other way, reading the words of a name first and falling back to ReadAsCode when the board or
 * the phase is missing. Indexes out of range give empty text through At or "Not Found" through
 * Name.
 */
#include "web/event_codes.h"

#include <climits>

#include "core/text_ops.h"
#include "platform/cp1252.h"

namespace {

using List = std::vector<std::string>;

// The text at an index, or nothing outside the list.
std::string At(const List& list, int index) {
  // A negative or too-large index gives empty text, so BuildEventCode simply drops that part.
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : std::string();
}

const List& SexCodes() {
  static const List list = {"F", "M", "X"};
  return list;
}
const List& BoardCodes() {
  static const List list = {"1", "3", "10", "1syn", "3syn", "10syn"};
  return list;
}
// The tier II codes run D to A while their names run A to D.
const List& GroupCodes() {
  // Codes share prefixes, such as "d", "d1" and "dt2", which is why ReadGroupAndPhase keeps the
  // longest match.
  static const List list = {"d",  "c",  "b",  "a",  "o",   "x",   "e",   "f",   "d1",  "d2",  "c1",  "c2",
                            "b1", "b2", "a1", "a2", "dt2", "ct2", "bt2", "at2", "ot2", "xt2", "et2", "ft2"};
  return list;
}
const List& PhaseCodes() {
  // These indexes are the phase numbers that ReadGroupAndPhase and EventCodeFromName assign: 0
  // prelims up to 4 finals.
  static const List list = {"p", "sa", "sb", "s", "f"};
  return list;
}

const List& DivingBoardNames() {
  static const List list = {"1m ", "3m ", "Platform ", "1m Synchro ", "3m Synchro ", "Platform Synchro "};
  return list;
}
const List& DivingGroupNames() {
  static const List list = {"Group D ",    "Group C ",    "Group B ",    "Group A ",    "Open ",     "Mixed ",
                            "Group E ",    "Group F ",    "Group D1 ",   "Group D2 ",   "Group C1 ", "Group C2 ",
                            "Group B1 ",   "Group B2 ",   "Group A1 ",   "Group A2 ",   "Group A T2 ", "Group B T2 ",
                            "Group C T2 ", "Group D T2 ", "Open T2 ",    "Other T2 ",   "Group E T2 ", "Group F T2 "};
  return list;
}
const List& DivingPhaseNames() {
  static const List list = {"Prelims ", "Semi-A ", "Semi-B ", "Semi-Finals ", "Finals "};
  return list;
}
const List& SynchroPhaseNames() {
  // Index 6, which SynchroPhaseTexts calls Figures, has an empty name here.
  static const List list = {"Prelims ",      "Finals ",      "Technical Prelims ",   "Technical Final ", "Free Prelims ",
                            "Free Final ",   "",             "Prelims B ",           "Finals B ",        "Technical Prelims B ",
                            "Technical Final B ", "Free Prelims B ", "Free Final B "};
  return list;
}

// A display name from a table chosen by sport; "Not Found" outside it.
std::string Name(std::string_view index, const List* table) {
  // The index text is trimmed and parsed with INT_MIN as the fallback, so text that is not a
  // number lands below zero; it then gives "Not Found", as a null table or an out-of-range number
  // does. E.g. "4" with the diving phases gives "Finals ".
  const std::string notFound = "Not Found";
  if (!table) return notFound;
  int i = StrToIntDef(Trim(index), INT_MIN);
  if (i < 0 || i >= static_cast<int>(table->size())) return notFound;
  return (*table)[static_cast<std::size_t>(i)];
}

// Reads a group code and a phase code from the front of an upper-cased
// text. The longest group code wins, so "D1F" is group D1, final.
void ReadGroupAndPhase(std::string_view rest, int& group, int& phase) {
  // If no group code matches, one character is still skipped so the phase can be read; e.g. "QF"
  // leaves the group unchanged and reads "F" as phase 4.
  std::size_t taken = rest.empty() ? 0 : 1;
  std::size_t best = 0;
  const List& codes = GroupCodes();
  for (std::size_t i = 0; i < codes.size(); ++i) {
    std::string code = cp1252::upper(codes[i]);
    if (code.size() > best && rest.substr(0, code.size()) == code) {
      best = code.size();
      group = static_cast<int>(i);
    }
  }
  if (best > 0) taken = best;
  std::string_view after = rest.substr(taken);
  // "P", "SA" and "SB" only need to be a prefix, while "S" and "F" must be all that remains; e.g.
  // "SAX" is Semi-A, but "FX" sets no phase and keeps the caller's value.
  if (after.starts_with("P")) phase = 0;
  else if (after.starts_with("SA")) phase = 1;
  else if (after.starts_with("SB")) phase = 2;
  else if (after == "S") phase = 3;
  else if (after == "F") phase = 4;
}

// The name read as a code ("F3AF"); what it does not say keeps the reading
// of the words.
void ReadAsCode(std::string_view name, int& sex, int& board, int& phase, int& group) {
  // Sex comes from the first letter and the board from the characters after it; "10" is tested
  // before "1" so that platform is not read as the 1 m board. Without board digits, `rest` still
  // starts at the sex letter.
  const std::string text = cp1252::upper(name);
  std::string_view view = text;
  if (view.starts_with("F")) sex = 0;
  else if (view.starts_with("M")) sex = 1;
  else if (view.starts_with("X")) sex = 2;
  std::string_view rest = view;
  if (view.substr(1, 2) == "10") {
    board = 2;
    rest = view.substr(3, 10);
  } else if (view.substr(1, 1) == "3") {
    board = 1;
    rest = view.substr(2, 10);
  } else if (view.substr(1, 1) == "1") {
    board = 0;
    rest = view.substr(2, 10);
  }
  // "SYN" lifts boards 0-2 to their synchro indexes 3-5; e.g. "M3SYNAF" gives board 1, then 4, and
  // "AF" reads as group A (3) and phase 4.
  if (rest.starts_with("SYN")) {
    if (board >= 0 && board <= 2) board += 3;
    rest.remove_prefix(3);
  }
  ReadGroupAndPhase(rest, group, phase);
}

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

}  // namespace

const List& EventSexLetters() { return SexCodes(); }

const List& EventBoardTexts() {
  static const List list = {"1 M", "3 M", "Platform", "1 M Synchro", "3 M Synchro", "10 M Synchro"};
  return list;
}

const List& EventTypeTexts() {
  static const List list = {"Prelims", "Semi-A", "Semi-B", "Semis", "Finals"};
  return list;
}

const List& EventGroupTexts() {
  static const List list = {"D - Group",         "C - Group",         "B - Group",         "A - Group",
                            "Open",              "Mixed",             "E - Group",         "F - Group",
                            "D1 - Group",        "D2 - Group",        "C1 - Group",        "C2 - Group",
                            "B1 - Group",        "B2 - Group",        "A1 - Group",        "A2 - Group",
                            "A - Group Tier II", "B - Group Tier II", "C - Group Tier II", "D - Group Tier II",
                            "Open Tier II",      "Other Tier II",     "E - Group Tier II", "F - Group Tier II"};
  return list;
}

// Each kind repeats the twelve age bands, giving 24 entries: index 0 is "Modified FINA 25-29" and
// index 12 is "Modified A 25-29". DivingPageFileName writes this index as a number.
const List& MastersCategories() {
  static const List list = [] {
    const char* ages[] = {"25-29", "30-34", "35-39", "40-44", "45-49", "50-54",
                          "55-59", "60-64", "65-69", "70-74", "75-79", "80+"};
    List out;
    for (const char* kind : {"Modified FINA ", "Modified A "})
      for (const char* age : ages) out.push_back(std::string(kind) + age);
    return out;
  }();
  return list;
}

const List& SynchroEventTexts() {
  static const List list = {"Figures", "Solo",   "Duet",   "Team",   "Combo",  "Trio",      "Flexibility",
                            "Required Elements", "Landrill", "Laps", "Skills", "Highlight Routine", "Mixed Duet"};
  return list;
}

const List& SynchroPhaseTexts() {
  static const List list = {"Prelims",         "Finals",         "Technical Prelims",   "Technical Final",
                            "Free Prelims",    "Free Final",     "Figures",             "Prelims B",
                            "Finals B",        "Technical Prelims B", "Technical Final B", "Free Prelims B",
                            "Free Final B"};
  return list;
}

const List& SynchroFileTypeTexts() {
  static const List list = {"Start Order", "Routine Results", "Combined Results"};
  return list;
}

const List& DivingCompetitionTexts() {
  static const List list = {"Prelims", "Semi",    "Semi-A",  "Semi-B",  "Finals",  "Synchro",
                            "Group A", "Group B", "Group C", "Group D", "Group E", "Group F"};
  return list;
}

// The parts are joined as sex, board, group, phase, although the parameters put phase before
// group; e.g. (0, 1, 4, 3) gives "F" + "3" + "a" + "f" = "F3af".
std::string BuildEventCode(int sex, int board, int phase, int group) {
  return At(SexCodes(), sex) + At(BoardCodes(), board) + At(GroupCodes(), group) + At(PhaseCodes(), phase);
}

std::string BuildEventCode(const EventChoice& c) { return BuildEventCode(c.sex, c.board, c.type, c.group); }

// Any name not starting with "Women" counts as men, and the group stays 4 (Open) unless a letter
// between blanks is found.
std::string EventCodeFromName(std::string_view name) {
  if (Trim(name).empty()) return {};
  int sex = name.substr(0, 5) == "Women" ? 0 : 1;
  int board = Contains(name, "Plat") ? 2 : Contains(name, "3M") ? 1 : Contains(name, "1M") ? 0 : -1;
  if (board >= 0 && Contains(name, "Synchro")) board += 3;
  int phase = Contains(name, "Finals")   ? 4
              : Contains(name, "Semis")  ? 3
              : Contains(name, "Semi-B") ? 2
              : Contains(name, "Semi-A") ? 1
              : Contains(name, "Prelims") ? 0
                                          : -1;
  int group = 4;
  // The group letter must stand between blanks, and the scan stops at the first hit in this order;
  // e.g. "Womens 3M Group A Finals" finds " A ", so group 3, with board 1 and phase 4.
  const std::pair<const char*, int> groups[] = {{" F ", 7}, {" E ", 6}, {" X ", 5}, {" A ", 3},
                                                {" B ", 2}, {" C ", 1}, {" D ", 0}};
  for (const auto& [word, index] : groups)
    if (Contains(name, word)) {
      group = index;
      break;
    }
  // Only when the words give no board or no phase is the name read again as a code, and ReadAsCode
  // changes only what it recognises; e.g. "f10dp" becomes "F10DP": sex 0, board 2, group "D" (0),
  // phase "P" (0), giving "F10dp".
  if (board < 0 || phase < 0) ReadAsCode(name, sex, board, phase, group);
  return BuildEventCode(sex, board, phase, group);
}

std::string GroupName(std::string_view index, SportMode mode) {
  return Name(index, mode == SportMode::Diving ? &DivingGroupNames() : nullptr);
}

// Synchro has no board list, so its event texts are used, each with a trailing blank like the
// other display names; GroupName has a table only for diving.
std::string BoardName(std::string_view index, SportMode mode) {
  static const List synchro = [] {
    List out;
    for (const std::string& text : SynchroEventTexts()) out.push_back(text + " ");
    return out;
  }();
  return Name(index, mode == SportMode::Diving ? &DivingBoardNames() : mode == SportMode::Synchro ? &synchro : nullptr);
}

std::string PhaseName(std::string_view index, SportMode mode) {
  return Name(index, mode == SportMode::Diving    ? &DivingPhaseNames()
                     : mode == SportMode::Synchro ? &SynchroPhaseNames()
                                                  : nullptr);
}

// A masters name adds the category number and then "f", or only "f" when the category is out of
// range. Otherwise the competition word follows, and only the group competitions (index 6 onward)
// add "p" or "f" from the event; e.g. sex 0, board 1, competition 6, event 1 gives
// "w3mgroupaf.html".
std::string DivingPageFileName(const DivingPageChoice& c, bool masters) {
  static const List sexes = {"w", "m", "x"};
  static const List boards = {"1m", "3m", "10m", "1msyn", "3msyn", "10msyn"};
  static const List competitions = {"prelims", "semis",  "semia",  "semib",  "finals", "synchro",
                                    "groupa",  "groupb", "groupc", "groupd", "groupe", "groupf"};
  std::string name = At(sexes, c.sex) + At(boards, c.board);
  if (masters) {
    if (c.category >= 0 && c.category < static_cast<int>(MastersCategories().size()))
      name += std::to_string(c.category);
    name += "f";
  } else {
    name += At(competitions, c.competition);
    if (c.competition > 5 && c.competition < static_cast<int>(competitions.size()))
      name += c.event == 0 ? "p" : c.event == 1 ? "f" : "";
  }
  return name + ".html";
}

// The group is left out for a mixed event whose group is Mixed (5), so "Mixed" is not written
// twice; e.g. English, sex 2, group 5, board 0, type 0 gives "Mixed 1 M Prelims".
std::string EventTitle(int language, const EventChoice& c) {
  static const List english = {"Womens ", "Mens ", "Mixed "};
  static const List french = {"Femmes ", "Hommes ", "Combine "};
  static const List both = {"Womens-Femmes ", "Mens-Hommes ", "Mixed-Combine "};
  // Anything but French or both reads as English.
  const List& sexes = language == 2 ? french : language == 3 ? both : english;
  std::string title = At(sexes, c.sex);
  if (!(c.sex == 2 && c.group == 5) && c.group >= 0 && c.group < static_cast<int>(EventGroupTexts().size()))
    title += At(EventGroupTexts(), c.group) + " ";
  return title + At(EventBoardTexts(), c.board) + " " + At(EventTypeTexts(), c.type);
}

std::string SafeFileName(std::string text) {
  // Beyond the characters Windows refuses, control bytes and a leading dot
  // go too: the name is a file in a local folder and a name on the server,
  // never a path or a hidden file.
  const std::string_view refused = "\\/:*?\"<>| ";
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (refused.find(c) != std::string_view::npos || u < 0x20 || u == 0x7F) c = '_';
  }
  // Only the run of leading dots is replaced; e.g. "..a.b" becomes "__a.b".
  for (char& c : text) {
    if (c != '.') break;
    c = '_';
  }
  return text;
}

// Phase 6 adds no phase word. The joined text is made safe and lower-cased before the suffix is
// added; e.g. prefix "Open", event 1, phase 6, type 0 gives "open_solo_start_order.pdf". An empty
// prefix still leaves the joining blank, so the name starts with "_".
std::string SynchroPdfFileName(std::string_view prefix, int event, int fileType, int phase) {
  std::string text = std::string(prefix) + " " + At(SynchroEventTexts(), event);
  if (phase != 6) text += " " + At(SynchroPhaseTexts(), phase);
  static const List suffixes = {"_start_order.pdf", "_routine_results.pdf", "_combined_results.pdf"};
  return cp1252::lower(SafeFileName(std::move(text))) + At(suffixes, fileType);
}
