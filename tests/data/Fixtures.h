// Small helpers for data tests: byte fixtures and stream round trips.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "player/data/Catalog.h"

namespace qav::test {

using Bytes = std::vector<uint8_t>;

template <class R>
Bytes SaveBytes(const R& r) {
  TWriteStream w;
  r.SaveToStream(w);
  return w.Take();
}

template <class R>
void LoadBytes(R& r, const Bytes& b) {
  TReadStream s(b);
  r.LoadFromStream(s);
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A compressed string as bytes.
inline Bytes Text(const char* s) {
  size_t n = std::char_traits<char>::length(s);
  Bytes out(n + 1);
  out[0] = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) out[i + 1] = static_cast<uint8_t>(s[i]);
  return out;
}

}  // namespace qav::test
