// A save made in the middle of a tint, a repeating flash, a shake and pictures moving and
// turning loads back to the same frames: the screen and the pictures drawn after the load
// match those drawn when the game went on from the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/common/Files.h"
#include "player/core/Paths.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "tests/state/SaveFixture.h"

namespace qav::test {
namespace {

class ScreenSave : public SaveTest {
protected:
  // Picture/Sign: 40 x 30 with a stripe per row, so turning and zoom show.
  void WritePicture() {
    NimbraBitmap bitmap;
    bitmap.Resize(40, 30, 8, "bad");
    for (int i = 1; i < 16; ++i) bitmap.Palette[static_cast<size_t>(i)] = {uint8_t(i * 16), uint8_t(255 - i * 16), 90};
    for (int y = 0; y < 30; ++y) std::fill_n(bitmap.Row(y), 40, static_cast<uint8_t>(1 + y % 15));
    std::filesystem::create_directories(folder.Path() + "/Picture");
    ASSERT_TRUE(platform::WriteFileAtomic(folder.Path() + "/Picture/Sign.png", TNimbraPng::Save(bitmap)));
    ForgetFolderListings();
  }

  // Runs the screen and the pictures `frames` frames, then draws them on a grey board.
  TNimbraBoard Advance(int frames) {
    for (int i = 0; i < frames; ++i) {
      state.screen.Update();
      state.pictures.UpdateAll();
    }
    TNimbraBoard board(320, 240);
    board.FillColor(board.BoundsRect(), 128, 128, 128);
    int colors[8];
    state.screen.ScreenColors(colors);
    const int flash[4] = {colors[4], colors[5], colors[6], colors[7]};
    state.pictures.DrawAll(board, flash, state.screen.ShakeX(), state.screen.ShakeY());
    return board;
  }
};

TEST_F(ScreenSave, MidEffectSaveLoadsBackToTheSameFrames) {
  WritePicture();
  state.screen.SetTint(20, 180, 60, 40, 90);
  state.screen.SetFlash(31, 20, 0, 25, 14, 1);
  state.screen.SetShake(6, 7, 200, 0);
  for (int n : {1, 2, 50}) {
    TPictureShow show;
    show.name = "Sign";
    show.x = 40 * n;
    show.y = 100;
    show.transparentColor0 = n == 2;
    show.topTransparency = 10;
    show.bottomTransparency = 60;
    show.effect = n == 50 ? 2 : 1;
    show.effectStrength = 5;
    state.pictures.PictureAt(n).Show(show);
    TPictureMove move;
    move.x = 300 - 40 * n;
    move.y = 60;
    move.frames = 100;
    move.zoom = 180;
    move.red = 20;
    move.effect = n == 1 ? 0 : show.effect;  // picture 1 finishes its turn and stops
    move.effectStrength = 9;
    state.pictures.PictureAt(n).Move(move);
  }
  Advance(37);
  const std::vector<uint8_t> image = BuildSaveImage();
  const TNimbraBoard onward = Advance(40);
  const double tint = state.screen.tintGreen;

  state.screen.Reset();
  state.pictures.EraseAll();
  LoadSaveImage(image);
  const TNimbraBoard loaded = Advance(40);
  EXPECT_DOUBLE_EQ(state.screen.tintGreen, tint);
  EXPECT_TRUE(std::equal(onward.Pixels().begin(), onward.Pixels().end(), loaded.Pixels().begin()));
  // The pictures were drawn at all (not both empty).
  EXPECT_FALSE(std::all_of(loaded.Pixels().begin(), loaded.Pixels().end(),
                           [&](uint16_t p) { return p == loaded.Pixels()[0]; }));
}

}  // namespace
}  // namespace qav::test
