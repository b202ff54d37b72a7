// Fuzz target: the main interpreter running a command list made from the input, on a
// small game (three actors, items, a skill, a 20 x 15 map with three events, two common
// events) for up to 600 frames or 50,000 commands (a list that loops runs 10,000 a
// frame). A list may end in a game error (a missing record, a bad value) or ask for a
// reset; it must never crash, trip an internal check or keep the interpreter busy inside
// one frame.
//
// The input is read as lines: a code byte (mostly an index into the command table, now
// and then a raw code), an indent, a parameter count with two-byte parameters (small
// values more often), a short text. The list always ends with the end line.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/Errors.h"
#include "player/engine/NimbraDraw.h"
#include "player/events/ScriptCommands.h"
#include "tests/fuzz/FuzzGame.h"

namespace {

using namespace qav;

constexpr int kFrames = 600;
constexpr size_t kMaxLines = 96;
constexpr uint64_t kMaxCommands = 50000;

class Bytes {
public:
  explicit Bytes(std::span<const uint8_t> data) : data_(data) {}
  bool Empty() const { return at_ >= data_.size(); }
  uint8_t Byte() { return at_ < data_.size() ? data_[at_++] : 0; }
  int32_t Param() {
    const uint8_t kind = Byte();
    if (kind < 160) return kind % 12;  // switch and variable ids, indexes, flags
    const int16_t wide = static_cast<int16_t>(Byte() | (Byte() << 8));
    return kind < 250 ? wide : static_cast<int32_t>(wide) * 65536 + Byte();
  }

private:
  std::span<const uint8_t> data_;
  size_t at_ = 0;
};

TLcfEventScriptList ListFrom(std::span<const uint8_t> data) {
  const std::span<const TScriptCommand> commands = ScriptCommands();
  Bytes in(data);
  TLcfEventScriptList list;
  while (!in.Empty() && list.lines.size() < kMaxLines) {
    TLcfEventScriptLine line;
    const uint8_t pick = in.Byte();
    if (pick == 255)
      line.code = static_cast<int32_t>(in.Byte() | (in.Byte() << 8)) * 2;
    else
      line.code = commands[pick % commands.size()].code;
    line.indent = in.Byte() % 4;
    const uint8_t shape = in.Byte();
    const size_t count = shape % 12;
    for (size_t i = 0; i < count; ++i) line.params.push_back(in.Param());
    for (size_t i = 0, n = (shape >> 4) % 6; i < n; ++i) line.text += static_cast<char>(in.Byte());
    list.lines.push_back(std::move(line));
  }
  list.lines.push_back({});
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qav;
  static fuzz::Game game("interpreter");
  try {
    game.Start();
  } catch (const Error&) {
    std::abort();  // the small game itself must start
  }
  const TLcfEventScriptList list = ListFrom(std::span<const uint8_t>(data, size));
  try {
    game.state.scripter.StartList(0, list);
    const uint64_t budget = game.state.scripter.executedCount + kMaxCommands;
    for (int frame = 0; frame < kFrames && game.state.scripter.IsRunning() &&
                        game.state.scripter.executedCount < budget;
         ++frame) {
      game.state.scripter.RunFrame();
      game.state.events.Purge();
    }
  } catch (const AssertionError&) {
    std::abort();
  } catch (const Error&) {
    // A game error: the player would show it and end.
  } catch (const ENimbraDrawReset&) {
    // Back to the title.
  }
  // The interpreter lets go of the list before it goes.
  game.state.scripter.Reset();
  game.state.events.Purge();
  return 0;
}
