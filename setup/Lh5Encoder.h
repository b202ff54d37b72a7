// The "-lh5-" compression of LZH archives: an 8 KiB sliding window with matches of 3 to
// 256 bytes, coded per block with three Huffman tables.
#pragma once
#include <string>
#include <string_view>

namespace qav {

// Compresses `data` (below 2 GiB) into an "-lh5-" stream (without header).
std::string Lh5Compress(std::string_view data);

}  // namespace qav
