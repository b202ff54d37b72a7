// A sheet's pixels kept already looked up in a colour table, so drawing an unchanged sheet
// through an unchanged table copies colours instead of looking up every pixel again.
#include <atomic>

#include "player/graphics/NimbraSheet.h"
#include "player/graphics/NimbraSimd.h"

namespace qav {
namespace {

std::atomic<size_t> translatedBytes{0};

}  // namespace

size_t TNimbraSheet::TranslatedBytes() { return translatedBytes.load(std::memory_order_relaxed); }

void TNimbraSheet::DropTranslation() const {
  Translation& t = translation_;
  translatedBytes.fetch_sub(t.pixels.size() * sizeof(uint16_t), std::memory_order_relaxed);
  t = Translation{};
}

const uint16_t* TNimbraSheet::Translated(const TNimbraColorTable& colors, size_t drawn) const {
  Translation& t = translation_;
  if (t.valid && t.colorsId == colors.Id() && t.version == version_) return t.pixels.data();
  const size_t count = pixels_.size();
  if (count == 0 || count > kTranslatedPixels) return nullptr;
  if (t.waitingColorsId != colors.Id() || t.waitingVersion != version_) {
    t.waitingColorsId = colors.Id();
    t.waitingVersion = version_;
    t.waitingDrawn = 0;
  }
  // Only a table already used for twice as many pixels as a copy costs earns one: a table
  // that changes every frame is used for about the sheet's size at most (a layer or a
  // picture drawn once, in one piece or many), so it costs nothing extra.
  const size_t before = t.waitingDrawn;
  t.waitingDrawn += drawn;
  if (before < 2 * count) return nullptr;
  if (t.pixels.size() != count) {
    translatedBytes.fetch_sub(t.pixels.size() * sizeof(uint16_t), std::memory_order_relaxed);
    t.pixels = {};
    t.valid = false;
    const size_t bytes = count * sizeof(uint16_t);
    if (translatedBytes.load(std::memory_order_relaxed) + bytes > kTranslatedBudget) return nullptr;
    t.pixels.resize(count);
    translatedBytes.fetch_add(bytes, std::memory_order_relaxed);
  }
  const uint8_t* src = pixels_.data();
  uint16_t* dst = t.pixels.data();
  if (!simd::DrawBlock(dst, width_, src, width_, width_, height_, colors.data(), false, 255))
    for (size_t i = 0; i < count; ++i) dst[i] = colors[src[i]];
  t.valid = true;
  t.colorsId = colors.Id();
  t.version = version_;
  return dst;
}

}  // namespace qav
