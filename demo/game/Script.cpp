// Event command lines for the demo game; branch ends use the branching code's next free number.
#include "demo/game/Script.h"

#include <sstream>
#include <stdexcept>

#include "demo/game/Text.h"

namespace qav::demo {
namespace {

// Lines that close a branching construct at its own indent (the interpreter skips them).
constexpr int32_t kChoiceEnd = 20141, kIfEnd = 22011, kBattleEnd = 20713, kInnEnd = 20732;

}  // namespace

// Appends one command at the current indent. T runs before the line is stored, so a character
// outside the code page throws and leaves the list as it was. The branching methods rely on this
// reading indent_, so they set it before they call here.
Script& Script::Line(int32_t code, std::vector<int32_t> params, const std::string& utf8) {
  TLcfEventScriptLine line;
  line.code = code;
  line.indent = indent_;
  line.text = T(utf8);
  line.params = std::move(params);
  list_.lines.push_back(std::move(line));
  return *this;
}

// Splits the text at each '\n': "a\nb\nc" becomes one 10110 line and two 20110 lines. An empty
// text adds no command at all, and a trailing '\n' adds no blank row. Rows are not counted here,
// so the limit of four is the caller's to keep.
Script& Script::Message(const std::string& utf8) {
  std::istringstream in(utf8);
  std::string row;
  bool first = true;
  while (std::getline(in, row)) {
    Line(first ? 10110 : 20110, {}, row);
    first = false;
  }
  return *this;
}

Script& Script::Face(const std::string& file, int index, bool right) { return Line(10130, {index, right ? 1 : 0, 0}, file); }
Script& Script::NoFace() { return Line(10130, {0, 0, 0}, ""); }

Script& Script::MessageOptions(bool transparent, int position, bool avoidParty, bool eventsContinue) {
  return Line(10120, {transparent, position, avoidParty, eventsContinue});
}

// Writes one command with the options joined by "/", so {"Sure!", "Not now"} is stored as
// "Sure!/Not now". The indent is remembered but not raised yet, because a Case line has to follow
// at the same level as the command.
Script& Script::Choices(std::initializer_list<std::string> options, int cancel) {
  std::string joined;
  for (const std::string& o : options) joined += (joined.empty() ? "" : "/") + o;
  Line(10140, {cancel}, joined);
  open_.push_back(indent_);
  // The options are remembered as the text of the branch lines; Case writes them.
  choiceTexts_ = std::vector<std::string>(options);
  return *this;
}

// Starts a branch: the 20140 line goes at the indent of Choices and the body one deeper. Going
// back to open_.back() also ends the body of the previous Case, so no closing call is needed
// between two cases. With two options, Case(1) repeats the second text, and Case(2) gets none.
Script& Script::Case(int index) {
  if (open_.empty()) throw std::logic_error("Case without Choices");
  indent_ = open_.back();
  Line(20140, {index}, index < static_cast<int>(choiceTexts_.size()) ? choiceTexts_[static_cast<size_t>(index)] : "");
  indent_ = open_.back() + 1;
  return *this;
}

// Needs an open construct, as back() and pop_back() on an empty vector are undefined. open_ holds
// only indents and not the kind of construct, so the caller must pair each opening call with its
// own End method.
Script& Script::EndChoices() {
  indent_ = open_.back();
  open_.pop_back();
  return Line(kChoiceEnd);
}

// Unlike Choices, the body starts directly after this line, so the indent is raised at once. The
// old indent is pushed first, for Else and EndIf to return to.
Script& Script::If(std::vector<int32_t> params, const std::string& utf8) {
  Line(12010, std::move(params), utf8);
  open_.push_back(indent_);
  ++indent_;
  return *this;
}

// Returns to the level of the If without popping it, since EndIf still needs the entry.
Script& Script::Else() {
  indent_ = open_.back();
  Line(22010);
  ++indent_;
  return *this;
}

Script& Script::EndIf() {
  indent_ = open_.back();
  open_.pop_back();
  return Line(kIfEnd);
}

// The state is stored inverted, 0 for on and 1 for off: Switch(5, true) gives {0, 5, 5, 0}.
// IfSwitch in the header uses the same inversion.
Script& Script::Switch(int id, bool on) { return Line(10210, {0, id, id, on ? 0 : 1}); }
Script& Script::Variable(int id, int operation, int value) { return Line(10220, {0, id, id, operation, 0, value}); }
// The operation is fixed at 0 (set), so the drawn number replaces the old value. The 3 stands
// where Variable writes 0, and two bounds follow instead of one value.
Script& Script::VariableRandom(int id, int low, int high) { return Line(10220, {0, id, id, 0, 3, low, high}); }
// The sign moves into the first parameter and the amount is stored positive: Gold(-1) gives {1, 0,
// 1} and Gold(50) gives {0, 0, 50}.
Script& Script::Gold(int amount) { return Line(10310, {amount < 0 ? 1 : 0, 0, amount < 0 ? -amount : amount}); }
// Splits the sign as Gold does: Item(7, -2) gives {1, 0, 7, 0, 2}.
Script& Script::Item(int id, int count) { return Line(10320, {count < 0 ? 1 : 0, 0, id, 0, count < 0 ? -count : count}); }
Script& Script::Teleport(int map, int x, int y, int direction) { return Line(10810, {map, x, y, direction}); }
Script& Script::Sound(const std::string& name, int volume, int tempo) { return Line(11550, {volume, tempo, 50}, name); }
Script& Script::Music(const std::string& name, int fadeIn, int volume) { return Line(11510, {fadeIn, volume, 100, 50}, name); }
Script& Script::Wait(int tenths) { return Line(11410, {tenths, 0}); }
Script& Script::Tint(int r, int g, int b, int sat, int tenths, bool wait) { return Line(11030, {r, g, b, sat, tenths, wait}); }
Script& Script::Flash(int r, int g, int b, int strength, int tenths, bool wait) {
  return Line(11040, {r, g, b, strength, tenths, wait, 0});
}
Script& Script::Shake(int power, int speed, int tenths, bool wait) { return Line(11050, {power, speed, tenths, wait, 0}); }
Script& Script::Weather(int type, int strength) { return Line(11070, {type, strength}); }
Script& Script::Movie(const std::string& name, int x, int y, int width, int height) {
  return Line(11560, {0, x, y, width, height}, name);
}

Script& Script::ShowPicture(int number, const std::string& name, int x, int y, int zoom, int transparency) {
  // number, by variables, x, y, scrolls with map, zoom, transparency, colour-0 transparent, r, g, b, sat,
  // effect, strength, (unused), bottom transparency
  return Line(11110, {number, 0, x, y, 0, zoom, transparency, 1, 100, 100, 100, 100, 0, 0, 0, transparency}, name);
}

// The layout follows ShowPicture up to the effect strength. Then tenths and wait come in, which
// moves the bottom transparency from index 15 to index 16, so the two lists can't be swapped.
Script& Script::MovePicture(int number, int x, int y, int zoom, int transparency, int tenths, bool wait) {
  return Line(11120, {number, 0, x, y, 0, zoom, transparency, 1, 100, 100, 100, 100, 0, 0, tenths, wait, transparency});
}

Script& Script::ErasePicture(int number) { return Line(11130, {number}); }

// Only the code of each step is set and the other fields keep their defaults, so this suits move
// commands that need no further data.
Script& Script::Route(int target, std::initializer_list<int> commands, bool repeat, bool skip) {
  std::vector<TLcfMoveRouteItem> items;
  for (int c : commands) {
    TLcfMoveRouteItem item;
    item.code = c;
    items.push_back(item);
  }
  std::vector<uint8_t> bytes = EncodeMoveRoute(items);
  std::vector<int32_t> params = {target, 6, repeat, skip};  // frequency 6: brisk
  // Each encoded byte becomes a parameter of its own, from 0 to 255, after the four leading
  // values. For a single step up by the party the list starts {10001, 6, 0, 0}.
  for (uint8_t b : bytes) params.push_back(b);
  return Line(11330, params);
}

Script& Script::WaitForMoves() { return Line(11340); }
Script& Script::Animation(int id, int target, bool wait) { return Line(11210, {id, target, wait, 0}); }

// Opens the construct but leaves the indent alone, because an outcome line must come next at this
// same level.
Script& Script::Battle(int troop, int escapeMode, int defeatMode, bool firstStrike) {
  Line(10710, {0, troop, 0, escapeMode, defeatMode, firstStrike, 0, 1, 1});
  open_.push_back(indent_);
  return *this;
}

// The three outcome methods work alike: back to the battle's indent, write the branch line, then
// go one deeper. None of them pops, so another outcome or EndBattle can follow.
Script& Script::OnVictory() {
  indent_ = open_.back();
  Line(20710);
  ++indent_;
  return *this;
}
Script& Script::OnEscape() {
  indent_ = open_.back();
  Line(20711);
  ++indent_;
  return *this;
}
Script& Script::OnDefeat() {
  indent_ = open_.back();
  Line(20712);
  ++indent_;
  return *this;
}
Script& Script::EndBattle() {
  indent_ = open_.back();
  open_.pop_back();
  return Line(kBattleEnd);
}

// The item ids follow four leading values: goods {3, 4} end up at indexes 4 and 5.
Script& Script::Shop(int kind, int messages, std::initializer_list<int> goods) {
  std::vector<int32_t> params = {kind, messages, 0, 0};
  params.insert(params.end(), goods.begin(), goods.end());
  return Line(10720, params);
}

// Works like Battle: OnStay and OnLeave write the branch lines, and EndInn drops the remembered
// indent.
Script& Script::Inn(int messages, int price) {
  Line(10730, {messages, price, 1});
  open_.push_back(indent_);
  return *this;
}
Script& Script::OnStay() {
  indent_ = open_.back();
  Line(20730);
  ++indent_;
  return *this;
}
Script& Script::OnLeave() {
  indent_ = open_.back();
  Line(20731);
  ++indent_;
  return *this;
}
Script& Script::EndInn() {
  indent_ = open_.back();
  open_.pop_back();
  return Line(kInnEnd);
}

Script& Script::NameInput(int actor) { return Line(10740, {actor, 0, 1}); }
// Writes up to two commands, told apart by the first parameter: 0 sets the time and 1 starts the
// clock, while TimerStop uses 2. Setting comes first, so the clock starts from the new time.
Script& Script::Timer(int seconds, bool start) {
  Line(10230, {0, 0, seconds, 0, 0, 0});
  if (start) Line(10230, {1, 0, 0, 1, 0, 0});
  return *this;
}
Script& Script::TimerStop() { return Line(10230, {2, 0, 0, 0, 0, 0}); }
Script& Script::Party(int actor, bool add) { return Line(10330, {add ? 0 : 1, 0, actor}); }
Script& Script::Vehicle() { return Line(10840); }
Script& Script::Save() { return Line(11910); }
Script& Script::EraseEvent() { return Line(12320); }
Script& Script::CallCommon(int id) { return Line(12330, {0, id, 0}); }
Script& Script::GameOver() { return Line(12420); }
Script& Script::FullRecovery() { return Line(10490, {0, 0}); }

// Works on a copy, so the builder stays usable and a second call doesn't pile up end lines. A
// forgotten End method shows up here as an exception.
TLcfEventScriptList Script::Build() const {
  if (!open_.empty()) throw std::logic_error("an event list ends inside a branch");
  TLcfEventScriptList out = list_;
  // A default-made line closes the list.
  out.lines.push_back(TLcfEventScriptLine{});
  return out;
}

// Replaces what the route held before. Unlike Route, it fills the structure directly with no byte
// encoding, and by default it repeats and skips.
void FillRoute(TLcfMoveRoute& route, std::initializer_list<int> commands, bool repeat, bool skip) {
  route.commands.clear();
  for (int c : commands) {
    TLcfMoveRouteItem item;
    item.code = c;
    route.commands.push_back(item);
  }
  route.repeat = repeat;
  route.skip = skip;
}

}  // namespace qav::demo
