// Characters: step timing by speed, positions mid-move, diagonal and blocked moves,
// move routes (retry, skip, waits, jumps), animation at rest and flashes.
#include "player/data/LD_MoveRoute.h"
#include "tests/world/WorldFixture.h"

namespace qav::test {
namespace {

using Characters = WorldTest;

int FramesUntilStill(WorldTest& t, TLcfgCharacter& c) {
  int frames = 0;
  while (c.Moving() && frames < 1000) {
    t.Frame();
    ++frames;
  }
  return frames;
}

TEST_F(Characters, AStepTakesTheFramesOfItsSpeedAndAJumpItsOwn) {
  struct Case {
    int speed;
    bool jump;
    int frames;
  } cases[] = {{1, false, 64}, {3, false, 16}, {4, false, 8}, {6, false, 2}, {4, true, 11}, {1, true, 32},
               {9, false, 2} /* held to speed 6 */, {0, false, 64}};
  for (const Case& k : cases) {
    TTestCharacter& c = Add(2, 2);
    c.speed = k.speed;
    if (k.jump)
      ASSERT_TRUE(c.JumpTo(4, 2));
    else
      c.Move(kDirRight);
    ASSERT_TRUE(c.Moving());
    EXPECT_EQ(FramesUntilStill(*this, c), k.frames) << "speed " << k.speed << (k.jump ? " jump" : "");
    EXPECT_FALSE(c.jumping);
    c.active = false;  // out of the way of the next case
  }
}

TEST_F(Characters, MidMoveTheSpriteLagsBehindItsNewCell) {
  TTestCharacter& c = Add(5, 5);
  struct Case {
    int direction;
    int dx, dy;
  } cases[] = {{kDirRight, -13, 0}, {kDirLeft, 12, 0}, {kDirDown, 0, -13}, {kDirUp, 0, 12}};
  for (const Case& k : cases) {
    c.SetPosition(1, 5, 5);
    c.moveDirection = static_cast<uint8_t>(k.direction);
    c.remaining = 200;
    EXPECT_EQ(c.ScreenX(), 5 * 16 + 8 + k.dx) << k.direction;
    EXPECT_EQ(c.ScreenY(), 5 * 16 + 16 + k.dy) << k.direction;
  }
  c.remaining = 128;
  c.jumping = true;
  EXPECT_EQ(c.JumpHeight(), 16);
}

TEST_F(Characters, DiagonalMovesNeedAnOpenStraightPath) {
  TTestCharacter& c = Add(3, 3);
  file_->upper.SetTile(4, 3, kBlockUpper);
  file_->upper.SetTile(3, 2, kBlockUpper);
  c.Move(kDirUpRight);  // both neighbours closed, the diagonal cell open
  EXPECT_FALSE(c.Moving());
  EXPECT_EQ(c.x, 3);
  file_->upper.SetTile(3, 2, kEmptyUpper);
  c.Move(kDirUpRight);
  EXPECT_TRUE(c.Moving());
  EXPECT_EQ(c.x, 4);
  EXPECT_EQ(c.y, 2);
}

TEST_F(Characters, OtherCharactersBlockOnTheSameLayerOnly) {
  TTestCharacter& c = Add(3, 3);
  TTestCharacter& other = Add(4, 3);
  c.Move(kDirRight);
  EXPECT_FALSE(c.Moving());
  other.layer = kLayerAbove;
  c.Move(kDirRight);
  EXPECT_TRUE(c.Moving());
}

TEST_F(Characters, ABlockedRouteMoveIsRetriedWithoutSkipAndPassedWithSkip) {
  file_->upper.SetTile(3, 3, kBlockUpper);
  for (bool skip : {false, true}) {
    TTestCharacter& c = Add(2, 3);
    c.facing = kDirDown;
    c.ForceRoute(Route({1, 14}, false, skip), 8);
    for (int i = 0; i < 5; ++i) Frame();
    if (skip) {
      EXPECT_FALSE(c.forcedActive);  // both commands ran, the route ended
      EXPECT_EQ(c.facing, kDirDown);
    } else {
      EXPECT_TRUE(c.forcedActive);
      EXPECT_EQ(c.forcedPosition, 0);
      EXPECT_EQ(c.facing, kDirRight);  // turned toward the blocked cell
      file_->upper.SetTile(3, 3, kEmptyUpper);
      Frame();
      EXPECT_EQ(c.x, 3);
      file_->upper.SetTile(3, 3, kBlockUpper);
    }
    EXPECT_EQ(c.x == 2, skip);
    c.active = false;
  }
}

TEST_F(Characters, RouteCommandsWaitByFrequency) {
  // Frequency 8 waits nothing: four turns run in one frame.
  TTestCharacter& quick = Add(1, 1);
  quick.ForceRoute(Route({16, 16, 16, 16, 16}), 8);
  Frame();
  EXPECT_EQ(quick.forcedActive, false);
  EXPECT_EQ(quick.facing, kDirLeft);  // down turned right five times
  // Frequency 1: a turn waits 128 frames before the next command.
  TTestCharacter& slow = Add(5, 5);
  slow.ForceRoute(Route({13, 12}), 1);
  Frame();
  EXPECT_EQ(slow.facing, kDirRight);
  int frames = 0;
  while (slow.facing == kDirRight && frames < 500) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 128);
  // The wait command: half the frequency wait plus 20.
  TTestCharacter& waiter = Add(7, 5);
  waiter.ForceRoute(Route({23, 12}), 7);  // wait 4 / 2 + 20 = 22 frames
  Frame();
  frames = 0;
  while (waiter.facing != kDirUp && frames < 500) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 22);
}

TEST_F(Characters, RouteTablesAreHeldToTheirRanges) {
  TTestCharacter& c = Add(1, 1);
  c.ForceRoute(Route({28, 28, 28, 28, 28, 31, 31, 31, 40, 40, 40, 40, 40, 40, 40, 40, 99}), 3);
  Frame();
  EXPECT_EQ(c.speed, 6);
  EXPECT_EQ(c.transparency, 7);
  EXPECT_FALSE(c.forcedActive);
  EXPECT_EQ(c.frequency, 2);  // the frequency from before the route, restored when it ended
  EXPECT_EQ(FrequencyWait(0), 256);
  EXPECT_EQ(FrequencyWait(12), 0);
  EXPECT_EQ(SpinThreshold(-4), 24);
}

TEST_F(Characters, ARefusedJumpChangesNothingAndIsRetriedWithoutSkip) {
  file_->upper.SetTile(4, 3, kBlockUpper);
  TTestCharacter& c = Add(2, 3);
  c.ForceRoute(Route({24, 1, 1, 25}), 8);
  Frame();
  EXPECT_FALSE(c.jumping);
  EXPECT_EQ(c.x, 2);
  EXPECT_EQ(c.forcedPosition, 0);  // back at the begin-jump command
  file_->upper.SetTile(4, 3, kEmptyUpper);
  Frame();
  EXPECT_TRUE(c.jumping);
  EXPECT_EQ(c.x, 4);
  EXPECT_EQ(c.jumpStartX, 2);
  EXPECT_EQ(c.ScreenX(), 2 * 16 + 8 + 2);  // one step of 16 units: 1/16 of the two tiles
}

TEST_F(Characters, AnIdleWalkerStepsToPatternOneThenRests) {
  TTestCharacter& c = Add(1, 1);
  c.animationType = 0;
  c.speed = 4;
  c.pattern = 2;
  c.stopCounter = 5;
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(c.pattern, 1);
  EXPECT_EQ(c.animationCounter, MovingAnimationThreshold(4) - 1);
  c.Move(kDirRight);  // steps at once when it walks again
  Frame();
  EXPECT_EQ(c.pattern, 2);
}

TEST_F(Characters, AFlashFadesLinearlyToZero) {
  TTestCharacter& c = Add(1, 1);
  c.SetFlash(31, 31, 31, 20.0, 10);
  for (int i = 1; i <= 10; ++i) {
    Frame();
    EXPECT_NEAR(c.flashStrength, 20.0 * (10 - i) / 10, 1e-9) << i;
  }
  EXPECT_EQ(c.flashStrength, 0.0);
}

TEST_F(Characters, FaceTowardPrefersUpOrDownOnEqualDistance) {
  TTestCharacter& c = Add(5, 5);
  struct Case {
    int x, y, direction;
  } cases[] = {{7, 7, kDirDown}, {3, 3, kDirUp}, {8, 6, kDirRight}, {1, 4, kDirLeft}, {5, 5, kDirDown}};
  for (const Case& k : cases) {
    c.FaceToward(k.x, k.y);
    EXPECT_EQ(c.moveDirection, k.direction) << k.x << "," << k.y;
  }
  MakeMap(30, 15, kLoopHorizontal);
  c.map = &state_;
  c.FaceToward(28, 5);  // 7 cells left through the seam, 23 right
  EXPECT_EQ(c.moveDirection, kDirLeft);
  c.SetPosition(1, 25, 5);
  c.FaceToward(2, 5);
  EXPECT_EQ(c.moveDirection, kDirRight);
}

}  // namespace
}  // namespace qav::test
