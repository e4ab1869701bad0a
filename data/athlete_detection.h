#pragma once
// New-athlete detection: the athletes of an event file whose names the
// competitor list does not know yet are added, after asking the operator.
// Called with each event file of a start list before it is published.
#include <filesystem>
#include <functional>
#include <string>

#include "core/operator_ui.h"
#include "data/competitors_form.h"

// A line for the upload log ("hh:mm:ss added diver JOHN SMITH").
using DetectionLog = std::function<void(const std::string&)>;

// A diving event file (".evt"). Athlete lines start at line K + 11 (K in
// columns 86-88 of the first line) and follow every R + 1 lines (R in
// columns 76-77); the last line is never one. Returns how many rows were
// added: none when the file is missing, nothing is new or the operator
// answers No. Added rows replace the "none found" row, are sorted in, and
// "Restart and upload competitor list" is shown (logged when no one sees it).
int DetectNewDivers(const std::filesystem::path& eventFile, TCompetitors& competitors, OperatorUi& ui,
                    const DetectionLog& log);

// A trampoline event file (".evb" or ".evt"): athlete lines follow the
// "[Athlete Data]" line every Rounds + 1 lines. Added rows carry SYN "X"
// and the sex in column 46.
int DetectNewTrampolineAthletes(const std::filesystem::path& eventFile, TCompetitors& competitors, OperatorUi& ui,
                                const DetectionLog& log);
