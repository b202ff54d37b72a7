// TLcfAnimationGraphic: plays a database battle animation: draws the cells of one of its
// frames, gives the per-frame target flash, screen flash and shake, and plays its sounds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSheet.h"

namespace qav {

class TLcfAnimationItem;
class TLcfgSystem;

// A flash colour (0..31 per channel) with its strength (0 none .. 31).
struct TAnimationFlash {
  int red = 0;
  int green = 0;
  int blue = 0;
  int strength = 0;
  bool operator==(const TAnimationFlash&) const = default;
};

// Shake kinds of the shake table.
enum class TAnimationShake : int { None = 0, Target = 1, Screen = 2 };

// The player of one animation at a time. The caller counts the frames (the field and the
// battle show frame counter / 2) and asks the graphic for each frame's pictures, flashes
// and sounds; the graphic keeps no clock of its own. Frame numbers are 0-based.
class TLcfAnimationGraphic {
public:
  // Forgets the animation and the loaded picture; mirror off.
  void Clear();
  // Stores the animation (not owned: it must outlive the graphic's use of it, as the
  // database's records do) and the mirror flag, loads its picture when its name differs
  // from the loaded one (a missing picture draws nothing unless assets are strict), and
  // builds the timing tables; with wholeScreen the tables stay all zero. Raises the
  // picture loader's errors.
  void Start(const TLcfAnimationItem& animation, bool mirror, bool wholeScreen);

  // The running animation; null after Clear.
  const TLcfAnimationItem* Animation() const { return animation_; }
  // Frames of the animation (0 without one).
  int FrameCount() const;
  // Frames the caller shows at two counter steps per frame: the animation is over once
  // its counter reaches this.
  int CounterLength() const { return 2 * FrameCount(); }
  // min(20, the frame number of the last timing), 0 without timings: the length of a
  // whole-screen animation in frames.
  int TimingLength() const;

  // Draws every valid cell of frame f centred on (x, y) (a frame outside the animation
  // draws nothing). The cells take frame f's screen flash.
  void DrawFrame(TNimbraBoard& board, int x, int frame, int y);
  // The same with the given flash on the cells instead of the frame's screen flash.
  void DrawFrameFlashed(TNimbraBoard& board, int x, int frame, int y, const TAnimationFlash& flash);
  // Plays every sound of a timing at frame f + 1 whose file is not "(OFF)".
  void PlaySounds(int frame, TLcfgSystem& system) const;

  // Table entries; frames outside the tables give no flash and no shake.
  TAnimationFlash TargetFlash(int frame) const;
  TAnimationFlash ScreenFlash(int frame) const;
  TAnimationShake Shake(int frame) const;

  // The loaded picture's name, and its two sheets (the second with each cell mirrored in
  // its own place).
  const std::string& SheetName() const { return sheetName_; }
  const TNimbraSheet& Sheet() const { return sheet_; }
  const TNimbraSheet& MirroredSheet() const { return mirrored_; }
  bool Mirror() const { return mirror_; }
  int CellSize() const;

private:
  void LoadPicture();
  void BuildTables(bool wholeScreen);
  void DrawCells(TNimbraBoard& board, int x, int frame, int y, const TAnimationFlash& flash);

  const TLcfAnimationItem* animation_ = nullptr;
  std::string sheetName_;
  bool sheetLarge_ = false;
  TNimbraSheet sheet_;
  TNimbraSheet mirrored_;
  bool mirror_ = false;
  std::vector<TAnimationFlash> targetFlash_;
  std::vector<TAnimationFlash> screenFlash_;
  std::vector<TAnimationShake> shake_;
};

}  // namespace qav
