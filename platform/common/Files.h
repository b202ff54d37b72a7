// Whole-file reads held to a size per kind of file, and crash-safe whole-file writes.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qav::platform {

// What a file is read as, which sets how large it may be: databases, maps and saves
// 64 MB; pictures 32 MB; sounds and music 256 MB; input scripts and ini files 16 MB.
enum class FileKind { Data, Picture, Sound, Text };
uint64_t MaxFileSize(FileKind kind);

// Reads the whole file at `path`. Only a regular file (a link to one included) of at most
// the kind's size is read: a folder, FIFO or device is refused before it is opened for
// reading, and the size is checked before the bytes are. On failure returns nullopt and
// `error` (when given) says why: "Cannot open file \"PATH\"" (missing, or not a regular
// file), "File too large \"PATH\"" or "Cannot read file \"PATH\"".
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, FileKind kind,
                                                  std::string* error = nullptr);
// The same, for tools and test fixtures: the largest size of any kind.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);
// Only the first `count` bytes (fewer when the file is shorter), after the same checks.
std::optional<std::vector<uint8_t>> ReadFileHead(const std::string& path, size_t count, FileKind kind,
                                                 std::string* error = nullptr);
// ReadWholeFile throwing qav::Error with the message instead.
std::vector<uint8_t> ReadFileOrThrow(const std::string& path, FileKind kind);
// For files that may be absent (ini files): nullopt when nothing is at `path`; any other
// failure throws qav::Error with the message.
std::optional<std::vector<uint8_t>> ReadFileIfPresent(const std::string& path, FileKind kind);

// Writes `bytes` to a temporary file in the target's folder, flushes it to disk and
// renames it over `path`, so readers see the old file or the new one, never a part.
// Creates missing parent folders. On failure the target is untouched, the temporary
// file is removed and `error` (when given) says why.
bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error = nullptr);

// True when the current user may create files in `folder`.
bool IsWritableFolder(const std::string& folder);

}  // namespace qav::platform
