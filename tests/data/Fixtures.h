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
  Bytes out;
  size_t n = std::char_traits<char>::length(s);
  out.push_back(static_cast<uint8_t>(n));
  out.insert(out.end(), s, s + n);
  return out;
}

}  // namespace qav::test
