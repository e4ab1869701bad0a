#pragma once
// What a synchro refresh reads from the standings lines besides the grids:
// the event, the previous and the current team. Kept between refreshes and
// replaced field by field, so a refresh that stops early keeps the rest.
#include <array>
#include <string>

struct RequiredElement {
  std::string key;
  std::string description;  // upper-cased, still ending in the TAB that followed it
};

// A team in its plain form (the labels and the TV file) and the form the
// data lines are matched with (cut to 40 characters).
struct SynchroTeam {
  std::string name, list;
  std::string matchName, matchList;
};

enum class KindGroup { Solo, Duet, TeamLike, Other };

struct SynchroEvent {
  std::array<RequiredElement, 5> elements;
  std::string kindWord;
  int kind = 0;  // Solo 0, Duet 1, Team 2, Comb 3, Trio 4, Flex 5 ... High 10
  int judgesPerPanel = 0;
  int panelCount = 2;
  std::string scoringStyle = "OMEGA";
  bool canadian = false;
  int offset = 0;  // data-line columns move 125 to the right in the panel layout
  std::string title;
  bool prelim = true;
  std::string combinedHeading;
  std::array<std::string, 3> componentNames, componentAbbreviations;
  int componentCount = 2;
  bool final = false;
  bool combinedHeadingFlag = false;

  SynchroTeam previous, current;
  std::array<std::string, 3> previousComponents{"0.0", "0.0", "0.0"};
  std::string routineScore, carriedScore, combinedTotal;
  std::string routineRank, carriedRank, combinedRank;
  double penalty = 0;
  std::string previousStart = "0", previousBodyRank, previousBodyScore, previousMarks;
  std::string currentStart = "0";
  // The four title lines of the settings file, read by the panel reset.
  std::array<std::string, 4> titleLines;

  KindGroup Group() const {
    switch (kind) {
      case 0: return KindGroup::Solo;
      case 1: return KindGroup::Duet;
      case 2:
      case 3:
      case 4:
      case 10: return KindGroup::TeamLike;
      default: return KindGroup::Other;
    }
  }
  // Rows per entry in the spectator grid: one per scoring panel shown.
  int RowsPerEntry() const { return componentAbbreviations[2].find_first_not_of(' ') != std::string::npos ? 3 : 2; }
};
