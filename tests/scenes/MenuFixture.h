// The menu scene on the headless platform: a small database, a party of actors, a plain
// window skin, and key presses fed frame by frame as the frame loop would.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Glyphs.h"
#include "player/data/DataBaseObj.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/state/SaveData.h"
#include "tests/world/LinkStubs.h"
#include "player/scenes/LS_Menu.h"
#include "player/scenes/MenuText.h"
#include "player/ui/UiRuntime.h"
#include "tests/engine/MainFixture.h"

namespace qav::test {

// Flat curves: every level gives the same value for each parameter.
inline void SetFlatCurves(TParamCurves& c, int maxHp, int maxSp, int attack, int defense, int spirit, int agility) {
  // The order here is the order of the blocks in the curves: block k starts at k * kCurveLevels,
  // so attack, k = 2, starts at 2 * kCurveLevels.
  const int v[6] = {maxHp, maxSp, attack, defense, spirit, agility};
  for (int k = 0; k < 6; ++k)
    for (int l = 0; l < kCurveLevels; ++l) c[k * kCurveLevels + l] = static_cast<uint16_t>(v[k]);
}

// A readable skin: blue wallpaper, white border, yellow cursor, text colours white (0),
// yellow (1), green (2), grey (3).
inline void PaintPlainSkin(TNimbraSheet& s) {
  // Clears the whole sheet first; the fills below paint over it, so their order matters.
  s.FillIndex(s.BoundsRect(), 0);
  auto fill = [&](int x, int y, int w, int h, uint8_t v) { s.FillIndex(RectXYWH(x, y, w, h), v); };
  fill(0, 0, 32, 32, 1);
  fill(32, 0, 32, 32, 3);
  // Clearing the inner 28 x 28 of the 32 x 32 square leaves a border two pixels wide.
  fill(34, 2, 28, 28, 0);
  fill(40, 8, 16, 16, 0);
  // Two cursor frames side by side, at x 64 and 96, hollowed like the border and drawn in the two
  // yellows, indices 4 and 5.
  for (int f = 0; f < 2; ++f) {
    fill(64 + 32 * f, 0, 32, 32, static_cast<uint8_t>(4 + f));
    fill(66 + 32 * f, 2, 28, 28, 0);
  }
  s.Row(32)[16] = 6;
  // Palette index of each of the twenty 16 x 16 colour cells, ten to a row at y 48 and y 64; cell
  // 12 lands at x 32, y 64. Cells 2 and 3 hold 10 and 9, which makes text colour 2 green and 3
  // grey.
  const uint8_t cells[20] = {7, 8, 10, 9, 11, 12, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
  for (int c = 0; c < 20; ++c) fill(c < 10 ? 16 * c : 16 * (c - 10), c < 10 ? 48 : 64, 16, 16, cells[c]);
  const TNimbraRgb palette[13] = {{0, 0, 0},       {24, 40, 120},  {40, 64, 160},   {240, 240, 240}, {255, 220, 64},
                                  {200, 160, 40},  {8, 8, 16},     {255, 255, 255}, {255, 230, 120}, {140, 140, 150},
                                  {120, 255, 120}, {255, 150, 60}, {255, 80, 80}};
  for (int i = 0; i < 13; ++i) s.SetPaletteEntry(i, palette[i].Red, palette[i].Green, palette[i].Blue);
  s.RebuildColors();
}

// SetUp fills the global database and points Ui() and the game state at objects this fixture owns;
// Press, Idle and the helpers built on them then run the scene frame by frame. Sounds the menu
// plays are collected in sounds.
class MenuTest : public ::testing::Test {
protected:
  // Items: 1 potion (heals 30 HP, one member), 2 party potion (heals 50 %, every member),
  // 3 seed (+5 attack), 4 book (teaches skill 2), 5 sword, 6 shield, 7 great axe (two-handed).
  // Skills: 1 heal (one ally), 2 party heal (all allies), 3 fixed cost 5, 4 cost 10 %.
  void SetUp() override {
    TLcfDataBase& db = DataBase();
    db.Reset();
    TLcfVocabulary& words = db.vocabulary;
    auto say = [&](int code, const char* text) {
      // A code without a slot is skipped silently, so a missing word shows up only in what the
      // menu draws.
      if (std::string* slot = words.Slot(code)) *slot = text;
    };
    say(vocab::kMenuItems, "Items");
    say(vocab::kMenuSkills, "Skills");
    say(vocab::kMenuEquipment, "Equip");
    say(vocab::kMenuSave, "Save");
    say(vocab::kMenuStatus, "Status");
    say(vocab::kMenuRow, "Row");
    say(vocab::kMenuOrder, "Order");
    say(vocab::kMenuWait, "Wait");
    say(vocab::kMenuActive, "Active");
    say(vocab::kMenuQuit, "Quit");
    say(vocab::kCurrency, "G");
    say(vocab::kLevelShort, "L");
    say(vocab::kHitPointsShort, "H");
    say(vocab::kMagicPointsShort, "S");
    say(vocab::kNormalCondition, "Fine");
    say(vocab::kAttack, "Atk");
    say(vocab::kDefence, "Def");
    say(vocab::kSpirit, "Spi");
    say(vocab::kAgility, "Agi");
    say(vocab::kWeapon, "Weapon");
    say(vocab::kShield, "Shield");
    say(vocab::kArmour, "Armour");
    say(vocab::kHelmet, "Helmet");
    say(vocab::kAccessory, "Other");
    say(vocab::kPossession, "Have");
    say(vocab::kMagicCost, "Cost");
    // Counts commands, not bytes: each command below is stored as its code and a zero byte, so
    // eight commands take sixteen bytes. Quit has a word but is not in this list.
    db.system.menuCount = 8;
    db.system.menu.clear();
    for (int c : {kMenuItems, kMenuSkills, kMenuEquipment, kMenuSave, kMenuStatus, kMenuRow, kMenuOrder, kMenuBattleMode})
      db.system.menu.insert(db.system.menu.end(), {static_cast<uint8_t>(c), 0});
    const char* names[4] = {"Ann", "Bob", "Cid", "Dee"};
    for (int i = 1; i <= 4; ++i) {
      TLcfPlayerItem& a = db.actors.GetOrCreate(i);
      a.name = names[i - 1];
      a.initialLevel = 1;
      a.finalLevel = 50;
      SetFlatCurves(a.curves, 100, 50, 20, 20, 20, 10);
    }
    TLcfStatusItem& down = db.states.GetOrCreate(1);
    down.name = "Down";
    down.persistence = 1;
    // The records must exist before Named() and Item(), which look them up with ById().
    for (int i = 1; i <= 7; ++i) db.items.GetOrCreate(i);
    Named(1, "Potion", TItemType::Medicine);
    Item(1).hpPoints = 30;
    Named(2, "Tonic", TItemType::Medicine);
    Item(2).hpPercent = 50;
    Item(2).medicineScope = 1;
    Named(3, "Seed", TItemType::Seed);
    Item(3).attackGain = 5;
    Named(4, "Book", TItemType::Book);
    Item(4).skillId = 2;
    Named(5, "Sword", TItemType::Weapon);
    Item(5).attack = 10;
    Named(6, "Shield", TItemType::Shield);
    Item(6).defense = 8;
    Named(7, "Axe", TItemType::Weapon);
    Item(7).attack = 30;
    Item(7).twoHanded = 1;
    for (int i = 1; i <= 4; ++i) db.skills.GetOrCreate(i);
    Skill(1).name = "Heal";
    Skill(1).scope = 3;
    Skill(1).affectHP = true;
    Skill(1).power = 40;
    Skill(1).spCost = 4;
    Skill(2).name = "Aura";
    Skill(2).scope = 4;
    Skill(2).affectHP = true;
    Skill(2).power = 40;
    Skill(2).spCost = 6;
    Skill(3).name = "Five";
    Skill(3).scope = 3;
    Skill(3).affectHP = true;
    Skill(3).power = 40;
    Skill(3).spCost = 5;
    Skill(4).name = "Tenth";
    Skill(4).scope = 3;
    Skill(4).affectHP = true;
    Skill(4).power = 40;
    Skill(4).spCostIsPercent = 1;
    Skill(4).spCostPercent = 10;

    // The order matters: the world takes a pointer to state->system, and the links are installed
    // into state->map, so the state has to exist first.
    state = std::make_unique<TLcfgSaveData>();
    world = std::make_unique<MainWorld>(std::vector<platform::ScriptedEvent>{}, &state->system);
    SetGameState(state.get());
    links_.Install(state->map);
    // The glyph source comes before the system graphic, which is built on it.
    Ui().Glyphs = platform::OpenGlyphSource(950);
    Ui().Graphic = std::make_unique<TLcfSystemGraphic>(*Ui().Glyphs);
    PaintPlainSkin(Ui().Graphic->SystemSheet());
    Ui().Windows = TWindowEnvironment{};
    Ui().Windows.Graphic = Ui().Graphic.get();
    Ui().Windows.Input = &world->input;

    actors = &state->actors;
    party = &state->partyInfo;
    actors->ResetAll();
    // The party starts empty; a test that needs members adds them itself.
    party->members.clear();
    // The listener is global and captures this fixture, so TearDown has to clear it before the
    // fixture is gone.
    MenuSoundListener() = [this](TSystemSound s) { sounds.push_back(s); };
    scene = std::make_unique<TLcfMenuScene>();
    world->system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Menu);
  }

  void TearDown() override {
    // Takes things down from user to used: the scene, then the window environment with its
    // pointers to the graphic and the input, then the graphic before its glyphs. The world goes
    // before the state, whose system section it points to.
    scene.reset();
    MenuSoundListener() = nullptr;
    Ui().Windows = TWindowEnvironment{};
    Ui().Graphic.reset();
    Ui().Glyphs.reset();
    world.reset();
    // Needs state->map, so it has to run before the state is released.
    links_.Uninstall(state->map);
    SetGameState(nullptr);
    state.reset();
    DataBase().Reset();
  }

  static void Named(int id, const char* name, TItemType type) {
    TLcfItemItem& item = DataBase().items.ById(id);
    item.name = name;
    item.type = static_cast<uint8_t>(type);
  }
  TLcfItemItem& Item(int id) { return DataBase().items.ById(id); }
  TLcfSkillItem& Skill(int id) { return DataBase().skills.ById(id); }
  TLcfgPlayerItem& Actor(int id) { return actors->Actor(id); }

  // One pass of the frame loop while the menu is the current scene.
  void Frame() {
    // Input is updated first so that the scene sees the key events queued since the last frame.
    world->input.Update();
    // Once a choice has changed the scene index the menu no longer runs, but input and display go
    // on, so a test can keep calling Frame() after leaving the menu.
    if (world->system.SceneIndex == static_cast<uint8_t>(TSceneIndex::Menu)) {
      scene->Update();
      scene->Draw();
    }
    world->draw.WaitFrame();
  }
  void Idle(int frames = 12) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  // A key goes down for one frame, then the scene runs a few frames (windows open).
  void Press(int virtualKey, int idle = 12) {
    // With the default idle count a press takes 13 frames: one with the key down and 12 after its
    // release. Down() and Right() idle for only 2, so each of their presses takes 3.
    world->input.HandleEvent({platform::EventType::KeyDown, virtualKey});
    Frame();
    world->input.HandleEvent({platform::EventType::KeyUp, virtualKey});
    Idle(idle);
  }
  void Decide() { Press(platform::vk::kEnter); }
  void Cancel() { Press(platform::vk::kEscape); }
  void Down(int n = 1) {
    for (int i = 0; i < n; ++i) Press(platform::vk::kDown, 2);
  }
  void Right() { Press(platform::vk::kRight, 2); }
  // Opens the menu and moves the command cursor to `row`.
  void OpenAt(int row) {
    // Lets the windows open before the first key. OpenAt(2) runs 12 idle frames and two presses of
    // 3 frames, 18 in all, and counts rows from where the cursor starts.
    Idle();
    Down(row);
  }
  // Counts over everything recorded in sounds so far, not just since the last key.
  int Buzzes() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), TSystemSound::Buzzer)); }
  const TNimbraBoard& Screen() const { return world->draw.Board; }

  // The links of the game state's map, which a test may override.
  TestLinks& WorldLinks() { return links_; }

  // Declared before world, which points into it; members are destroyed in reverse order, so the
  // state would outlive the world even without TearDown.
  std::unique_ptr<TLcfgSaveData> state;
  TestLinks links_;
  std::unique_ptr<MainWorld> world;
  // actors and party are not owned: both point into state and are invalid once it is released.
  TLcfgPlayer* actors = nullptr;
  TLcfgPartyInfo* party = nullptr;
  std::unique_ptr<TLcfMenuScene> scene;
  std::vector<TSystemSound> sounds;
};

}  // namespace qav::test
