// The pictures: the saved records, showing, moving toward targets, erasing and drawing.
#include "player/world/LGD_Picture.h"

#include <algorithm>
#include <cmath>

#include "platform/Errors.h"
#include "player/core/Assets.h"

namespace qav {

namespace {

// The clamp comes before the conversion, so a huge value cannot overflow the int. Halves go away
// from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Round(double v) { return static_cast<int>(std::lround(std::clamp(v, -1e9, 1e9))); }

// One step of a value moving toward its target with `left` frames to go after this one.
double Approach(double current, double target, int left) { return current + (target - current) / (left + 1.0); }

}  // namespace

const TFieldTable& TLcfgPictureItem::Fields() {
  using P = TLcfgPictureItem;
  // Ties each saved member to its number, name and default. The numbers have gaps (9 is followed
  // by 11), so they are not positions in the list; changing one would break the link to saved
  // data. The table is built once, on the first call.
  static const TFieldTable table{TFieldRows{{
      StrField<&P::name>(1, "name", kWriteEmpty),
      RealField<&P::referenceX>(2, "referenceX", 0),
      RealField<&P::referenceY>(3, "referenceY", 0),
      RealField<&P::x>(4, "x", 0),
      RealField<&P::y>(5, "y", 0),
      BoolField<&P::scrollsWithMap>(6, "scrollsWithMap", false),
      RealField<&P::zoom>(7, "zoom", 100),
      RealField<&P::topTransparency>(8, "topTransparency", 0),
      BoolField<&P::transparentColor0>(9, "transparentColor0", false),
      RealField<&P::red>(11, "red", 100),
      RealField<&P::green>(12, "green", 100),
      RealField<&P::blue>(13, "blue", 100),
      RealField<&P::saturation>(14, "saturation", 100),
      IntField<&P::effect>(15, "effect", 0),
      RealField<&P::effectStrength>(16, "effectStrength", 0),
      RealField<&P::bottomTransparency>(18, "bottomTransparency", 0),
      RealField<&P::targetX>(31, "targetX", 0),
      RealField<&P::targetY>(32, "targetY", 0),
      IntField<&P::targetZoom>(33, "targetZoom", 100),
      IntField<&P::targetTopTransparency>(34, "targetTopTransparency", 0),
      IntField<&P::targetBottomTransparency>(35, "targetBottomTransparency", 0),
      IntField<&P::targetRed>(41, "targetRed", 100),
      IntField<&P::targetGreen>(42, "targetGreen", 100),
      IntField<&P::targetBlue>(43, "targetBlue", 100),
      IntField<&P::targetSaturation>(44, "targetSaturation", 100),
      IntField<&P::targetEffectStrength>(46, "targetEffectStrength", 0),
      IntField<&P::moveFrames>(51, "moveFrames", 0),
      RealField<&P::angle>(52, "angle", 0),
      IntField<&P::ripplePhase>(53, "ripplePhase", 0),
  }}};
  return table;
}

// The two sheets are not in the field table, so they have to be emptied here as well.
void TLcfgPictureItem::Clear() {
  TTableRecord::Clear();
  top_ = TNimbraSheet();
  bottom_ = TNimbraSheet();
}

// Sets each current value and its target alike. With moveFrames at 0, Update jumps straight to the
// targets, so a target left over from an earlier picture would shift the new one at once.
void TLcfgPictureItem::Show(const TPictureShow& s) {
  name = s.name;
  referenceX = x = targetX = s.x;
  referenceY = y = targetY = s.y;
  scrollsWithMap = s.scrollsWithMap;
  zoom = targetZoom = s.zoom;
  topTransparency = targetTopTransparency = s.topTransparency;
  bottomTransparency = targetBottomTransparency = s.bottomTransparency;
  transparentColor0 = s.transparentColor0;
  red = targetRed = s.red;
  green = targetGreen = s.green;
  blue = targetBlue = s.blue;
  saturation = targetSaturation = s.saturation;
  effect = s.effect;
  // Without an effect the strength must be 0: Update takes a positive strength with effect 0 for a
  // rotation that was switched off and would start turning the picture.
  effectStrength = targetEffectStrength = s.effect == 0 ? 0 : s.effectStrength;
  moveFrames = 0;
  angle = 0;
  ripplePhase = 0;
  // Comes last because it reads name and transparentColor0.
  LoadImage();
}

// Fills both sheets from name. They are emptied first, so with no name or no file found they stay
// without an image and Draw skips the picture.
void TLcfgPictureItem::LoadImage() {
  top_ = TNimbraSheet();
  bottom_ = TNimbraSheet();
  if (name.empty()) return;
  auto path = FindAssetToLoad(name, "Picture", kImageExtensions);
  if (!path) return;
  top_.AutoSize = true;
  top_.LoadFromFile(*path, true);
  bottom_ = top_;
  top_.Transparent = bottom_.Transparent = transparentColor0;
  // Splits the image so that its halves can have different transparency: each sheet keeps its size
  // but has the other half filled with index 0. At height 101, top_ keeps rows 0 to 49 and bottom_
  // rows 50 to 100. Otherwise top_ holds the whole image.
  if (transparentColor0) {
    const int h = top_.Height();
    bottom_.FillIndex(TRect{0, 0, bottom_.Width(), h / 2}, 0);
    top_.FillIndex(TRect{0, h / 2, top_.Width(), h}, 0);
  }
}

void TLcfgPictureItem::Move(const TPictureMove& m) {
  if (scrollsWithMap) {
    const double oldTargetX = targetX, oldTargetY = targetY;
    referenceX = x;
    referenceY = y;
    // Adds the way still to go from an unfinished move. At rest at 50, a move to 80 gives 80; at
    // 50 on the way to 70, a move to 100 gives 120.
    targetX = m.x + oldTargetX - x;
    targetY = m.y + oldTargetY - y;
  } else {
    targetX = m.x;
    targetY = m.y;
  }
  targetZoom = m.zoom;
  targetTopTransparency = m.topTransparency;
  targetBottomTransparency = m.bottomTransparency;
  targetRed = m.red;
  targetGreen = m.green;
  targetBlue = m.blue;
  targetSaturation = m.saturation;
  // The same effect glides to its new strength, and a switched-off ripple (2) glides to 0. A
  // switched-off rotation (1) becomes effect 0 but keeps effectStrength, which Update needs to
  // finish the turn. A different effect starts at full strength at once.
  if (m.effect != 0 && m.effect == effect) {
    targetEffectStrength = m.effectStrength;
  } else if (m.effect == 0 && effect == 2) {
    targetEffectStrength = 0;
  } else if (m.effect == 0 && effect == 1) {
    effect = 0;
  } else if (m.effect != 0) {
    effect = m.effect;
    effectStrength = targetEffectStrength = m.effectStrength;
  }
  // With 0 frames, or a negative number taken as 0, the next Update reaches the targets in one go.
  moveFrames = std::max(0, m.frames);
}

// Drops just the name and the image; position, colours and targets stay until Show overwrites
// them.
void TLcfgPictureItem::Erase() {
  name.clear();
  top_ = TNimbraSheet();
  bottom_ = TNimbraSheet();
}

void TLcfgPictureItem::Update() {
  if (moveFrames > 0) --moveFrames;
  // Counted down before use, so the last frame has left 0 and lands exactly on the target. From 0
  // to 100 in 4 frames, left is 3, 2, 1, 0 and the value 25, 50, 75, 100. Afterwards the same
  // formula holds it there.
  const int left = moveFrames;
  x = Approach(x, targetX, left);
  y = Approach(y, targetY, left);
  zoom = Approach(zoom, targetZoom, left);
  topTransparency = Approach(topTransparency, targetTopTransparency, left);
  bottomTransparency = Approach(bottomTransparency, targetBottomTransparency, left);
  red = Approach(red, targetRed, left);
  green = Approach(green, targetGreen, left);
  blue = Approach(blue, targetBlue, left);
  saturation = Approach(saturation, targetSaturation, left);
  if (effect == 1) {
    effectStrength = Approach(effectStrength, targetEffectStrength, left);
    // 256 is a full turn. The sum is not reduced here; Draw brings it into range.
    angle += effectStrength;
  } else if (effect == 2) {
    effectStrength = Approach(effectStrength, targetEffectStrength, left);
    // Wraps after 8192 frames, which keeps the counter from growing without end.
    ripplePhase = (ripplePhase + 8) % 65536;
  } else if (const int s = Round(effectStrength); s > 0) {
    // A rotation switched off: it goes on turning and stops on a full turn near the
    // end of the move.
    const double turn = 256.0 / s;
    // turn is the number of frames for a full turn: strength 8 takes 32. While more frames than
    // that are left, or the picture is still tilted, it keeps turning. The remainder is taken
    // before adding, so passing 256 still shows in the test below.
    if (turn < left || angle > 0) {
      angle = std::fmod(angle, 256.0) + effectStrength;
    }
    // Once no more than one turn's time is left, the first full turn ends it: at strength 8, 248
    // becomes 256 and then 0. With the angle at 0 the condition above fails, so the picture stays
    // upright.
    if (turn >= left && angle >= 256) angle = 0;
  }
}

void TLcfgPictureItem::Draw(TNimbraBoard& board, const int (&flash)[4], int shakeX, int shakeY) {
  // No image is loaded, after an erase for instance, so nothing is drawn.
  if (bottom_.Width() <= 0) return;
  const auto colours = [&](TNimbraSheet& sheet) {
    sheet.ScreenColorControl.SetColors(std::clamp(Round(red), 0, 200), std::clamp(Round(green), 0, 200),
                                       std::clamp(Round(blue), 0, 200), std::clamp(Round(saturation), 0, 200),
                                       flash[0], flash[1], flash[2], flash[3]);
  };
  colours(top_);
  colours(bottom_);
  // Turns a percentage into opacity: 0 gives 255, 50 gives 128 and 100 gives 0.
  top_.Opacity = std::clamp(Round(255 - topTransparency * 255 / 100), 0, 255);
  bottom_.Opacity = std::clamp(Round(255 - bottomTransparency * 255 / 100), 0, 255);
  const int cx = Round(x) + shakeX, cy = Round(y) + shakeY;
  const double scale = std::clamp(zoom, 0.0, 10000.0) / 100;
  // Both sheets have the same size and centre, so the halves meet however the picture is zoomed or
  // turned.
  const double halfW = bottom_.Width() / 2.0, halfH = bottom_.Height() / 2.0;
  const TRect source = bottom_.BoundsRect();
  // The second remainder is for negative angles, where % gives a negative result: -10 becomes 246.
  const int turn = ((Round(angle) % 256) + 256) % 256;
  const auto one = [&](TNimbraSheet& sheet) {
    // The ripple is asked first, so a leftover angle does not show while it runs. A turn other
    // than 0 with effect 0 is a rotation still running out.
    if (effect == 2) {
      board.WaveDraw(cx, cy, sheet, source, halfW, halfH, Round(effectStrength * 4), 32, ripplePhase, scale);
    } else if (effect == 1 || turn != 0) {
      board.RotateDraw(cx, cy, sheet, source, halfW, halfH, turn, scale);
    } else {
      board.ZoomDraw(cx, cy, sheet, source, halfW, halfH, scale);
    }
  };
  one(top_);
  // Without the split, top_ already holds the whole image, and drawing bottom_ too would blend it
  // in twice.
  if (transparentColor0) one(bottom_);
}

// Shifts position, target and reference alike, so a move under way keeps its remaining distance: x
// 50 with target 80 shifted by -2 becomes 48 and 78, still 30 apart.
void TLcfgPictureItem::Follow(double dx, double dy) {
  if (!scrollsWithMap) return;
  referenceX += dx;
  x += dx;
  targetX += dx;
  referenceY += dy;
  y += dy;
  targetY += dy;
}

// Picture n is taken from index n - 1, which holds as long as the list has the records 1 to 50 in
// order. The second test catches a list that is too short.
TLcfgPictureItem& TLcfgPicture::PictureAt(int32_t n) {
  if (!ValidNumber(n) || static_cast<size_t>(n) > Count()) Fail("LGD_Picture", "picture number out of range");
  return *ItemAt(static_cast<size_t>(n - 1));
}

void TLcfgPicture::UpdateAll() {
  for (size_t i = 0; i < Count(); ++i) ItemAt(i)->Update();
}

void TLcfgPicture::DrawAll(TNimbraBoard& board, const int (&flash)[4], int shakeX, int shakeY) {
  for (size_t i = 0; i < Count(); ++i) ItemAt(i)->Draw(board, flash, shakeX, shakeY);
}

void TLcfgPicture::EraseAll() { Resize(kPictureCount); }

void TLcfgPicture::LoadFromStream(TReadStream& s) {
  EraseAll();
  try {
    TCatalog::LoadFromStream(s);
    // Exactly the fifty numbered records: missing ones empty, foreign numbers dropped.
    for (int32_t n = 1; n <= kPictureCount; ++n) GetOrCreate(n);
    // Goes backwards because a release moves later records down; the indexes not yet visited stay
    // valid.
    for (size_t i = Count(); i-- > 0;)
      if (!ValidNumber(ItemAt(i)->ID)) Release(i);
    // Saves hold names, not images, so the sheets are loaded here. It comes after the foreign
    // records are dropped, so no file is looked up for those.
    for (size_t i = 0; i < Count(); ++i) ItemAt(i)->LoadImage();
  } catch (...) {
    EraseAll();
    throw;
  }
}

// amount counts sixteenths of a pixel: 256 moves a picture by 16. The map scrolling down carries
// pictures up, hence the minus sign; the other three follow the same rule. Dividing by 16.0 keeps
// fractions.
void TLcfgPicture::FollowDown(int32_t amount) {
  for (size_t i = 0; i < Count(); ++i) ItemAt(i)->Follow(0, -amount / 16.0);
}
void TLcfgPicture::FollowUp(int32_t amount) {
  for (size_t i = 0; i < Count(); ++i) ItemAt(i)->Follow(0, amount / 16.0);
}
void TLcfgPicture::FollowRight(int32_t amount) {
  for (size_t i = 0; i < Count(); ++i) ItemAt(i)->Follow(-amount / 16.0, 0);
}
void TLcfgPicture::FollowLeft(int32_t amount) {
  for (size_t i = 0; i < Count(); ++i) ItemAt(i)->Follow(amount / 16.0, 0);
}

}  // namespace qav
