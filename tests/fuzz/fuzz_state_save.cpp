// Fuzz target: save files. The header-only read and the full load into the game state of
// a small game. A bad file ends in an error that leaves the game as it was; a file that
// loads saves again into a file that loads.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/Errors.h"
#include "player/data/SaveHeader.h"
#include "player/state/SaveSections.h"
#include "tests/fuzz/FuzzGame.h"

namespace {

// Every section but the header (whose time of saving is the time of the save).
std::vector<std::vector<uint8_t>> StateOf(std::span<const uint8_t> image) {
  std::vector<std::vector<uint8_t>> sections;
  for (const qav::TSaveFileSection& s : qav::SplitSaveFile(image))
    if (s.code != qav::kSaveHeaderSection) sections.emplace_back(s.data.begin(), s.data.end());
  return sections;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qav;
  static fuzz::Game game("save");
  const std::span<const uint8_t> file(data, size);
  try {
    (void)ReadSaveHeader(file);
  } catch (const AssertionError&) {
    std::abort();
  } catch (const Error&) {
  }

  try {
    game.Start();
  } catch (const Error&) {
    std::abort();  // the small game itself must start
  }
  const std::vector<uint8_t> before = BuildSaveImage();
  try {
    LoadSaveImage(file);
  } catch (const AssertionError&) {
    std::abort();
  } catch (const Error&) {
    // Refused: the game is the one before the load.
    if (StateOf(BuildSaveImage()) != StateOf(before)) std::abort();
    return 0;
  }
  // Loaded: what it saves loads again. (Not always to the same bytes: a file without a
  // party section, say, loads over the map file entered before, which the next load's
  // own party section replaces.)
  const std::vector<uint8_t> saved = BuildSaveImage();
  try {
    LoadSaveImage(saved);
  } catch (const Error&) {
    std::abort();
  }
  return 0;
}
