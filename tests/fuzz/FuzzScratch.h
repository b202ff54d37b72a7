// Where fuzz targets that go through files write their inputs: memory-backed when the
// machine has it, one name per process.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qav::fuzz {

inline std::filesystem::path ScratchPath(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
  return base / ("qav-fuzz-" + name + "-" + std::to_string(::getpid()));
}

}  // namespace qav::fuzz
