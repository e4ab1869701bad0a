#pragma once
// Builds diving standings files field by field, at the columns the meet
// manager writes them.
#include <string>
#include <vector>

struct StandingsBuilder {
  // Starts with twenty empty lines so every fixed index up to 19 exists before any field is
  // written.
  std::vector<std::string> lines = std::vector<std::string>(20, std::string());

  // Pads the line with spaces up to the field's end, then writes the value cut or space-padded to
  // exactly `width`. For example, Put("", 9, 10, "Final") gives a line of 18 characters with
  // "Final" plus five spaces at indices 8 to 17.
  static void Put(std::string& line, int column, int width, const std::string& value) {
    if (line.size() < static_cast<std::size_t>(column - 1 + width)) line.resize(static_cast<std::size_t>(column - 1 + width), ' ');
    std::string v = value.substr(0, static_cast<std::size_t>(width));
    v.resize(static_cast<std::size_t>(width), ' ');
    line.replace(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width), v);
  }
  StandingsBuilder& Header(const std::string& phase, const std::string& rounds, const std::string& sex,
                           const std::string& board, const std::string& round, const std::string& position) {
    Put(lines[0], 1, 8, "22:41:07");
    Put(lines[0], 9, 10, phase);
    Put(lines[0], 20, 2, rounds);
    Put(lines[1], 29, 10, sex);
    Put(lines[1], 39, 10, "Senior");
    Put(lines[1], 49, 10, board);
    Put(lines[1], 59, 2, round);
    Put(lines[1], 61, 2, position);
    return *this;
  }
  StandingsBuilder& Diver(int line, const std::string& name, const std::string& club, const std::string& prev,
                          const std::string& cur, const std::string& start) {
    std::string& l = lines[static_cast<std::size_t>(line)];
    // Clearing first means nothing from an earlier call at this index survives past the new
    // fields.
    l.clear();
    Put(l, 1, 25, name);
    Put(l, 26, 20, club);
    Put(l, 46, 2, prev);
    Put(l, 48, 2, cur);
    Put(l, 50, 2, start);
    return *this;
  }
  StandingsBuilder& Dive(int line, const std::string& code, const std::string& dd, const std::string& desc,
                         const std::string& second = "", const std::string& height = "") {
    std::string& l = lines[static_cast<std::size_t>(line)];
    l.clear();
    Put(l, 1, 5, code);
    Put(l, 6, 3, dd);
    Put(l, 9, 30, desc);
    Put(l, 39, 5, second);
    // The height field at column 74 is only written when given, so a dive without one stays
    // shorter.
    if (!height.empty()) Put(l, 74, 5, height);
    return *this;
  }
  StandingsBuilder& Needed(int place, const std::string& points, const std::string& average) {
    std::string& l = lines[static_cast<std::size_t>(3 + place)];
    l.clear();
    Put(l, 1, 6, points);
    Put(l, 7, 5, average);
    return *this;
  }
  StandingsBuilder& Marks(const std::vector<std::string>& marks, const std::string& score) {
    std::string& l = lines[19];
    l.clear();
    // Mark i sits at column 5i+1, width 5, so seven marks fill columns 1 to 35.
    for (std::size_t i = 0; i < marks.size(); ++i) Put(l, static_cast<int>(5 * i + 1), 5, marks[i]);
    // The score is right-aligned in seven characters; a longer score gets no padding and Put cuts
    // it to seven.
    Put(l, 55, 7, std::string(score.size() < 7 ? 7 - score.size() : 0, ' ') + score);
    return *this;
  }
  StandingsBuilder& Competitor(const std::string& marker, const std::string& name, const std::string& club,
                               const std::string& total, const std::string& prev, const std::string& cur,
                               const std::string& start) {
    std::string l;
    Put(l, 1, 1, marker);
    Put(l, 2, 25, name);
    Put(l, 27, 20, club);
    Put(l, 47, 7, total);
    Put(l, 54, 2, prev);
    Put(l, 56, 2, cur);
    Put(l, 58, 2, start);
    lines.push_back(l);
    return *this;
  }
};

// A women's 3 metre final after a few dives.
inline StandingsBuilder SampleFinal() {
  StandingsBuilder b;
  b.Header("Final", "5", "Womens", "3 Metre", " 3", " 2")
      .Diver(2, "Emilie LAROCHE", "CANADA", " 3", " 2", " 7")
      .Dive(3, "405B", "3.0", "Inward 2 1/2 Somersault Pike", "", "3m")
      .Diver(17, "Maria GARCIA", "SPAIN", " 1", " 1", " 3")
      .Dive(18, "5152B", "3.2", "Forward 2 1/2 Som 1 Twist")
      .Marks({"7.5", "7.0", "7.5", "8.0", "7.0", "10.0", "0.0"}, "  72.00")
      .Competitor(" ", "Maria GARCIA", "SPAIN", " 250.00", " 1", " 1", " 3")
      .Competitor("*", "Emilie LAROCHE", "CANADA", " 238.70", " 3", " 2", " 7")
      .Competitor(" ", "Anna SCHMIDT", "GERMANY", " 238.70", " 2", " 2", " 1")
      .Competitor(" ", "Lee WEI", "CHINA", " 201.15", " 4", " 4", "12");
  // Needed points run "61.5" for place 1 to "73.5" for place 13.
  for (int place = 1; place <= 13; ++place) b.Needed(place, std::to_string(60 + place) + ".5", "7.5");
  return b;
}
