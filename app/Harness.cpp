// The test harness: scripted input, frame counting, screenshots and a frame limit.
#include "app/Harness.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "player/audio/Sonvale.h"
#include "player/core/PlayLog.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "player/input/MultiInput.h"
#include "platform/Errors.h"
#include "player/engine/NimbraDraw.h"
#include "platform/common/Files.h"

namespace qav {

namespace {

using platform::Event;
using platform::EventType;
namespace vk = platform::vk;

// The event pair (down, up) for a button or key name; nullopt when unknown.
std::optional<std::pair<Event, Event>> EventsFor(const std::string& name) {
  auto key = [](int code) { return std::make_pair(Event{EventType::KeyDown, code}, Event{EventType::KeyUp, code}); };
  if (name == "Alt") return key(vk::kAlt);
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    // The number must use up the whole rest of the name, so "F5x" is no function key and falls
    // through to the button names. "F5" gives n = 5 and the code kF1 + 4.
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 12) return key(vk::kF1 + n - 1);
  }
  auto button = InputButtonFromName(name);
  if (!button) return std::nullopt;
  if (*button == TInputButton::MouseLeft || *button == TInputButton::MouseRight) {
    int code = *button == TInputButton::MouseLeft ? 0 : 1;
    return std::make_pair(Event{EventType::MouseDown, code}, Event{EventType::MouseUp, code});
  }
  if (*button == TInputButton::Shift) return key(vk::kShift);
  if (*button == TInputButton::Ctrl) return key(vk::kCtrl);
  // The button's first default key that presses nothing else (Digit2: "2", not pad 2).
  TMultiInput table(nullptr);
  // Counts a key over the whole table, so one listed under two buttons, or twice under one, is
  // passed over. A 0 entry stands for no key.
  for (int k : table.KeyTable[static_cast<size_t>(*button)]) {
    int uses = 0;
    for (const auto& row : table.KeyTable) uses += static_cast<int>(std::count(row.begin(), row.end(), k));
    if (k != 0 && uses == 1) return key(k);
  }
  // With every key shared, the first one is used, although it presses other buttons too.
  return key(table.KeyTable[static_cast<size_t>(*button)][0]);
}

}  // namespace

std::vector<TScriptedInput> ParseInputScript(std::string_view text) {
  std::vector<TScriptedInput> out;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Cutting the comment first leaves a comment-only line without words, so the next test skips
    // it. The line still counts, which keeps the numbers in error messages true.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string frameText, name, action, extra;
    if (!(words >> frameText)) continue;
    auto fail = [&](const std::string& why) {
      throw Error("input script line " + std::to_string(number) + ": " + why);
    };
    if (!(words >> name >> action) || (words >> extra)) fail("expected FRAME BUTTON down|up|tap");
    uint64_t frame = 0;
    auto [end, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
    if (ec != std::errc() || end != frameText.data() + frameText.size() || frame < 1) fail("bad frame \"" + frameText + "\"");
    auto events = EventsFor(name);
    if (!events) fail("unknown button or key \"" + name + "\"");
    if (action == "down") {
      out.push_back({frame, events->first});
    } else if (action == "up") {
      out.push_back({frame, events->second});
    } else if (action == "tap") {
      // "5 Ctrl tap" puts a down at frame 5 and an up at frame 6. The list keeps the script's
      // order and is not sorted: a later line for frame 5 lands behind that up.
      out.push_back({frame, events->first});
      out.push_back({frame + 1, events->second});
    } else {
      fail("bad action \"" + action + "\" (down, up or tap)");
    }
  }
  return out;
}

void WriteBoardPng(const TNimbraBoard& board, const std::string& path) {
  const NimbraBitmap bitmap = BoardToBitmap(board);
  std::vector<uint8_t> png = TNimbraPng::Save(bitmap);
  std::string why;
  if (!platform::WriteFileAtomic(path, png, &why)) throw Error("Cannot write the screenshot " + path + ": " + why);
}

TFrameHarness::TFrameHarness(TNimbraDraw& draw, platform::Events& events, std::optional<uint64_t> frameLimit,
                             std::vector<std::pair<uint64_t, std::string>> screenshots)
    : draw_(draw), events_(events), frameLimit_(frameLimit), screenshots_(std::move(screenshots)) {
  // Both callbacks hold this object's address, so it must stay in place for as long as draw_ can
  // call them.
  draw_.OnFrameEnd = [this] { FrameEnded(); };
  // The picture is copied when presented, so later drawing on the board cannot reach a screenshot.
  draw_.OnPresent = [this](const TNimbraBoard& board) { lastPresented_.CopyBoard(0, 0, board, board.BoundsRect()); };
}

void TFrameHarness::Start() {
  // Frame 0 doubles as the mark for "not started"; FrameEnded tests it too.
  if (frame_ != 0) return;
  frame_ = 1;
  SetPlayLogFrame(1);
  if (frameLimit_ && *frameLimit_ == 0) {
    draw_.Terminate();
    draw_.PumpMessages();  // raises the abort
  }
  // The frame's events must be pending before the messages are pumped, or this pump would miss
  // them.
  events_.BeginFrame(frame_);
  draw_.PumpMessages();
}

void TFrameHarness::FrameEnded() {
  SonvaleFrameTick();
  if (frame_ == 0) return;  // before the first pass (the first reset's black frames)
  // Screenshots come before the limit test, so with a limit of 10 the one for frame 10 is still
  // written.
  for (const auto& [n, path] : screenshots_)
    if (n == frame_) WriteBoardPng(lastPresented_, path);
  if (frameLimit_ && frame_ >= *frameLimit_) {
    draw_.Terminate();
    return;
  }
  // The limit returns above, so the number stays at the last frame and no events of a further one
  // begin.
  ++frame_;
  SetPlayLogFrame(static_cast<int64_t>(frame_));
  events_.BeginFrame(frame_);
  draw_.PumpMessages();
}

}  // namespace qav
