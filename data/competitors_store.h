#pragma once
// The competitor list in "Resolution.ini", section "Competitors": "Count",
// "DiveOrder", then eight keys per row ("Competitor1Name" ...). The alias is
// not stored; loading rebuilds it from the name.
#include <filesystem>
#include <string>

#include "data/competitors_form.h"
#include "platform/ini_file.h"

// Replaces the competitor list and the order with what the file holds. Only
// rows that are there are loaded, whatever "Count" claims.
void LoadCompetitors(TCompetitors& form, const IniFile& ini);

// The section's lines, for the writer that rewrites the whole file.
void AppendCompetitors(const TCompetitors& form, IniWriter& writer);

// Replaces the section in the file, keeping every other line; the file is
// rewritten whole in one step.
bool SaveCompetitors(const TCompetitors& form, const std::filesystem::path& iniPath, std::string* error = nullptr);
