// Fuzz target: --input scripts; a malformed line is an error naming it, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Harness.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qav;
  try {
    const auto events = ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (events.size() > 2 * size) std::abort();  // at most two events a line
  } catch (const Error& e) {
    if (std::string_view(e.what()).rfind("input script line ", 0) != 0) std::abort();
  }
  return 0;
}
