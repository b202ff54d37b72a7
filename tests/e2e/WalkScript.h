// Input scripts for long headless walks, written as short words instead of frame lines.
#pragma once
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qav::e2e {

// A walk compiled into the player's input script ("FRAME BUTTON tap" lines). Words,
// separated by blanks, run one after another from frame `start`:
//   U D L R    one step up, down, left, right (a tap, then kStepFrames); "R5" is five steps
//   a          the decision key, then kTalkFrames (talk, open, close a message)
//   c          the cancel key, then kTalkFrames (the menu, back out of a window)
//   wN         wait N frames (a teleport, an animation, a long message)
//   fN         fight: N decision keys kFightFrames apart (each ready hero attacks the
//              first enemy; the victory's messages close the same way)
//   @name      remember the current frame under `name` (a screenshot or a check)
// Anything else is a mistake in the walk and throws.
struct WalkScript {
  static constexpr int kStepFrames = 16;
  static constexpr int kTalkFrames = 50;
  static constexpr int kFightFrames = 15;

  std::string lines;
  std::map<std::string, int> marks;
  int frame = 0;

  explicit WalkScript(int start) : frame(start) {}

  WalkScript& Walk(std::string_view words) {
    std::istringstream in{std::string(words)};
    for (std::string word; in >> word;) {
      const char kind = word[0];
      const std::string rest = word.substr(1);
      auto count = [&](int otherwise) {
        if (rest.empty()) return otherwise;
        for (char ch : rest)
          if (!std::isdigit(static_cast<unsigned char>(ch))) throw std::invalid_argument("bad walk word " + word);
        return std::stoi(rest);
      };
      switch (kind) {
        case 'U': case 'D': case 'L': case 'R': {
          static const std::map<char, const char*> keys = {{'U', "Up"}, {'D', "Down"}, {'L', "Left"}, {'R', "Right"}};
          for (int n = count(1); n > 0; --n) Tap(keys.at(kind), kStepFrames);
          break;
        }
        case 'a': Tap("Decision", kTalkFrames); break;
        case 'c': Tap("Cancel", kTalkFrames); break;
        case 'w': frame += count(0); break;
        case 'f':
          for (int n = count(1); n > 0; --n) Tap("Decision", kFightFrames);
          break;
        case '@': marks[rest] = frame; break;
        default: throw std::invalid_argument("bad walk word " + word);
      }
    }
    return *this;
  }

  void Tap(const char* button, int after) {
    lines += std::to_string(frame) + " " + button + " tap\n";
    frame += after;
  }
};

}  // namespace qav::e2e
