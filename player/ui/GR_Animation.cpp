// The battle animation graphic: picture loading with mirrored cells, timing tables, cells.
#include "player/ui/GR_Animation.h"

#include <algorithm>

#include "player/core/Assets.h"
#include "player/data/LD_Animation.h"
#include "player/engine/LGD_System.h"

namespace qav {

namespace {

constexpr int kCellColumns = 5;
// Room past the last frame for flashes to fade out: a timing on the last frame of 12 writes table
// entries up to index 16, and the tables hold 22.
constexpr int kSpareFrames = 10;
constexpr int kLargeCell = 128;
constexpr int kSmallCell = 96;
constexpr int kMaxTimingLength = 20;

template <class T>
T Entry(const std::vector<T>& table, int frame) {
  if (frame < 0 || static_cast<size_t>(frame) >= table.size()) return T{};
  return table[static_cast<size_t>(frame)];
}

}  // namespace

void TLcfAnimationGraphic::Clear() {
  animation_ = nullptr;
  sheetName_.clear();
  sheetLarge_ = false;
  mirror_ = false;
  sheet_ = TNimbraSheet();
  mirrored_ = TNimbraSheet();
  targetFlash_.clear();
  screenFlash_.clear();
  shake_.clear();
}

int TLcfAnimationGraphic::FrameCount() const {
  return animation_ ? static_cast<int>(animation_->frames.Count()) : 0;
}

int TLcfAnimationGraphic::CellSize() const { return sheetLarge_ ? kLargeCell : kSmallCell; }

// Takes the frame of the last timing in list order, which need not be the highest one, and caps it
// at 20.
int TLcfAnimationGraphic::TimingLength() const {
  if (!animation_ || animation_->timings.Count() == 0) return 0;
  const auto* last = animation_->timings.ItemAt(animation_->timings.Count() - 1);
  return std::min(kMaxTimingLength, last->frame);
}

// Keeps a pointer to the animation, so the caller's item must outlive its use here, until Clear or
// the next Start. The pointer is set first because both later steps read it.
void TLcfAnimationGraphic::Start(const TLcfAnimationItem& animation, bool mirror, bool wholeScreen) {
  animation_ = &animation;
  mirror_ = mirror;
  LoadPicture();
  BuildTables(wholeScreen);
}

void TLcfAnimationGraphic::LoadPicture() {
  const bool large = animation_->largeCells;
  // The width test makes a picture that was not found get looked up again on the next Start, even
  // under the same name.
  if (animation_->fileName == sheetName_ && large == sheetLarge_ && sheet_.Width() > 0) return;
  // Emptied before the lookup, so that a missing file leaves width 0 and DrawCells draws nothing
  // instead of the previous picture.
  sheet_ = TNimbraSheet();
  mirrored_ = TNimbraSheet();
  sheetName_ = animation_->fileName;
  sheetLarge_ = large;
  if (sheetName_.empty()) return;
  auto path = FindAssetToLoad(sheetName_, large ? "Battle2" : "Battle", kImageExtensions);
  if (!path) return;
  sheet_.AutoSize = true;
  sheet_.LoadFromFile(*path, true);
  sheet_.Transparent = true;
  // Swap the cell columns, then flip the whole sheet: every cell ends up mirrored in
  // its own place. The copy is five cells wide whatever the picture's width, so that a
  // narrower picture's cells stay in their columns.
  const int cell = CellSize();
  mirrored_.SetSize(kCellColumns * cell, sheet_.Height());
  mirrored_.Palette = sheet_.Palette;
  mirrored_.Transparent = true;
  mirrored_.RebuildColors();
  for (int k = 0; k < kCellColumns; ++k) {
    // With 96-pixel cells, source column 0 lands at x 384 to 479, and the flip brings it back to 0
    // to 95, reversed.
    const TRect column{(kCellColumns - 1 - k) * cell, 0, (kCellColumns - k) * cell, sheet_.Height()};
    mirrored_.CopyFrom(k * cell, 0, sheet_, column);
  }
  mirrored_.Mirror();
}

// Spreads each timing over the frames it affects. For a whole-screen animation the tables stay at
// no flash and no shake, while PlaySounds still works since it reads the timings directly.
void TLcfAnimationGraphic::BuildTables(bool wholeScreen) {
  const size_t size = static_cast<size_t>(FrameCount() + kSpareFrames);
  targetFlash_.assign(size, TAnimationFlash{});
  screenFlash_.assign(size, TAnimationFlash{});
  shake_.assign(size, TAnimationShake::None);
  if (wholeScreen) return;
  for (size_t i = 0; i < animation_->timings.Count(); ++i) {
    const auto& timing = *animation_->timings.ItemAt(i);
    // Widened to 64 bits so that t - 1 and t + 4 cannot overflow on extreme frame numbers in the
    // data.
    const int64_t t = timing.frame;
    const int64_t strength = std::clamp<int64_t>(timing.flashStrength, 0, 31);
    // Timings count frames from 1 and the tables from 0, so t - 1 is the timing's own frame and
    // five more follow. Where timings overlap, the later one in the list overwrites the entry,
    // including its shake.
    for (int64_t j = t - 1; j <= t + 4; ++j) {
      if (j < 0 || j >= static_cast<int64_t>(size)) continue;
      const auto index = static_cast<size_t>(j);
      // Strength 30 gives 31 (35 capped), 30, 25, 20, 15 and 10 over the six frames.
      const TAnimationFlash flash{std::clamp(timing.flashRed, 0, 31), std::clamp(timing.flashGreen, 0, 31),
                                  std::clamp(timing.flashBlue, 0, 31),
                                  static_cast<int>(std::min<int64_t>(31, strength * (t - j + 6) / 6))};
      if (timing.flashScope == 1) targetFlash_[index] = flash;
      if (timing.flashScope == 2) screenFlash_[index] = flash;
      shake_[index] = timing.shake >= 0 && timing.shake <= 2 ? static_cast<TAnimationShake>(timing.shake)
                                                             : TAnimationShake::None;
    }
  }
}

TAnimationFlash TLcfAnimationGraphic::TargetFlash(int frame) const { return Entry(targetFlash_, frame); }
TAnimationFlash TLcfAnimationGraphic::ScreenFlash(int frame) const { return Entry(screenFlash_, frame); }
TAnimationShake TLcfAnimationGraphic::Shake(int frame) const { return Entry(shake_, frame); }

void TLcfAnimationGraphic::DrawFrame(TNimbraBoard& board, int x, int frame, int y) {
  DrawCells(board, x, frame, y, ScreenFlash(frame));
}

void TLcfAnimationGraphic::DrawFrameFlashed(TNimbraBoard& board, int x, int frame, int y,
                                            const TAnimationFlash& flash) {
  DrawCells(board, x, frame, y, flash);
}

// Both public draw calls end here and differ in where the flash comes from: the screen flash table
// or the caller.
void TLcfAnimationGraphic::DrawCells(TNimbraBoard& board, int x, int frame, int y, const TAnimationFlash& flash) {
  if (!animation_ || frame < 0 || frame >= FrameCount() || sheet_.Width() <= 0) return;
  const auto& cells = animation_->frames.ItemAt(static_cast<size_t>(frame))->cells;
  const int size = CellSize();
  // Whole rows count; a partial row at the bottom of the picture is left out, and cells numbered
  // into it are skipped below.
  const int rows = sheet_.Height() / size;
  TNimbraSheet& sheet = mirror_ ? mirrored_ : sheet_;
  for (size_t i = 0; i < cells.Count(); ++i) {
    const auto& c = *cells.ItemAt(i);
    if (!c.visible || c.cell < 0 || c.cell >= kCellColumns * rows) continue;
    // Mirroring reflects the offset around x. The source rectangle needs no change, because
    // mirrored_ keeps each cell in its own column.
    const int cx = mirror_ ? x - c.x : x + c.x;
    const int cy = y + c.y;
    // Cell 7 at size 96 is column 2, row 1: x 192 to 288, y 96 to 192.
    const TRect source{(c.cell % kCellColumns) * size, (c.cell / kCellColumns) * size,
                       (c.cell % kCellColumns + 1) * size, (c.cell / kCellColumns + 1) * size};
    sheet.ColorControl.SetColors(std::clamp(c.red, 0, 200), std::clamp(c.green, 0, 200), std::clamp(c.blue, 0, 200),
                                 std::clamp(c.saturation, 0, 200), flash.red, flash.green, flash.blue, flash.strength);
    // Transparency 0 gives 255, 30 gives 178 and 100 gives 0.
    sheet.Opacity = (100 - std::clamp(c.transparency, 0, 100)) * 255 / 100;
    const double zoom = std::clamp(c.zoom, 0, 10000) / 100.0;
    board.ZoomDraw(cx, cy, sheet, source, size / 2.0, size / 2.0, zoom);
  }
  // The sheet outlives this call, so the last cell's opacity must not stay on it.
  sheet.Opacity = 255;
}

void TLcfAnimationGraphic::PlaySounds(int frame, TLcfgSystem& system) const {
  if (!animation_) return;
  for (size_t i = 0; i < animation_->timings.Count(); ++i) {
    const auto& timing = *animation_->timings.ItemAt(i);
    // Frame 0 starts the sounds of timings numbered 1; several timings on one frame each start
    // theirs.
    if (timing.frame == frame + 1 && !timing.sound.fileName.empty() &&
        timing.sound.fileName != kSoundOff) system.StartSound(timing.sound);
  }
}

}  // namespace qav
