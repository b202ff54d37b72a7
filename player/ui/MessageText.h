// Message text: reading escape parameters and expanding the codes that are resolved
// when a line is added (variables, narrow spaces, actor names).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qav {

// Reads the "[digits]" parameter that may follow an escape letter, starting at pos.
// Without "[" nothing is consumed and the value is -1. Otherwise everything up to the
// next "]" (or the end of the text) is consumed and the value is that of the longest
// leading part that reads as a decimal integer (-1 when none does); values beyond the
// 32-bit range are capped. pos is moved past what was consumed.
int32_t ReadEscapeParameter(std::string_view text, size_t& pos);

// What expansion needs from the game. Empty callbacks read as 0 or as an empty name.
struct TMessageSources {
  std::function<int32_t(int32_t)> Variable;    // 0 for a number outside the variables
  std::function<std::string(int32_t)> ActorName;  // empty for an actor that does not exist
  std::function<int32_t()> FirstMember;        // the first party member's ID, 0 for none
};

// Expands "\V[n]" and "\_" (first pass), then "\N[n]" (second pass, so a variable may
// supply the actor number). Every other code, "\\" included, is left for typing.
// The walk steps over double-byte characters whole, so a trail byte that happens to
// be a backslash starts no code.
std::string ExpandMessageLine(std::string_view text, int codePage, const TMessageSources& sources);

}  // namespace qav
