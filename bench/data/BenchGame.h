// The data files of a large made-up game for the loading benchmarks: a database of about
// 2.5 MB shaped like a finished game's (named switches and variables, skills and items
// with descriptions, states, elements, terrains and classes, a full vocabulary, troops
// with battle pages, animations of many frames and cells, common events of long command
// lists with messages, choices, branches, comments, variable operations and move routes)
// and a 100 x 100 map of about 200 KB with 160 events (mostly short pages, a few cut
// scenes of long ones).
#pragma once
#include <cstdint>
#include <vector>

namespace qav::bench {

std::vector<uint8_t> RealisticDataBase();
std::vector<uint8_t> RealisticMap();

}  // namespace qav::bench
