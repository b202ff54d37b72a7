// TLcfEventParams: the integer parameters of one event command. Most commands have a few
// (a switch operation four, a variable operation seven), so up to kInline of them live
// inside the line itself and a command list loads without a heap block per line; longer
// lists (move routes, shops) take one heap block. It reads like a std::vector<int32_t>
// (size, [], iteration, push_back, resize, braces, conversion from and to a vector, a
// std::span of its values).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

namespace qav {

class TLcfEventParams {
public:
  using value_type = int32_t;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = int32_t&;
  using const_reference = const int32_t&;
  using pointer = int32_t*;
  using const_pointer = const int32_t*;
  using iterator = int32_t*;
  using const_iterator = const int32_t*;

  static constexpr uint32_t kInline = 8;

  TLcfEventParams() = default;
  TLcfEventParams(std::initializer_list<int32_t> values) { assign(values.begin(), values.end()); }
  TLcfEventParams(const std::vector<int32_t>& values) { assign(values.data(), values.data() + values.size()); }
  TLcfEventParams(std::span<const int32_t> values) { assign(values.data(), values.data() + values.size()); }
  TLcfEventParams(const TLcfEventParams& o) { assign(o.begin(), o.end()); }
  TLcfEventParams(TLcfEventParams&& o) noexcept { Take(o); }
  ~TLcfEventParams() { Release(); }

  TLcfEventParams& operator=(const TLcfEventParams& o) {
    if (this != &o) assign(o.begin(), o.end());
    return *this;
  }
  TLcfEventParams& operator=(TLcfEventParams&& o) noexcept {
    if (this != &o) {
      Release();
      Take(o);
    }
    return *this;
  }
  TLcfEventParams& operator=(std::initializer_list<int32_t> values) {
    assign(values.begin(), values.end());
    return *this;
  }
  operator std::vector<int32_t>() const { return std::vector<int32_t>(begin(), end()); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }
  int32_t* data() { return OnHeap() ? heap_ : inline_; }
  const int32_t* data() const { return OnHeap() ? heap_ : inline_; }
  int32_t* begin() { return data(); }
  int32_t* end() { return data() + size_; }
  const int32_t* begin() const { return data(); }
  const int32_t* end() const { return data() + size_; }
  int32_t& operator[](size_t i) { return data()[i]; }
  const int32_t& operator[](size_t i) const { return data()[i]; }
  int32_t& front() { return data()[0]; }
  const int32_t& front() const { return data()[0]; }
  int32_t& back() { return data()[size_ - 1]; }
  const int32_t& back() const { return data()[size_ - 1]; }

  void clear() { size_ = 0; }
  void reserve(size_t n) {
    if (n > capacity_) Grow(n);
  }
  // New values are `value` (0 by default).
  void resize(size_t n, int32_t value = 0) {
    reserve(n);
    if (n > size_) std::fill(data() + size_, data() + n, value);
    size_ = static_cast<uint32_t>(n);
  }
  void push_back(int32_t v) {
    if (size_ == capacity_) Grow(size_t{capacity_} * 2);
    data()[size_++] = v;
  }
  void pop_back() { --size_; }
  void assign(const int32_t* first, const int32_t* last) {
    const size_t n = static_cast<size_t>(last - first);
    size_ = 0;
    reserve(n);
    if (n) std::memmove(data(), first, n * sizeof(int32_t));
    size_ = static_cast<uint32_t>(n);
  }
  // Inserts [first, last) before `pos`; returns where the first one went.
  template <class It>
  int32_t* insert(const int32_t* pos, It first, It last) {
    const size_t at = static_cast<size_t>(pos - begin());
    std::vector<int32_t> values(first, last);  // the source may lie in this list
    const size_t n = values.size();
    reserve(size_ + n);
    int32_t* p = data();
    std::memmove(p + at + n, p + at, (size_ - at) * sizeof(int32_t));
    std::copy(values.begin(), values.end(), p + at);
    size_ += static_cast<uint32_t>(n);
    return p + at;
  }
  int32_t* insert(const int32_t* pos, int32_t value) { return insert(pos, &value, &value + 1); }
  int32_t* insert(const int32_t* pos, std::initializer_list<int32_t> values) {
    return insert(pos, values.begin(), values.end());
  }

  friend bool operator==(const TLcfEventParams& a, const TLcfEventParams& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

private:
  bool OnHeap() const { return capacity_ > kInline; }
  void Grow(size_t n) {
    n = std::max<size_t>(n, 2 * kInline);
    int32_t* block = new int32_t[n];
    std::memcpy(block, data(), size_ * sizeof(int32_t));
    Release();
    heap_ = block;
    capacity_ = static_cast<uint32_t>(n);
  }
  void Release() {
    if (OnHeap()) delete[] heap_;
    capacity_ = kInline;
  }
  // Takes o's values and leaves o empty.
  void Take(TLcfEventParams& o) {
    size_ = o.size_;
    capacity_ = o.capacity_;
    if (o.OnHeap()) heap_ = o.heap_;
    else std::memcpy(inline_, o.inline_, size_ * sizeof(int32_t));
    o.size_ = 0;
    o.capacity_ = kInline;
  }

  uint32_t size_ = 0;
  uint32_t capacity_ = kInline;
  union {
    int32_t inline_[kInline];
    int32_t* heap_;
  };
};

}  // namespace qav
