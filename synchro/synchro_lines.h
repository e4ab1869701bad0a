#pragma once
// The synchro standings lines as the meet manager writes them, put in the
// order the screens show them.
#include <string>
#include <vector>

// Teams still to compete come in start order, so the screens list them in the
// order they will swim; the teams before them keep their places.
void ReorderSynchroLines(std::vector<std::string>& lines);
