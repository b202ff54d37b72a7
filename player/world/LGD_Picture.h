// TLcfgPicture: the fifty numbered pictures shown above the map (TLcfgPictureItem), each
// moving toward its targets over frames; saved as one list.
#pragma once
#include <cstdint>
#include <string>

#include "player/data/FieldTable.h"
#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSheet.h"

namespace qav {

inline constexpr int32_t kPictureCount = 50;

// What Show and Move are given (integers as the event commands pass them).
struct TPictureShow {
  std::string name;
  double x = 0, y = 0;
  bool scrollsWithMap = false;
  int zoom = 100;
  int topTransparency = 0;
  int bottomTransparency = 0;
  bool transparentColor0 = false;
  int red = 100, green = 100, blue = 100, saturation = 100;
  int effect = 0;
  int effectStrength = 0;
};

struct TPictureMove {
  double x = 0, y = 0;
  int frames = 0;
  int zoom = 100;
  int topTransparency = 0;
  int bottomTransparency = 0;
  int red = 100, green = 100, blue = 100, saturation = 100;
  int effect = 0;
  int effectStrength = 0;
};

class TLcfgPictureItem : public TTableRecord<TLcfgPictureItem, TCatalogItem> {
public:
  explicit TLcfgPictureItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields();
  void Clear() override;

  void Show(const TPictureShow& show);
  void Move(const TPictureMove& move);
  void Erase();
  // Loads both sheets from folder "Picture" (raising the loader's errors; a missing file
  // shows nothing unless assets are strict); an empty name empties them.
  void LoadImage();
  void Update();
  // flash: red, green, blue, level of the screen's flash; (shakeX, shakeY) the shake.
  void Draw(TNimbraBoard& board, const int (&flash)[4], int shakeX, int shakeY);
  // The map scrolled by (dx, dy) pixels: a picture that scrolls with it moves along.
  void Follow(double dx, double dy);

  const TNimbraSheet& TopSheet() const { return top_; }
  const TNimbraSheet& BottomSheet() const { return bottom_; }

  // Persistent fields.
  std::string name;
  double referenceX = 0, referenceY = 0;
  double x = 0, y = 0;
  bool scrollsWithMap = false;
  double zoom = 100;
  double topTransparency = 0;
  bool transparentColor0 = false;
  double red = 100, green = 100, blue = 100, saturation = 100;
  int32_t effect = 0;
  double effectStrength = 0;
  double bottomTransparency = 0;
  double targetX = 0, targetY = 0;
  int32_t targetZoom = 100;
  int32_t targetTopTransparency = 0;
  int32_t targetBottomTransparency = 0;
  int32_t targetRed = 100, targetGreen = 100, targetBlue = 100, targetSaturation = 100;
  int32_t targetEffectStrength = 0;
  int32_t moveFrames = 0;
  double angle = 0;
  int32_t ripplePhase = 0;

private:
  TNimbraSheet top_;
  TNimbraSheet bottom_;
};

class TLcfgPicture : public TCatalogOf<TLcfgPictureItem> {
public:
  TLcfgPicture() { EraseAll(); }

  // Picture n (1..50); any other number is an assertion failure of unit LGD_Picture.
  TLcfgPictureItem& PictureAt(int32_t n);
  static bool ValidNumber(int32_t n) { return n >= 1 && n <= kPictureCount; }
  void UpdateAll();
  void DrawAll(TNimbraBoard& board, const int (&flash)[4], int shakeX, int shakeY);
  // Fifty empty pictures.
  void EraseAll();
  // Recreates the fifty records, then reads the saved ones and loads their pictures; on
  // any error the list is emptied and the error raised again.
  void LoadFromStream(TReadStream& s) override;

  void FollowDown(int32_t amount);
  void FollowLeft(int32_t amount);
  void FollowRight(int32_t amount);
  void FollowUp(int32_t amount);
};

}  // namespace qav
