#pragma once
// The event file the meet manager writes beside each standings file: the
// head, the judges and one block per performer with a line per round. Two
// layouts, trampoline (key=value head) and diving (fixed columns).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// A line of the file that cannot be read; the caller logs it and writes nothing.
class EventFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EventJudge {
  std::string name, nation;
};

struct EventRound {
  std::string routine;  // diving: the dive number; trampoline: columns 1-5 of the round line
  std::string height;   // diving only
  std::string dd, penalty, bonus, airtime, score;
  std::vector<std::string> marks;  // one per judge, trimmed
  bool performed = false;
};

struct EventPerformer {
  std::string name;  // trimmed
  std::string nation;  // diving only
  std::string total, rank;  // as in the file (untrimmed)
  std::vector<EventRound> rounds;
};

struct EventFile {
  bool diving = false;
  int rounds = 1;
  int judgeCount = 5;
  int performerCount = 1;
  std::string title;
  std::vector<EventJudge> judges;  // index k-1 for judge k; names may be empty
  std::vector<EventPerformer> performers;
};

// Both throw EventFileError naming the line that cannot be read.
EventFile ReadTrampolineEventFile(const std::vector<std::string>& lines);
EventFile ReadDivingEventFile(const std::vector<std::string>& lines);

// A score that reads as zero (or reads as nothing) means the round is still to come.
bool ScorePerformed(const std::string& score);

// The event file a trampoline standings file names in its first line from
// column 11: the ".evb" file when there is one, else the ".evt" file.
std::filesystem::path TrampolineEventFilePath(const std::filesystem::path& displayFolder,
                                              const std::string& firstStandingsLine);
// The live folder code of that file name: lower case, "+" as "_", no extension.
std::string TrampolineLiveCode(const std::string& firstStandingsLine);

// Which of temp0001.evt / temp0002.evt is newer: 0 when not both exist; the
// second wins a tie.
int NewerTempFile(const std::filesystem::path& displayFolder);
