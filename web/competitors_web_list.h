#pragma once
// The meet's competitor list for the results site: "competitor.xml" for the
// Flash site (trampoline) or the page "competitors.html".
#include <string>
#include <string_view>

#include "core/controls.h"
#include "core/sport_mode.h"
#include "data/competitors.h"

// Replaces the Windows-1252 characters the site cannot show: "&" by
// " and ", "'" by "`", accented letters by plain ones, symbols by a blank.
std::string FoldWebText(std::string_view text);

struct CompetitorsWebInputs {
  CompetitorsWebInputs(const StringGrid& list, const KnownCompetitorList& knownNames, SportMode sport)
      : DiverList(list), known(knownNames), mode(sport) {}
  const StringGrid& DiverList;
  const KnownCompetitorList& known;
  SportMode mode;
  int order = OrderName;    // the list's sort order: 0 name, 1 country, 2 club
  bool nationMode = false;  // "Show Nation not Club"
  std::string biographyHost;  // where the biographies are; empty: no links
  std::string styleHost, fontHost;  // the synchro page's style sheet and web font
};

// UTF-8 XML, lines ending in CR LF; the "none found" row is no competitor.
std::string BuildCompetitorXml(const CompetitorsWebInputs& in);
// Windows-1252 HTML, lines ending in CR LF; `stamp` is the page's time stamp.
std::string BuildCompetitorsHtml(const CompetitorsWebInputs& in, const std::string& stamp);
