// Builds event command lists line by line, keeping the indentation of branches.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "player/data/LD_EventScript.h"
#include "player/data/LD_MoveRoute.h"

namespace qav::demo {

// Move command codes of routes.
namespace move {
inline constexpr int kUp = 0, kRight = 1, kDown = 2, kLeft = 3, kRandom = 8, kToParty = 9, kForward = 11,
                     kFaceUp = 12, kFaceRight = 13, kFaceDown = 14, kFaceLeft = 15, kTurnRight = 16, kWait = 23,
                     kJumpStart = 24, kJumpEnd = 25, kSpeedUp = 28, kSpeedDown = 29, kThroughOn = 36, kThroughOff = 37;
}

// Targets of character commands.
inline constexpr int kParty = 10001, kThisEvent = 10005;

class Script {
public:
  // Texts are given in UTF-8 and stored in code page 950.
  Script& Line(int32_t code, std::vector<int32_t> params = {}, const std::string& utf8 = "");
  // A message; '\n' separates its lines (at most four).
  Script& Message(const std::string& utf8);
  Script& Face(const std::string& file, int index, bool right = false);
  Script& NoFace();
  Script& MessageOptions(bool transparent, int position, bool avoidParty = true, bool eventsContinue = false);
  // Choices: Choices(...), then Case(0) ... Case(n-1), then EndChoices(). `cancel`: 0 none, n chooses n - 1.
  Script& Choices(std::initializer_list<std::string> options, int cancel);
  Script& Case(int index);
  Script& EndChoices();
  // Conditions: If(p0, p1, ...), optional Else(), EndIf().
  Script& If(std::vector<int32_t> params, const std::string& utf8 = "");
  Script& IfSwitch(int id, bool on = true) { return If({0, id, on ? 0 : 1}); }
  Script& IfVariable(int id, int compare, int value) { return If({1, id, 0, value, compare}); }
  Script& Else();
  Script& EndIf();
  Script& Switch(int id, bool on);
  Script& Variable(int id, int operation, int value);  // 0 set, 1 add, 2 sub, ...
  Script& VariableRandom(int id, int low, int high);
  Script& Gold(int amount);                            // negative: lose
  Script& Item(int id, int count);                     // negative: lose
  Script& Teleport(int map, int x, int y, int direction = 0);
  Script& Sound(const std::string& name, int volume = 100, int tempo = 100);
  Script& Music(const std::string& name, int fadeIn = 0, int volume = 100);
  Script& Wait(int tenths);
  Script& Tint(int r, int g, int b, int sat, int tenths, bool wait);
  Script& Flash(int r, int g, int b, int strength, int tenths, bool wait);
  Script& Shake(int power, int speed, int tenths, bool wait);
  Script& Weather(int type, int strength);
  // A movie of folder Movie in the rectangle (x, y, width, height).
  Script& Movie(const std::string& name, int x, int y, int width, int height);
  Script& ShowPicture(int number, const std::string& name, int x, int y, int zoom = 100, int transparency = 0);
  Script& MovePicture(int number, int x, int y, int zoom, int transparency, int tenths, bool wait);
  Script& ErasePicture(int number);
  Script& Route(int target, std::initializer_list<int> commands, bool repeat = false, bool skip = false);
  Script& WaitForMoves();
  Script& Animation(int id, int target, bool wait);
  // Battle: Battle(...), then the outcome branches OnVictory/OnEscape/OnDefeat, then EndBattle().
  Script& Battle(int troop, int escapeMode, int defeatMode, bool firstStrike = false);
  Script& OnVictory();
  Script& OnEscape();
  Script& OnDefeat();
  Script& EndBattle();
  Script& Shop(int kind, int messages, std::initializer_list<int> goods);
  Script& Inn(int messages, int price);
  Script& OnStay();
  Script& OnLeave();
  Script& EndInn();
  Script& NameInput(int actor);
  Script& Timer(int seconds, bool start);
  Script& TimerStop();
  Script& Party(int actor, bool add);
  Script& Vehicle();   // board or leave the vehicle in front
  Script& Save();
  Script& EraseEvent();
  Script& CallCommon(int id);
  Script& GameOver();
  Script& FullRecovery();
  TLcfEventScriptList Build() const;

private:
  TLcfEventScriptList list_;
  int indent_ = 0;
  std::vector<int> open_;  // indents of the open branching commands
  std::vector<std::string> choiceTexts_;
};

// A move route for a page's custom movement.
void FillRoute(TLcfMoveRoute& route, std::initializer_list<int> commands, bool repeat = true, bool skip = true);

}  // namespace qav::demo
