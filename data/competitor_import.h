#pragma once
// The meet manager's competitor export (".hxg", Output "Competitors") read
// into the competitor list, and the cleaning of the names it carries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sport_mode.h"
#include "data/competitors_form.h"
#include "data/hxg_file.h"

// Trims, drops a bracketed part ("SMITH, JOHN (USA)") and the blank after
// the first comma: "SMITH,JOHN". Any other character after the comma stays.
std::string CleanImportName(std::string_view text);

// The list rows an export gives in `mode` (CompetitorColumns cells each,
// alias built), in the export's order; diving and synchro take a name and
// country only once; a row without a name is left out. Nothing when the
// export is refused: not "Competitors", fewer than 4 rows or a single column.
std::optional<std::vector<std::vector<std::string>>> ReadCompetitorExport(const HxgFile& file, SportMode mode);

// Replaces the competitor list with `rows` (the placeholder when none),
// sorts it in the chosen order and rebuilds the known names.
void ReplaceCompetitorList(TCompetitors& form, std::vector<std::vector<std::string>> rows);
