/*
 * Builds small timetable exports as text for the tests. Each builder returns a [General] and a
 * [Details] section followed by the cells HxgCells writes; the trampoline and synchro builders add
 * sections of their own. Every line ends in CRLF. RowCount is one more than the number of data
 * rows because HxgCells numbers its first row 2.
 */
#pragma once
// Small timetables of each sport, as the meet manager exports them.
#include <string>
#include <vector>

// Each inner vector holds column/value pairs, so a first row holding {"3", "09:00"} gives
// "Col3Row2=09:00\r\n". An odd trailing element is dropped because k + 1 must stay below the row's
// size.
inline std::string HxgCells(const std::vector<std::vector<std::string>>& rows) {
  std::string s;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t k = 0; k + 1 < rows[r].size(); k += 2)
      s += "Col" + rows[r][k] + "Row" + std::to_string(r + 2) + "=" + rows[r][k + 1] + "\r\n";
  return s;
}

inline std::string DivingTimetable() {
  // The literal is split right after the \xE9 escape because a hex escape keeps taking hex digits,
  // and the following a would otherwise join it.
  return "[General]\r\nOutput=Timetable\r\nTitle1=Open & Masters\r\nTitle2=Montr\xE9" "al\r\n[Details]\r\nRowCount=5\r\nColCount=39\r\n" +
         HxgCells({{"1", "1", "2", "2026-12-12", "3", "09:00", "4", "0", "5", "4", "6", "1", "7", "0", "39", "F3op"},
                   {"1", "0", "2", "2026-12-12", "3", "14:00", "4", "1", "5", "4", "6", "2", "7", "0", "39", "M10op"},
                   {"1", "1", "2", "2026-12-13", "3", "10:00", "4", "0", "5", "3", "6", "0", "7", "4", "39", "F1af"},
                   {"1", "0", "2", "2026-12-13", "3", "15:00", "4", "1", "5", "5", "6", "4", "7", "4", "39", "X3synxf"}});
}

inline std::string TrampolineTimetable() {
  return "[General]\r\nOutput=Timetable\r\nTitle1=Trampoline Cup\r\nTitle2=Calgary\r\n[Details]\r\nRowCount=4\r\nColCount=39\r\n" +
         HxgCells({{"2", "2026-12-12", "3", "10:00", "4", "1", "5", "Senior", "6", "Trampoline", "7", "Final", "39", "M+TRA1"},
                   {"2", "2026-12-12", "3", "11:00", "4", "0", "5", "Junior", "6", "Tumbling", "7", "Prelims", "39", "F+TUM1"},
                   {"2", "2026-12-13", "3", "09:30", "4", "1", "5", "Junior", "6", "DMT", "7", "Prelims", "39", "X+DMT2"}}) +
         "[Divisions]\r\nCount=2\r\nDivision1Abv=SR\r\nDivision1Name=Senior\r\nDivision2Abv=JR\r\nDivision2Name=Junior\r\n";
}

inline std::string SynchroTimetable() {
  return "[General]\r\nOutput=Timetable\r\nTitle1=Synchro Open\r\nTitle2=Quebec\r\n[Details]\r\nRowCount=4\r\nColCount=39\r\n" +
         HxgCells({{"1", "2026-12-12", "2", "09:00", "3", "1", "4", "2", "5", "5", "39", "12DUFF"},
                   {"1", "2026-12-12", "2", "13:00", "3", "1", "4", "0", "5", "6", "39", "12FIG"},
                   {"1", "2026-12-13", "2", "10:00", "3", "1", "4", "3", "5", "1", "39", "12TEF"}}) +
         "[Groups]\r\nCount=2\r\n1=12 & Under\r\n2=Junior\r\n[Groups-InUse]\r\nCount=1\r\n1=12 & Under\r\n";
}
