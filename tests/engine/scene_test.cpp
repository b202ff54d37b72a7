// Scenes: fades, flashes, the shown and erased transitions, and the frame loop's lag rule.
#include <gtest/gtest.h>

#include <vector>

#include "player/engine/FrameLoop.h"
#include "player/engine/LS_Base.h"
#include "tests/engine/MainFixture.h"

namespace qav {
namespace {

using test::MainWorld;

// Paints one colour; counts its calls.
class SolidScene : public TLcfScene {
public:
  explicit SolidScene(TNimbraRgb c) : colour(c) {}
  void Update() override {
    ++updates;
    // Runs after the count goes up, so a hook sees 1 in the first update.
    if (onUpdate) onUpdate();
  }
  void Draw() override {
    ++draws;
    TNimbraBoard& b = Runtime().Draw->Board;
    b.FillColor(b.BoundsRect(), colour);
  }
  TNimbraRgb colour;
  int updates = 0;
  int draws = 0;
  std::function<void()> onUpdate;
};

TEST(Scene, FadeInTakesOneFramePerStepOfBrightness) {
  struct Case {
    double step;
    int frames;
  };
  // The frames are 100 divided by the step, rounded up: step 3 needs 34, since 33 of them reach
  // only 99 and the last is cut from 102 to 100.
  for (Case c : {Case{1, 100}, Case{3, 34}, Case{4, 25}, Case{10, 10}, Case{20, 5}}) {
    MainWorld w;
    SolidScene s({255, 255, 255});
    w.draw.Board.Brightness = 0;
    s.FadeIn(c.step);
    EXPECT_EQ(w.frames, c.frames) << c.step;
    EXPECT_EQ(w.draw.Board.Brightness, 100);
  }
}

TEST(Scene, FadeInStep3Reaches99After33Frames) {
  MainWorld w;
  SolidScene s({255, 255, 255});
  std::vector<int> brightness;
  // Takes the place of MainWorld's frame counter, so the size of the list counts the frames
  // instead.
  w.draw.OnFrameEnd = [&] { brightness.push_back(w.draw.Board.Brightness); };
  w.draw.Board.Brightness = 0;
  s.FadeIn(3);
  ASSERT_EQ(brightness.size(), 34u);
  EXPECT_EQ(brightness[0], 3);
  EXPECT_EQ(brightness[32], 99);
  EXPECT_EQ(brightness[33], 100);
}

TEST(Scene, FadeOutAndFlashEndWhereTheyShould) {
  MainWorld w;
  SolidScene s({255, 255, 255});
  s.FadeOut(4);
  EXPECT_EQ(w.frames, 25);
  EXPECT_EQ(w.draw.Board.Brightness, 0);
  EXPECT_EQ(w.draw.Board.Row(0)[0], 0);
  w.frames = 0;
  std::vector<int> brightness;
  w.draw.OnFrameEnd = [&] { brightness.push_back(w.draw.Board.Brightness); };
  s.FlashScreen();
  // Two rounds of ten frames: the first falls from 200 to 110 in nine steps, and frame 10 jumps
  // back to 200.
  ASSERT_EQ(brightness.size(), 20u);
  EXPECT_EQ(brightness[0], 200);
  EXPECT_EQ(brightness[9], 110);
  EXPECT_EQ(brightness[10], 200);
  EXPECT_EQ(w.draw.Board.Brightness, 100);
}

TEST(Scene, InstantTransitionChangesThePictureInOneFrameOthersWait41) {
  struct Case {
    int type;
    int frames;
    bool changed;
  };
  // Type 19 swaps the picture without a WaitFrame, 5 takes 41 frames over it, and 20 and 255 spend
  // the same 41 frames but leave the old blue picture.
  for (Case c : {Case{19, 0, true}, Case{20, 41, false}, Case{255, 41, false}, Case{5, 41, true}}) {
    MainWorld w;
    SolidScene s({255, 0, 0});
    w.draw.Board.FillColor(w.draw.Board.BoundsRect(), TNimbraRgb{0, 0, 255});
    const uint16_t before = w.draw.Board.Row(100)[100];
    w.presents = 0;
    s.ShowWithTransition(c.type);
    EXPECT_EQ(w.frames, c.frames) << c.type;
    EXPECT_GE(w.presents, 1) << c.type;
    EXPECT_EQ(w.draw.Board.Row(100)[100] != before, c.changed) << c.type;
  }
}

TEST(Scene, ShowingWithFadeFadesInFromBlackButCrossFadesAVisibleScreen) {
  MainWorld w;
  SolidScene s({255, 255, 255});
  w.draw.Board.FillColor(w.draw.Board.BoundsRect(), TNimbraRgb{0, 0, 255});
  s.EraseWithTransition(0);  // fades out with step 3
  EXPECT_EQ(w.frames, 34);
  EXPECT_EQ(w.draw.Board.Brightness, 0);
  w.frames = 0;
  // The brightness picks the branch: type 0 fades in here because the screen is dark, and
  // cross-fades further down, where this fade has left it visible.
  s.ShowWithTransition(0);  // from brightness 0: fade in
  EXPECT_EQ(w.frames, 34);
  EXPECT_EQ(w.draw.Board.Row(0)[0], 0xFFFF);

  SolidScene other({255, 0, 0});
  w.frames = 0;
  std::vector<uint16_t> seen;
  // Replaces MainWorld's count of presents only; w.frames still counts. Steps 0 to 40 make the 41
  // frames.
  w.draw.OnPresent = [&](const TNimbraBoard& b) { seen.push_back(b.Row(5)[5]); };
  other.ShowWithTransition(0);  // visible screen: cross-fade in 41 steps
  EXPECT_EQ(w.frames, 41);
  ASSERT_GE(seen.size(), 41u);
  EXPECT_EQ(seen[0], 0xFFFF);                      // step 0 shows the old picture
  EXPECT_NE(seen[20], 0xFFFF);                     // halfway: mixed
  EXPECT_NE(seen[20], Rgb888To565(255, 0, 0));
  EXPECT_EQ(seen[40], Rgb888To565(255, 0, 0));     // step 40 is the new picture
}


TEST(FrameLoop, DrawingStopsAtLag10WithMaxLag20WhileUpdatesContinue) {
  MainWorld w;
  SolidScene s({0, 255, 0});
  Runtime().Scenes[6] = &s;
  w.system.SceneIndex = 6;
  std::vector<std::pair<int, bool>> passes;  // lag before the draw decision, drawn
  int drawsBefore = 0;
  s.onUpdate = [&] {
    // Whether a pass drew is known only at the next update, so the result is filled in one pass
    // late. The last entry never gets one, which is why the checking loop stops before it.
    if (!passes.empty()) passes.back().second = s.draws > drawsBefore;
    drawsBefore = s.draws;
    if (s.updates > 60) w.draw.Terminate();
    w.platform.clock->Sleep(34);  // two frames of work per frame: one frame behind more each time
    passes.push_back({w.draw.Lag(), false});
  };
  TFrameLoopHooks hooks;
  EXPECT_THROW(RunFrameLoop(hooks), ENimbraDrawAbort);
  ASSERT_GT(passes.size(), 30u);
  bool sawSkip = false, sawReset = false;
  for (size_t i = 0; i + 1 < passes.size(); ++i) {
    // Drawing stops at half of MaxLag: a lag of 9 still draws, 10 doesn't. The lag keeps growing
    // until it passes 20, then a new schedule starts and drawing returns.
    EXPECT_EQ(passes[i].second, passes[i].first < 10) << "pass " << i << " lag " << passes[i].first;
    sawSkip |= !passes[i].second;
    sawReset |= i > 0 && passes[i].first < passes[i - 1].first;
  }
  EXPECT_TRUE(sawSkip);
  EXPECT_TRUE(sawReset);  // past MaxLag the backlog is abandoned
  // FrameCount follows the updates, so passes that drew nothing count too.
  EXPECT_EQ(w.system.FrameCount, s.updates);
}

TEST(FrameLoop, ASceneSwitchRunsTheNewSceneInTheSameFrameAndOtherIndexesOnlyPace) {
  MainWorld w;
  SolidScene a({255, 0, 0}), b({0, 0, 255});
  Runtime().Scenes[6] = &a;
  Runtime().Scenes[0] = &b;
  w.system.SceneIndex = 6;
  // Switches in a's first update, so a never draws and b is updated before any WaitFrame.
  a.onUpdate = [&] { w.system.SceneIndex = 0; };
  int bFrameAtFirstUpdate = -1;
  b.onUpdate = [&] {
    if (b.updates == 1) bFrameAtFirstUpdate = w.frames;
    // Leaves during the third update, before that pass draws, hence three updates but two draws
    // below.
    if (b.updates == 3) w.system.SceneIndex = 42;
  };
  int passesAt42 = 0;
  TFrameLoopHooks hooks;
  hooks.passBegins = [&] {
    // The fifth pass is cut off at its start, so four whole passes at 42 are paced. With b's two
    // drawn frames that gives the 2 + 4 below.
    if (w.system.SceneIndex == 42 && ++passesAt42 == 5) w.draw.Terminate();
  };
  EXPECT_THROW(RunFrameLoop(hooks), ENimbraDrawAbort);
  EXPECT_EQ(a.draws, 0);
  EXPECT_EQ(bFrameAtFirstUpdate, 0);  // no wait between a's last update and b's first
  EXPECT_EQ(b.updates, 3);
  EXPECT_EQ(b.draws, 2);
  EXPECT_GE(w.frames, 2 + 4);  // index 42: nothing updated, frames still paced
  EXPECT_GE(w.presents, 2 + 4);
}

TEST(FrameLoop, ABattleTestEndsWhenTheBattleHandsOver) {
  MainWorld w;
  SolidScene battle({0, 0, 0});
  Runtime().Scenes[2] = &battle;
  Runtime().BattleTest = true;
  w.system.SceneIndex = 2;
  battle.onUpdate = [&] {
    if (battle.updates == 5) w.system.SceneIndex = 0;
  };
  bool closed = false;
  TFrameLoopHooks hooks;
  hooks.closeForm = [&] { closed = true; };
  // No exception is expected here: with BattleTest set, the loop calls closeForm and returns by
  // itself once SceneIndex leaves the battle, so no scene has to be registered at 0.
  RunFrameLoop(hooks);
  EXPECT_TRUE(closed);
  EXPECT_EQ(battle.updates, 5);
}

}  // namespace
}  // namespace qav
