// Pictures: showing with separate halves, moving toward targets, the rotation that stops
// on a full turn, numbers outside 1..50, and the list surviving a save round trip.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/Errors.h"
#include "platform/common/Files.h"
#include "player/core/Paths.h"
#include "player/data/StreamUtils.h"
#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "player/world/LGD_Picture.h"

using namespace qav;
namespace fs = std::filesystem;

namespace {

// Shows pictures from a temporary game folder, advances them frame by frame and checks the
// interpolated fields, the drawn pixels and the saved form. Show() sets the starting state, Move()
// sets targets and a frame count, and each update brings the picture one frame closer. Tests use
// either a whole TLcfgPicture list or a single item, which can be updated without one.
constexpr uint16_t kWhite = 0xFFFF;

// A game folder with Picture/sign: 40 x 20, index 1 (white) everywhere.
class PictureGame : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("qav-picture-" + std::to_string(getpid()));
    fs::create_directories(folder_ / "Picture");
    SetGameFolder(folder_.string());
    NimbraBitmap bitmap;
    bitmap.Resize(40, 20, 8, "bad");
    bitmap.Palette[1] = {255, 255, 255};
    std::fill(bitmap.Pixels.begin(), bitmap.Pixels.end(), uint8_t{1});
    ASSERT_TRUE(platform::WriteFileAtomic((folder_ / "Picture" / "sign.png").string(), TNimbraPng::Save(bitmap)));
    // Must come after the file is written, so that a listing remembered from before cannot hide
    // it.
    ForgetFolderListings();
  }
  void TearDown() override { fs::remove_all(folder_); }

  static TPictureShow Sign() {
    TPictureShow show;
    show.name = "sign";
    show.x = 160;
    show.y = 120;
    return show;
  }

  fs::path folder_;
};

TEST_F(PictureGame, ColourZeroTransparencySplitsTheHalves) {
  struct Case {
    int top, bottom;
    bool upper, lower;  // whether each half shows
  } cases[] = {{0, 100, true, false}, {100, 0, false, true}, {0, 0, true, true}};
  for (const auto& c : cases) {
    TLcfgPicture pictures;
    TPictureShow show = Sign();
    show.transparentColor0 = true;
    show.topTransparency = c.top;
    show.bottomTransparency = c.bottom;
    pictures.PictureAt(7).Show(show);
    TNimbraBoard board(320, 240);
    const int noFlash[4] = {0, 0, 0, 0};
    pictures.DrawAll(board, noFlash, 0, 0);
    // The 40 x 20 picture is centred on (160, 120) and covers rows 110 to 129, split at 120. Row
    // 112 therefore samples the upper half, 127 the lower one, and 130 is just outside.
    EXPECT_EQ(board.Row(112)[160] == kWhite, c.upper) << c.top << "/" << c.bottom;
    EXPECT_EQ(board.Row(127)[160] == kWhite, c.lower) << c.top << "/" << c.bottom;
    EXPECT_EQ(board.Row(130)[160], 0);
  }
}

TEST_F(PictureGame, MoveReachesEveryTargetOnTheLastFrame) {
  TLcfgPicture pictures;
  TLcfgPictureItem& p = pictures.PictureAt(1);
  p.Show(Sign());
  TPictureMove move;
  move.x = 60;
  move.y = 20;
  move.frames = 4;
  move.zoom = 200;
  move.topTransparency = 40;
  move.bottomTransparency = 80;
  move.red = 0;
  move.effect = 1;
  move.effectStrength = 8;
  p.Move(move);
  pictures.UpdateAll();
  // One of four frames: 160 + (60 - 160) / 4 = 135. Likewise the zoom goes a quarter of the way
  // from 100 to 200, and the top transparency a quarter of the way to 40.
  EXPECT_DOUBLE_EQ(p.x, 135);
  EXPECT_DOUBLE_EQ(p.zoom, 125);
  EXPECT_DOUBLE_EQ(p.topTransparency, 10);
  EXPECT_DOUBLE_EQ(p.angle, 8);  // a new effect starts at its strength at once
  for (int i = 0; i < 3; ++i) pictures.UpdateAll();
  EXPECT_DOUBLE_EQ(p.x, 60);
  EXPECT_DOUBLE_EQ(p.y, 20);
  EXPECT_DOUBLE_EQ(p.zoom, 200);
  EXPECT_DOUBLE_EQ(p.bottomTransparency, 80);
  EXPECT_DOUBLE_EQ(p.red, 0);
  EXPECT_DOUBLE_EQ(p.angle, 32);
  // Drawing rotated and zoomed touches the board.
  TNimbraBoard board(320, 240);
  const int noFlash[4] = {0, 0, 0, 0};
  pictures.DrawAll(board, noFlash, 0, 0);
  // (60, 20) is the picture's new centre, which stays covered whatever the angle.
  EXPECT_NE(board.Row(20)[60], 0);
}

TEST_F(PictureGame, RotationSwitchedOffFinishesItsTurnAndStops) {
  TLcfgPictureItem p(1);
  TPictureShow show = Sign();
  show.effect = 1;
  show.effectStrength = 16;  // a turn takes 16 frames
  p.Show(show);
  TPictureMove move;
  // The target is the place the picture already has, so only the rotation changes.
  move.x = 160;
  move.y = 120;
  move.frames = 40;
  p.Move(move);  // effect 0 while rotating: keeps turning
  EXPECT_EQ(p.effect, 0);
  int stoppedAt = -1;
  // Runs past the 40 frames of the move, so the final check also shows that the angle stays at
  // rest. The full turn at frame 16 must not read as 0, or it would be taken for the stop.
  for (int frame = 1; frame <= 60; ++frame) {
    p.Update();
    if (stoppedAt < 0 && p.angle == 0) stoppedAt = frame;
  }
  // Turning goes on while a whole turn still fits in the frames left (40 - 16 = 24),
  // and ends on the next full turn (frame 32).
  EXPECT_EQ(stoppedAt, 32);
  EXPECT_EQ(p.angle, 0);
}

TEST_F(PictureGame, RippleSwitchedOffFadesOut) {
  TLcfgPictureItem p(1);
  TPictureShow show = Sign();
  show.effect = 2;
  show.effectStrength = 9;
  p.Show(show);
  TPictureMove move;
  move.frames = 3;
  p.Move(move);
  // Unlike a rotation, a ripple keeps its effect number while it fades: the strength falls from 9
  // by 3 a frame, and the phase still advances by 8.
  EXPECT_EQ(p.effect, 2);
  for (int i = 0; i < 3; ++i) p.Update();
  EXPECT_DOUBLE_EQ(p.effectStrength, 0);
  EXPECT_EQ(p.ripplePhase, 24);
}

TEST(Pictures, NumbersOutsideTheListAreAnAssertion) {
  TLcfgPicture pictures;
  for (int n : {0, 51, -1}) EXPECT_THROW(pictures.PictureAt(n), AssertionError) << n;
  EXPECT_EQ(pictures.PictureAt(50).ID, 50);
}

TEST_F(PictureGame, SavedListLoadsBackAsFiftyWithTheirImages) {
  TLcfgPicture pictures;
  pictures.PictureAt(3).Show(Sign());
  TPictureMove move;
  move.x = 10;
  move.frames = 10;
  pictures.PictureAt(3).Move(move);
  pictures.UpdateAll();
  TWriteStream out;
  pictures.SaveToStream(out);
  TLcfgPicture back;
  TReadStream in(out.Bytes());
  back.LoadFromStream(in);
  ASSERT_EQ(back.Count(), 50u);
  EXPECT_EQ(back.PictureAt(3).name, "sign");
  // The sheet is there straight after loading, with no Show() in between.
  EXPECT_EQ(back.PictureAt(3).BottomSheet().Width(), 40);
  // One of the ten frames was used before saving, so the move resumes halfway instead of starting
  // over.
  EXPECT_EQ(back.PictureAt(3).moveFrames, 9);
  EXPECT_DOUBLE_EQ(back.PictureAt(3).x, pictures.PictureAt(3).x);

  // A list naming numbers outside 1..50 keeps exactly the fifty.
  TWriteStream odd;
  // Two entries follow, numbers 99 and 2, each closed at once by a 0.
  WriteCompressedInt(odd, 2);
  WriteCompressedInt(odd, 99);
  WriteCompressedInt(odd, 0);
  WriteCompressedInt(odd, 2);
  WriteCompressedInt(odd, 0);
  TReadStream oddIn(odd.Bytes());
  back.LoadFromStream(oddIn);
  ASSERT_EQ(back.Count(), 50u);
  // ItemAt() counts from 0 and PictureAt() from 1, so index 49 holds number 50.
  EXPECT_EQ(back.ItemAt(49)->ID, 50);
}

}  // namespace
