#pragma once
// Reading a diving standings file, and what the parse sends and writes from it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/markup_text.h"
#include "diving/diving_state.h"

DivingState ParseDivingStandings(const std::vector<std::string>& lines);

// The "Var_" lines for the scoreboard controller, "DONE" last.
std::vector<std::string> DivingVarCommands(const DivingState& s);
// "Var_PlacementCount=" and one "Placement<i>=" line per competitor line, in file order.
std::vector<std::string> DivingPlacementCommands(const DivingState& s);

// "Women`s 3 Metre Synchro"
std::string EventTitleDisplay(const DivingState& s);
// "WOMEN`S 3 METRE - FINAL", the first line of the text board
std::string EventTitleBoard(const DivingState& s);

// A pair name "A / B" split at its first "/": the part up to two characters
// before it and at most 25 characters from two after it, both trimmed.
// Nothing when the name has no "/".
std::optional<std::pair<std::string, std::string>> SplitPairName(std::string_view name);
// The list entry ("LAST,FIRST") whose short form starts with a pair part; when
// several do, the last one. Nothing for an empty part or no match.
const std::string* LastListMatch(std::string_view part, const std::vector<std::string>& listNames);

// "J. SMITH" for the competitor-list entry "SMITH,JOHN".
std::string ShortListName(std::string_view listName);
// A pair "J. SMI / A. JONES" with each part completed from the competitor list.
std::string PairNormalisedName(std::string_view name, const std::vector<std::string>& listNames);

// The lines of QVN-Diving.xml (element values escaped for XML readers).
std::vector<std::string> DivingXmlLines(const DivingState& s, const std::vector<std::string>& listNames,
                                        const std::string& timeStamp);
// Replaces the file whole; false when it could not be written.
bool WriteDivingXml(const std::filesystem::path& file, const std::vector<std::string>& lines);

