// Whole-file reads and crash-safe whole-file writes.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qav::platform {

// Reads the whole file; nullopt when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

// Writes `bytes` to a temporary file in the target's folder, flushes it to disk and
// renames it over `path`, so readers see the old file or the new one, never a part.
// Creates missing parent folders. On failure the target is untouched, the temporary
// file is removed and `error` (when given) says why.
bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error = nullptr);

// True when the current user may create files in `folder`.
bool IsWritableFolder(const std::string& folder);

}  // namespace qav::platform
