/*
 * Produces the lines of a synchro standings file. Lines writes a header of one value per line at
 * fixed columns, then "Rk Name" and one DataLine per entry. Put writes at a 1-based column and Pad
 * fits a value to its width, so each field keeps its place. With detailed set, two more header
 * lines hold the panel count and style. With detailed set and panels not 2, DataLine also moves
 * the score and list fields 125 columns right, to make room for the full mark sequence.
 */
#pragma once
// Builds synchro standings files field by field, at the columns the meet
// manager writes them, in the standard and the detailed (panel) variant.
#include <string>
#include <vector>

struct SynchroEntry {
  std::string rank, name, start, list;  // list: "SMITH, Jane;DOE, Ann;"
  // Each default score is 8 characters, so the six scores side by side take 48 columns: from 130
  // to 177, just before the "##" list at 178.
  std::string panel1 = "  0.0000", panel2 = "  0.0000", panel3 = "  0.0000";
  std::string routine = "  0.0000", second = "  0.0000", champ = "  0.0000";
  std::string marks;  // the mark sequence, 5 characters a mark
};

struct SynchroBuilder {
  bool detailed = false;
  int panels = 3;
  std::string style = "OMEGA";
  std::string elements;  // "\tK1^First element\tK2^Second\t"
  std::string kind = "Team";
  int judges = 5;
  std::string competition = "World Championships", title = "FINAL - Team Free";
  std::string components = "Execution;Impression;Elements";
  bool final = false, combined = false;
  std::string previous = "CANADA;SMITH, Jane;DOE, Ann", current = "SPAIN;GARCIA, Ana;LOPEZ, Eva";
  std::vector<std::string> previousComponents = {"30.0", "29.5", "26.0"};
  std::string routine = "84.5000", carried = "80.1000", combinedTotal = "164.6000";
  std::string routineRank = "2", carriedRank = "3", combinedRank = "2";
  std::vector<SynchroEntry> entries;

  // The line grows with blanks to reach the column, and the value overwrites what is there: Put on
  // an empty line at 7 with "Team" gives six blanks, then "Team".
  static void Put(std::string& line, int column, const std::string& value) {
    std::size_t at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + value.size()) line.resize(at + value.size(), ' ');
    line.replace(at, value.size(), value);
  }
  // Pads with blanks or cuts: Pad("5", 2) is "5 " and Pad("World", 3) is "Wor".
  static std::string Pad(const std::string& s, std::size_t w) { return (s + std::string(w, ' ')).substr(0, w); }

  std::vector<std::string> Lines() const {
    std::vector<std::string> h;
    // The elements text follows the time directly, tabs and all.
    h.push_back("12:00:01" + elements);
    std::string l;
    Put(l, 7, Pad(kind, 4));
    h.push_back(l);
    l.clear();
    Put(l, 8, Pad(std::to_string(judges), 2));
    h.push_back(l);
    if (detailed) {
      l.clear();
      Put(l, 1, "PANEL:");
      Put(l, 8, Pad(std::to_string(panels), 2));
      h.push_back(l);
      l.clear();
      Put(l, 7, Pad(style, 10));
      h.push_back(l);
    }
    l.clear();
    Put(l, 8, competition);
    h.push_back(l);
    l.clear();
    Put(l, 8, Pad(title, 32));
    h.push_back(l);
    l.clear();
    Put(l, 8, components);
    h.push_back(l);
    l.clear();
    Put(l, 15, final ? "True" : "False");
    h.push_back(l);
    l.clear();
    Put(l, 9, combined ? "True" : "False");
    h.push_back(l);
    l.clear();
    Put(l, 12, previous + " ");  // the last character is not part of the field
    h.push_back(l);
    for (const std::string& c : previousComponents) {
      l.clear();
      Put(l, 7, Pad(c, 7));
      h.push_back(l);
    }
    l.clear();
    // From column 7: routine 7–14, carried 15–22, combined total 23–30, then the three ranks at
    // 31, 34 and 37.
    Put(l, 7, Pad(routine, 8) + Pad(carried, 8) + Pad(combinedTotal, 8) + Pad(routineRank, 3) + Pad(carriedRank, 3) +
                  Pad(combinedRank, 3));
    h.push_back(l);
    l.clear();
    Put(l, 8, current + " ");
    h.push_back(l);
    h.push_back("Rk Name");
    for (const SynchroEntry& e : entries) h.push_back(DataLine(e));
    return h;
  }

  std::string DataLine(const SynchroEntry& e) const {
    // For example, detailed with 3 panels gives 125, so the scores start at 255 and the list at
    // 303; otherwise they start at 130 and 178.
    const int c0 = panels == 2 || !detailed ? 0 : 125;
    std::string l;
    Put(l, 1, Pad(e.rank, 3));
    Put(l, 4, Pad(e.name, 44));
    Put(l, 77, Pad(e.start, 3));
    std::string marks = Pad(e.marks, 175);
    if (c0 != 0) Put(l, 80, marks);
    else Put(l, 80, Pad(e.marks, 50));
    Put(l, 130 + c0, e.panel1 + e.panel2 + e.panel3 + e.routine + e.second + e.champ);
    Put(l, 178 + c0, "##" + e.list);
    if (c0 == 0) l += marks + "|";  // the mark sequence, then one last character
    return l;
  }
};
