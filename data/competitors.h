#pragma once
// The two competitor lists: the reference list read from "Diver.txt" and the
// meet's competitor list, with the alias rules and lookups the parsers and
// web builders use. Texts are Windows-1252 bytes.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/controls.h"
#include "core/text_ops.h"

// Columns of the competitor list (`DiverList`).
enum CompetitorColumn {
  ColName = 0,
  ColCountry = 1,
  ColClub = 2,
  ColAlias = 3,
  ColTRS = 4,
  ColDMT = 5,
  ColTUM = 6,
  ColSYN = 7,
  ColSex = 8,
  CompetitorColumns = 9,
};
// The reference list (`FullDiverList`) has name, country, club and alias.
constexpr int ReferenceColumns = 4;
// An empty list shows this one row.
inline constexpr std::string_view NoneFound = "none found";
// Aliases and the names the standings carry are at most this long.
constexpr std::size_t AliasWidth = 25;

// Sort orders of the "Order" group, saved as "DiveOrder".
enum CompetitorOrder { OrderName = 0, OrderCountry = 1, OrderClub = 2 };

// "SMITH,JOHN" -> "JOHN SMITH", cut to 25 characters.
std::string MakeAlias(std::string_view listName);
// "JOHN SMITH" -> "SMITH,JOHN", cut to 25; a pair ("A/B") stays as it is.
std::string AliasToListName(std::string_view alias);

// Headers, widths and the placeholder row of each list.
void InitReferenceList(StringGrid& FullDiverList);
void InitCompetitorList(StringGrid& DiverList);
// Columns 4 to 8 are shown only in trampoline mode.
void ShowTrampolineColumns(StringGrid& DiverList, bool trampoline);
// The list holds nothing but the "none found" row.
bool HoldsOnlyPlaceholder(const StringGrid& list);
void SetPlaceholder(StringGrid& list);

// Reads "Diver.txt" (fixed columns) into the reference list, replacing what
// it held. A missing or unreadable file leaves the placeholder and gives
// false.
bool LoadDiverFile(StringGrid& FullDiverList, const std::filesystem::path& file);

// The first row whose trimmed alias equals the trimmed name; 0 when none.
// Trampoline standings may carry a scratched athlete as "SCR " + name.
// The names of the list's rows ("LAST,FIRST"), without the "none found" row.
std::vector<std::string> CompetitorNameList(const StringGrid& DiverList);

int FindCompetitorRow(const StringGrid& DiverList, std::string_view name, SportMode mode);

// First data row whose name is exactly `name`; 0 when none.
int FindNameRow(const StringGrid& list, std::string_view name);

// Ascending by the order's key; pairs ("/" in the name) after the singles.
void SortCompetitors(StringGrid& DiverList, int order);

// Names of the competitor list that also stand in the reference list.
struct KnownCompetitorList {
  std::vector<std::string> names;  // in competitor-list order
  int count() const { return static_cast<int>(names.size()); }
  bool contains(std::string_view name) const { return lookup_.count(std::string(name)) != 0; }
  void clear() {
    names.clear();
    lookup_.clear();
  }
  void add(std::string name) {
    lookup_.insert(name);
    names.push_back(std::move(name));
  }

 private:
  std::unordered_set<std::string> lookup_;
};

void RebuildKnownCompetitors(KnownCompetitorList& KnownCompetitors, const StringGrid& DiverList,
                             const StringGrid& FullDiverList);
