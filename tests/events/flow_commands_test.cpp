// The flow commands as the interpreter runs them: branches with their else lines,
// labels, loops and break, switch and variable lines refreshing the events, key input
// by parameter count, erasing the event and the scene requests.
#include <gtest/gtest.h>

#include "player/engine/RuntimeData.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "tests/events/FlowRig.h"
#include "tests/events/ScriptBuilder.h"

namespace qav {
namespace {

using test::FlowHost;
using test::Row;
using test::Script;

// Variable v := value.
Row SetVar(int32_t v, int32_t value, int32_t indent = 0) { return {10220, indent, "", {0, v, 0, 0, 0, value}}; }
// Variable v += 1.
Row AddOne(int32_t v, int32_t indent = 0) { return {10220, indent, "", {0, v, 0, 1, 0, 1}}; }

// The limit of 10 frames keeps a list that goes on waiting from hanging the test. Nothing is
// reported when it is reached; the caller's checks on the variables have to show it.
void RunToEnd(TLcfgScripter& s) {
  for (int i = 0; i < 10 && s.IsRunning(); ++i) s.RunFrame();
}

TEST(FlowCommands, ConditionTakesItsBranchOrTheElseBranch) {
  for (bool on : {true, false}) {
    FlowHost host;
    host.system.SetSwitch(4, on);
    TLcfgScripter s;
    s.StartList(1, Script({{12010, 0, "", {0, 4, 0}},  // switch 4 is on
                           SetVar(1, 1, 1),
                           {22010, 0},
                           SetVar(1, 2, 1),
                           {22011, 0},
                           AddOne(2),
                           {0}}));
    RunToEnd(s);
    EXPECT_EQ(host.system.GetVariable(1), on ? 1 : 2);
    EXPECT_EQ(host.system.GetVariable(2), 1) << "the line after the construct runs";
  }
}

TEST(FlowCommands, NestedConditionsKeepTheirOwnOutcomeBytes) {
  FlowHost host;
  host.system.SetVariable(5, 3);
  TLcfgScripter s;
  // The inner condition fails (3 >= 4) after the outer one held, so its else body sets variable 2.
  // The outer else line comes later and must still find the outer outcome; if the inner one had
  // replaced it, variable 3 would become 1.
  s.StartList(1, Script({{12010, 0, "", {1, 5, 0, 3, 0}},      // variable 5 == 3: true
                         {12010, 1, "", {1, 5, 0, 4, 1}},      // variable 5 >= 4: false
                         SetVar(1, 1, 2),
                         {22010, 1},
                         SetVar(2, 1, 2),
                         {22011, 1},
                         {22010, 0},
                         SetVar(3, 1, 1),
                         {22011, 0},
                         {0}}));
  RunToEnd(s);
  EXPECT_EQ(host.system.GetVariable(1), 0);
  EXPECT_EQ(host.system.GetVariable(2), 1);
  EXPECT_EQ(host.system.GetVariable(3), 0);
}

TEST(FlowCommands, JumpsFindTheFirstLabelFromTheTopOrGoOn) {
  // Label 2 lies further down, so the jump passes over AddOne(2). No line carries label 9, so the
  // list goes on with the next line. Variable 1 stays at 1 either way, since neither case runs the
  // top again.
  for (int32_t label : {2, 9}) {
    FlowHost host;
    TLcfgScripter s;
    s.StartList(1, Script({{12110, 0, "", {1}},
                           AddOne(1),
                           {12120, 0, "", {label}},
                           AddOne(2),
                           {12110, 0, "", {2}},
                           AddOne(3),
                           {0}}));
    RunToEnd(s);
    EXPECT_EQ(host.system.GetVariable(1), 1);
    EXPECT_EQ(host.system.GetVariable(2), label == 2 ? 0 : 1) << "label " << label;
    EXPECT_EQ(host.system.GetVariable(3), 1);
  }
}

TEST(FlowCommands, LoopsRepeatUntilABreak) {
  FlowHost host;
  // Variable 1 goes 1, 2, 3, and the third pass meets 3 >= 3. The break stands at indent 2, inside
  // the branch, and has to leave the loop at indent 0 from there.
  TLcfgScripter s;
  // loop: v1 += 1; if v1 >= 3: break; end loop; v2 := v1
  s.StartList(1, Script({{12210, 0},
                         AddOne(1, 1),
                         {12010, 1, "", {1, 1, 0, 3, 1}},
                         {12220, 2},
                         {22011, 1},
                         {22210, 0},
                         SetVar(2, 7),
                         {0}}));
  RunToEnd(s);
  EXPECT_EQ(host.system.GetVariable(1), 3);
  EXPECT_EQ(host.system.GetVariable(2), 7);
}

TEST(FlowCommands, ABreakOutsideALoopRunsOnToTheEnd) {
  FlowHost host;
  TLcfgScripter s;
  s.StartList(1, Script({{12220, 0}, AddOne(1), {0}, AddOne(2)}));
  // A single frame must be enough: no loop end follows the break, so the list is over at once and
  // AddOne(1) does not run.
  s.RunFrame();
  EXPECT_FALSE(s.IsRunning());
  EXPECT_EQ(host.system.GetVariable(1), 0);
}

TEST(FlowCommands, SwitchVariableAndTimerLinesRefreshTheEvents) {
  FlowHost host;
  TLcfgPartyInfo& party = host.state.partyInfo;
  TLcfgScripter s;
  s.StartList(1, Script({{10210, 0, "", {1, 2, 4, 0}},          // switches 2..4 on
                         {10220, 0, "", {1, 3, 1, 0, 0, 9}},    // a reversed range: nothing
                         {10230, 0, "", {0, 0, 90, 0, 0, 0}},   // timer 1 := 90 s
                         {10230, 0, "", {1, 0, 0, 1, 0, 0}},    // start it
                         {0}}));
  RunToEnd(s);
  EXPECT_TRUE(host.system.GetSwitch(2) && host.system.GetSwitch(4));
  // If the range 3 to 1 were turned round, both variables would hold 9 and the sum would be 18.
  EXPECT_EQ(host.system.GetVariable(1) + host.system.GetVariable(3), 0);
  EXPECT_EQ(party.TimerSeconds(0), 90);
  EXPECT_TRUE(party.Timer(0).running && party.Timer(0).visible);
  // Matches one refresh for each of the four lines: three switches set by one line count once, and
  // the reversed range counts although it writes nothing.
  EXPECT_EQ(host.refreshes, 4);
}

TEST(FlowCommands, KeyInputAcceptsByParameterCount) {
  struct Case {
    const char* name;
    std::vector<int32_t> params;
    bool directions, digits, arithmetic, measure, shift, down, up;
    int32_t timeVariable;
  } cases[] = {
      {"5: the old form", {1, 0, 1, 1, 0}, true, false, false, false, false, false, false, 0},
      {"9: digits, arithmetic, time", {1, 0, 1, 1, 0, 1, 1, 8, 1}, true, true, true, true, false, false, false, 8},
      {"10: separate keys", {1, 0, 1, 1, 0, 1, 1, 0, 0, 1}, false, false, false, false, true, true, true, 0},
      {"10: all four become the group", {1, 0, 0, 1, 0, 0, 1, 1, 1, 1}, true, false, false, false, false, false,
       false, 0},
      {"14: both", {1, 0, 1, 1, 0, 1, 0, 6, 0, 1, 0, 0, 0, 1}, false, true, false, false, true, false, true, 6},
  };
  // The same leading values mean different things by count. With 5 or 9 parameters the third one
  // turns on the directions; with 10 or 14 it does not, and the last five stand for shift and four
  // single directions, beginning with down and ending with up. In the 14 form digits and the time
  // variable keep their places from the 9 form, so variable 6 is stored although measuring is off.
  for (const Case& c : cases) {
    FlowHost host;
    TLcfgScripter s;
    s.StartList(1, Script({{11610, 0, "", c.params}, {0}}));
    // Runs the input line alone, so the checks see the flags just as that line left them.
    s.ExecuteOne();
    EXPECT_EQ(s.keyDirections, c.directions) << c.name;
    EXPECT_EQ(s.keyDigits, c.digits) << c.name;
    EXPECT_EQ(s.keyArithmetic, c.arithmetic) << c.name;
    EXPECT_EQ(s.keyMeasure, c.measure) << c.name;
    EXPECT_EQ(s.keyShift, c.shift) << c.name;
    EXPECT_EQ(s.keyDown, c.down) << c.name;
    EXPECT_EQ(s.keyUp, c.up) << c.name;
    EXPECT_EQ(s.timeVariable, c.timeVariable) << c.name;
    EXPECT_FALSE(s.keyInput) << c.name << ": no wait asked";
  }
}

TEST(FlowCommands, KeyInputStoresHeldKeysAtOnceOrWaitsForAPress) {
  FlowHost host;
  TLcfgScripter s;
  host.input.Held = InputBit(TInputButton::Decision);
  // The first line has 0 as its second parameter and stores the held key without waiting, so both
  // lines run in one frame. The second waits and accepts digits only, so the decision key still
  // held does not end it.
  s.StartList(1, Script({{11610, 0, "", {4, 0, 1, 1, 1}}, {11610, 0, "", {5, 1, 0, 0, 0, 1, 0, 6, 1}}, {0}}));
  s.RunFrame();
  EXPECT_EQ(host.system.GetVariable(4), 5) << "decision held";
  EXPECT_TRUE(s.keyInput);
  // These 11 frames and the one with the press make 12. At 60 frames a second that is 12 / 60 =
  // 0.2 s, stored as 2 in variable 6.
  for (int i = 0; i < 11; ++i) s.RunFrame();
  EXPECT_TRUE(s.keyInput);
  host.input.Pressed = InputBit(DigitButton(3));
  s.RunFrame();
  EXPECT_FALSE(s.keyInput);
  // A digit is stored with 10 added, 3 as 13, which keeps it apart from codes such as the 5 for
  // decision.
  EXPECT_EQ(host.system.GetVariable(5), 13);
  EXPECT_EQ(host.system.GetVariable(6), 2) << "12 frames are two tenths of a second";
}

TEST(FlowCommands, EraseAndSceneRequests) {
  FlowHost host;
  struct Case {
    int32_t code;
    std::vector<int32_t> params;
    int scene;
  } cases[] = {{11950, {}, 1}, {11910, {}, 5}, {12420, {}, 7}};
  for (const Case& c : cases) {
    // Cleared for each case, so a scene left by the one before cannot pass for this one's request.
    host.system.SceneIndex = 0;
    TLcfgScripter s;
    s.StartList(1, Script({{c.code, 0, "", c.params}, {0}}));
    s.ExecuteOne();
    EXPECT_EQ(host.system.SceneIndex, c.scene) << c.code;
  }
  EXPECT_FALSE(Runtime().SaveSceneLoads);
  host.system.SceneIndex = 0;
  TLcfgScripter s;
  s.StartList(6, Script({{11930, 0, "", {0}}, {11960, 0, "", {0}}, {12320}, {0}}));
  s.RunFrame();
  EXPECT_FALSE(host.system.saveAllowed);
  EXPECT_FALSE(host.system.menuAllowed);
  EXPECT_EQ(host.erased, std::vector<int32_t>{6});
}

}  // namespace
}  // namespace qav

namespace qav {
namespace {

// The chunk of code 22 in a saved interpreter: its length byte and data.
std::vector<uint8_t> KeyVariableChunk(const std::vector<uint8_t>& saved) {
  // The record is a list of (code, length, data); every code and length here is below 128.
  for (size_t i = 0; i + 1 < saved.size() && saved[i] != 0;) {
    // The length is read as one byte, which holds only below 128. A first chunk 01 01 00 moves i
    // from 0 to 3, the next code. Data bytes may be larger, since they are stepped over and not
    // read as codes.
    const uint8_t code = saved[i], length = saved[i + 1];
    if (code == 22) return {saved.begin() + static_cast<long>(i) + 2, saved.begin() + static_cast<long>(i) + 2 + length};
    i += 2 + length;
  }
  // Empty means that the record has no such chunk. Each id tested below is expected to store one,
  // so an empty result fails the comparison.
  return {};
}

TEST(FlowCommands, KeyInputVariableSurvivesASaveWhateverItsId) {
  struct Case {
    int32_t id;
    std::vector<uint8_t> stored;
  } cases[] = {{7, {7}}, {255, {255}}, {300, {44, 1, 0, 0}}, {100000, {0xA0, 0x86, 0x01, 0x00}}};
  for (const Case& c : cases) {
    TLcfgScripter s;
    s.keyInput = true;
    s.keyVariable = c.id;
    TWriteStream out;
    s.SaveToStream(out);
    EXPECT_EQ(KeyVariableChunk(out.Bytes()), c.stored) << c.id << ": the format's byte while it fits";
    TLcfgScripter back;
    TReadStream in(out.Bytes());
    back.LoadFromStream(in);
    EXPECT_EQ(back.keyVariable, c.id);
    EXPECT_TRUE(back.keyInput);
  }
}

}  // namespace
}  // namespace qav

#include "player/events/GameSources.h"
#include "player/state/SaveData.h"

namespace qav {
namespace {

TEST(GameSources, ReadThePartyTimersAndTheVehicleAboard) {
  TLcfgSaveData game;
  TLcfgPartyInfo& party = game.partyInfo;
  party.gold = 321;
  party.SetTimer(1, 42);
  party.members = {3, 1};
  TGameOperandSource operands(&game.EventWorld());
  // Both sources are made before the party boards the ship, yet the checks below expect the change
  // to show: they must read the live state at each call and not keep a copy.
  TGameConditionSource conditions(&game.EventWorld());
  EXPECT_EQ(operands.GameData(0), 321);
  // Two is the number of party members set above, not one of their ids.
  EXPECT_EQ(operands.GameData(2), 2);
  EXPECT_EQ(operands.GameData(9), 42);
  EXPECT_EQ(conditions.TimerSeconds(1), 42);
  EXPECT_EQ(conditions.CharacterFacing(4711), -1) << "no such event";
  TLcfgParty& walker = game.party;
  walker.aboard = true;
  walker.vehicleType = kVehicleShip;
  EXPECT_FALSE(conditions.RidesVehicle(0));
  EXPECT_TRUE(conditions.RidesVehicle(1));
  walker.aboard = false;
  // The vehicle type is still the ship here, so the type alone must not count as riding; the party
  // has to be aboard as well.
  EXPECT_FALSE(conditions.RidesVehicle(1));
  walker.vehicleType = kVehicleNone;
}

}  // namespace
}  // namespace qav
