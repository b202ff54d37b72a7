// "-lh5-" compression: greedy hash-chain matching and per-block canonical Huffman codes.
#include "setup/Lh5Encoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <queue>
#include <vector>

namespace qav {

namespace {

// Compresses a byte string into a stream of independently coded blocks. Lh5Compress scans the
// input, replaces repeats with length and distance pairs found through hash chains, and collects
// up to kBlockCodes codes. WriteBlock then counts symbols, derives code lengths and canonical
// codes, and writes the tables ahead of the codes that use them. One BitWriter runs through all
// blocks, so blocks join in mid-byte and Finish must come last. Matches may reach back across a
// block boundary, because the hash chains are not reset there.
constexpr int kDicBits = 13;
constexpr size_t kWindow = size_t{1} << kDicBits;
constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;
// Symbols 0 to 255 are literals; 256 to 509 stand for match lengths 3 to 256.
constexpr int kNC = 255 + kMaxMatch + 2 - kThreshold;  // literals and match lengths: 510
constexpr int kCBits = 9;
// The largest stored distance is 8191, which has 13 significant bits, so the classes run from 0 to
// 13.
constexpr int kNP = kDicBits + 1;  // position classes: 14
constexpr int kPBits = 4;
constexpr int kNT = 19;            // code-length codes
constexpr int kTBits = 5;
constexpr int kMaxCodeLength = 16;
constexpr size_t kBlockCodes = 16384;

class BitWriter {
public:
  void Put(int count, uint32_t value) {
    // Bits go out highest first. A count of 0 writes nothing, and WriteBlock relies on that for
    // tables with a single symbol, whose code lengths are 0.
    for (int i = count - 1; i >= 0; --i) {
      acc_ = static_cast<uint8_t>((acc_ << 1) | ((value >> i) & 1));
      if (++bits_ == 8) {
        out_.push_back(static_cast<char>(acc_));
        acc_ = 0;
        bits_ = 0;
      }
    }
  }
  std::string Finish() {
    // Fills the last partial byte with zero bits. The buffer is moved out afterwards, so the
    // writer is finished after this call.
    if (bits_ > 0) Put(8 - bits_, 0);
    return std::move(out_);
  }

private:
  std::string out_;
  uint8_t acc_ = 0;
  int bits_ = 0;
};

// Code lengths (at most 16) for `freq`; symbols with no uses get length 0. Frequencies are
// halved until the longest code fits.
std::vector<int> CodeLengths(std::vector<uint64_t> freq) {
  const size_t n = freq.size();
  for (;;) {
    std::vector<int> len(n, 0);
    struct Node {
      uint64_t weight;
      int index;
    };
    std::vector<int> parent;
    std::vector<uint64_t> weights;
    // Turns the heap into a min-heap. Ties go to the lower node index, so equal input gives the
    // same lengths on every run.
    auto cmp = [](const Node& a, const Node& b) { return a.weight > b.weight || (a.weight == b.weight && a.index > b.index); };
    std::priority_queue<Node, std::vector<Node>, decltype(cmp)> heap(cmp);
    std::vector<int> leafNode(n, -1);
    for (size_t s = 0; s < n; ++s) {
      if (freq[s] == 0) continue;
      leafNode[s] = static_cast<int>(parent.size());
      parent.push_back(-1);
      heap.push({freq[s], leafNode[s]});
    }
    if (heap.size() < 2) return len;  // zero or one symbol: the caller writes the single form
    while (heap.size() > 1) {
      Node a = heap.top();
      heap.pop();
      Node b = heap.top();
      heap.pop();
      int id = static_cast<int>(parent.size());
      parent.push_back(-1);
      parent[a.index] = id;
      parent[b.index] = id;
      heap.push({a.weight + b.weight, id});
    }
    int longest = 0;
    for (size_t s = 0; s < n; ++s) {
      if (leafNode[s] < 0) continue;
      int depth = 0;
      // The root is the node whose parent is -1, and the number of steps up to it is the code
      // length.
      for (int p = leafNode[s]; parent[p] >= 0; p = parent[p]) ++depth;
      len[s] = depth;
      longest = std::max(longest, depth);
    }
    if (longest <= kMaxCodeLength) return len;
    // Rounding up keeps a used symbol at 1 or more, so it does not lose its code: 5 becomes 3,
    // then 2, then 1. Repeated halving evens out the weights, which flattens the tree until it
    // fits.
    for (uint64_t& f : freq)
      if (f) f = (f + 1) / 2;
  }
}

// Canonical codes: shorter codes first, equal lengths in symbol order.
std::vector<uint32_t> CodesFor(const std::vector<int>& len) {
  // Two extra slots because the loop below also writes start[kMaxCodeLength + 1].
  std::array<uint32_t, kMaxCodeLength + 2> count{}, start{};
  for (int l : len)
    if (l) ++count[l];
  // Lengths 1, 2, 2 give start[1] = 0 and start[2] = (0 + 1) << 1 = 2, hence the codes 0, 10 and
  // 11.
  for (int i = 1; i <= kMaxCodeLength; ++i) start[i + 1] = (start[i] + count[i]) << 1;
  std::vector<uint32_t> code(len.size(), 0);
  for (size_t s = 0; s < len.size(); ++s)
    if (len[s]) code[s] = start[len[s]]++;
  return code;
}

int SingleSymbol(const std::vector<uint64_t>& freq) {
  for (size_t s = 0; s < freq.size(); ++s)
    if (freq[s]) return static_cast<int>(s);
  // Reached when nothing was counted, as for the positions of a block made of literals alone;
  // symbol 0 then fills the field.
  return 0;
}

// Lengths of the code-length or position table; `special` is the index after which a
// two-bit count of skipped zero lengths follows (-1 for none).
void WritePtLengths(BitWriter& w, const std::vector<int>& len, int nbits, int special) {
  int n = static_cast<int>(len.size());
  while (n > 0 && len[n - 1] == 0) --n;
  w.Put(nbits, static_cast<uint32_t>(n));
  int i = 0;
  while (i < n) {
    int k = len[i++];
    // Lengths up to 6 take three bits. Longer ones are a run of ones closed by a zero: 7 is 1110
    // and 8 is 11110.
    if (k <= 6) w.Put(3, static_cast<uint32_t>(k));
    else w.Put(k - 3, (1u << (k - 3)) - 2);
    // Once three lengths are written, up to three zero lengths are skipped and their count is
    // stored. This may carry i past n, which simply ends the loop.
    if (i == special) {
      while (i < 6 && len[i] == 0) ++i;
      w.Put(2, static_cast<uint32_t>((i - 3) & 3));
    }
  }
}

struct Code {
  uint16_t symbol;    // literal byte, or 256 + length - 3
  uint16_t distance;  // distance - 1 for matches
};

// Returns the number of significant bits: 0 for 0, 1 for 1, 2 for 2 and 3, and 13 for 8191.
int PositionClass(uint32_t p) {
  int c = 0;
  while (p) {
    p >>= 1;
    ++c;
  }
  return c;
}

// Visits the literal-table lengths as the format writes them: runs of zeros become the
// three run codes, other lengths code k + 2. `emit(tcode, extraBits, extraValue)`.
template <typename Emit>
void WalkCLengths(const std::vector<int>& cLen, Emit emit) {
  int n = kNC;
  while (n > 0 && cLen[n - 1] == 0) --n;
  int i = 0;
  while (i < n) {
    int k = cLen[i++];
    if (k != 0) {
      emit(k + 2, 0, 0);
      continue;
    }
    int count = 1;
    while (i < n && cLen[i] == 0) ++i, ++count;
    // Run code 1 covers 3 to 18 zeros and run code 2 starts at 20, so a run of 19 is split into
    // one zero plus a run of 18.
    if (count <= 2) {
      for (int j = 0; j < count; ++j) emit(0, 0, 0);
    } else if (count <= 18) {
      emit(1, 4, count - 3);
    } else if (count == 19) {
      emit(0, 0, 0);
      emit(1, 4, 15);
    } else {
      emit(2, kCBits, count - 20);
    }
  }
}

void WriteBlock(BitWriter& w, const std::vector<Code>& codes) {
  std::vector<uint64_t> cFreq(kNC, 0), pFreq(kNP, 0);
  for (const Code& c : codes) {
    ++cFreq[c.symbol];
    if (c.symbol >= 256) ++pFreq[PositionClass(c.distance)];
  }
  w.Put(16, static_cast<uint32_t>(codes.size()));

  std::vector<int> cLen = CodeLengths(cFreq);
  // True when CodeLengths returned no lengths, which means the block uses one distinct symbol. A
  // count of 0 followed by the symbol then replaces the table, and its occurrences below cost no
  // bits.
  const bool cSingle = std::count_if(cLen.begin(), cLen.end(), [](int l) { return l > 0; }) == 0;
  std::vector<uint32_t> cCode = CodesFor(cLen);
  if (cSingle) {
    w.Put(kTBits, 0), w.Put(kTBits, 0);
    w.Put(kCBits, 0), w.Put(kCBits, static_cast<uint32_t>(SingleSymbol(cFreq)));
  } else {
    int n = kNC;
    while (n > 0 && cLen[n - 1] == 0) --n;
    std::vector<uint64_t> tFreq(kNT, 0);
    // The same walk runs twice, first to count the code-length symbols and then to write them.
    // Both passes must emit the same sequence, or a symbol could be written without a code.
    WalkCLengths(cLen, [&](int t, int, int) { ++tFreq[t]; });
    std::vector<int> tLen = CodeLengths(tFreq);
    std::vector<uint32_t> tCode = CodesFor(tLen);
    if (std::all_of(tLen.begin(), tLen.end(), [](int l) { return l == 0; })) {
      w.Put(kTBits, 0), w.Put(kTBits, static_cast<uint32_t>(SingleSymbol(tFreq)));
    } else {
      WritePtLengths(w, tLen, kTBits, 3);
    }
    w.Put(kCBits, static_cast<uint32_t>(n));
    WalkCLengths(cLen, [&](int t, int extraBits, int extra) {
      w.Put(tLen[t], tCode[t]);
      if (extraBits) w.Put(extraBits, static_cast<uint32_t>(extra));
    });
  }

  std::vector<int> pLen = CodeLengths(pFreq);
  std::vector<uint32_t> pCode = CodesFor(pLen);
  const bool pSingle = std::all_of(pLen.begin(), pLen.end(), [](int l) { return l == 0; });
  if (pSingle) w.Put(kPBits, 0), w.Put(kPBits, static_cast<uint32_t>(SingleSymbol(pFreq)));
  else WritePtLengths(w, pLen, kPBits, -1);

  for (const Code& c : codes) {
    w.Put(cLen[c.symbol], cCode[c.symbol]);
    if (c.symbol < 256) continue;
    int pc = PositionClass(c.distance);
    w.Put(pLen[pc], pCode[pc]);
    // The class already implies the leading 1 bit, so the bits below it suffice, and Put drops the
    // rest. A stored distance of 5 (binary 101) has class 3 and adds the two bits 01.
    if (pc > 1) w.Put(pc - 1, c.distance);
  }
}

}  // namespace

std::string Lh5Compress(std::string_view data) {
  const size_t n = data.size();
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  constexpr size_t kHashSize = 1 << 15;
  constexpr int kChain = 96;
  // Positions fit 32 bits: the writer only compresses members below 2 GiB.
  std::vector<int32_t> head(kHashSize, -1);
  std::vector<int32_t> prev(n, -1);
  auto hash = [&](size_t i) { return ((bytes[i] << 10) ^ (bytes[i + 1] << 5) ^ bytes[i + 2]) & (kHashSize - 1); };
  auto insert = [&](size_t i) {
    // The hash reads three bytes, so the last two positions of the input are not entered.
    if (i + 2 >= n) return;
    size_t h = hash(i);
    // head holds the newest position of a hash and prev links to the one before it, so a chain
    // runs from near to far.
    prev[i] = head[h];
    head[h] = static_cast<int32_t>(i);
  };

  BitWriter w;
  std::vector<Code> block;
  size_t i = 0;
  while (i < n) {
    size_t bestLen = 0, bestDist = 0;
    if (i + 2 < n) {
      int64_t cand = head[hash(i)];  // widened for the arithmetic below
      size_t limit = std::min<size_t>(kMaxMatch, n - i);
      for (int steps = 0; cand >= 0 && steps < kChain; ++steps, cand = prev[static_cast<size_t>(cand)]) {
        size_t dist = i - static_cast<size_t>(cand);
        // Later candidates are farther still, so the search can stop here. A distance of exactly
        // 8192 is allowed, since it is stored as 8191.
        if (dist > kWindow) break;
        size_t len = 0;
        while (len < limit && bytes[static_cast<size_t>(cand) + len] == bytes[i + len]) ++len;
        // The strict comparison keeps the nearest of equally long matches. A match may overlap the
        // current position: in "aaaaa" the first byte is a literal and the other four become one
        // match at distance 1.
        if (len > bestLen) {
          bestLen = len;
          bestDist = dist;
          if (len == limit) break;
        }
      }
    }
    if (bestLen >= kThreshold) {
      block.push_back({static_cast<uint16_t>(256 + bestLen - kThreshold), static_cast<uint16_t>(bestDist - 1)});
      // Positions inside the match are entered too, so later data can match from the middle of it.
      for (size_t k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
    } else {
      block.push_back({bytes[i], 0});
      insert(i);
      ++i;
    }
    if (block.size() == kBlockCodes) {
      WriteBlock(w, block);
      block.clear();
    }
  }
  if (!block.empty()) WriteBlock(w, block);
  return w.Finish();
}

}  // namespace qav
