// Error types shared by every library: errors carry a message text that the
// display's error hook shows; internal consistency failures name their unit.
#pragma once
#include <stdexcept>
#include <string>

namespace qav {

// Any error that ends the game with a message box (bad file, missing record, ...).
// The message is UTF-8 for the program's own texts; texts copied from game data
// stay in the game's code page.
class Error : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// An internal consistency check failed; the message names the unit.
class AssertionError : public Error {
public:
  AssertionError(const std::string& unit, const std::string& what)
      : Error("Assertion failed (" + unit + "): " + what) {}
};

[[noreturn]] inline void Fail(const std::string& unit, const std::string& what) { throw AssertionError(unit, what); }

}  // namespace qav
