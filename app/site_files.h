#pragma once
// The files the live pages link to (the keep-alive blank.gif, the results
// page's countdown, the schedule's button and tree): drawn for this project
// (packaging/site/draw_site_files.py), shipped in the demo folder.
#include <filesystem>
#include <string>
#include <vector>

const std::vector<std::string>& SiteFileNames();
// Copies each site file that `to` lacks from `from`; files already there are
// the operator's. False with *error when one cannot be copied.
bool CopyMissingSiteFiles(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error);
