// Map 1, Ember Vale: the village where the game starts.
#include "demo/game/Ids.h"
#include "demo/game/Maps.h"
#include "demo/rtp/Tiles.h"

namespace qav::demo {

// Builds the starting village. A character drawing and its legend go to a MapBuilder, houses and a
// few single cells are laid over it, and then events are added whose pages get command lists from
// Script chains. The events work together through shared switches and variables: kIntroDone
// retires the opening scene, kTalkCount links the villagers' talks to the girl's gift, and kRaceOn
// ties the boy, the well and the race clock together. kQuestStarted and kGolemDefeated are only
// read here. Event positions are plain map coordinates and have to match the drawn cells.
void BuildVillage(TLcfMap& map) {
  using namespace town;
  using namespace ids;
  // The map is 30 columns by 20 rows, and a cell's coordinates are its column and row in this
  // drawing. Tall things take two cells in one column: the lamp is 'l' at (10, 10) over 'I' at
  // (10, 11), and 't' stands over 'T' for trees. Moving one half, or something an event sits on,
  // means moving its partner too.
  const std::vector<std::string> rows = {
      "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",  // 0
      "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",  // 1
      "FF..........................FF",  // 2  houses are stamped on rows 3..6
      "FF..........................FF",  // 3
      "FF..........................FF",  // 4
      "FF..........................FF",  // 5
      "FF..........................FF",  // 6
      "FF...:......:.........:.....FF",  // 7
      "FF.::::::::::::::::::::::::.FF",  // 8
      "FF.:...t.......==.......t.:.FF",  // 9
      "FFb:...T..l...====..,,..T.:.FF",  // 10
      "FF.:......I...=f==..,,....:.FF",  // 11
      "FF.:..........====......w.:.FF",  // 12
      "FFoooo.........==...........FF",  // 13
      "Foooooo........:..#######...FF",  // 14
      "Foooooo.t......:..|ccccc|..bFF",  // 15
      "FFoooo..T..k...:..|ccccc|...FF",  // 16
      "FF.....b.....s.:..#######.h.FF",  // 17
      "FFFFFFFFFFFFFF.:.FFFFFFFFFFFFF",  // 18
      "FFFFFFFFFFFFFFF:FFFFFFFFFFFFFF",  // 19
  };
  // Each character used in the rows has an entry here, so a new one needs its line in both places.
  const std::map<char, Cell> legend = {
      {'F', Terrain(kForest)},          {'.', Terrain(kGrass)},
      {':', Terrain(kPath)},            {'=', Terrain(kCobble)},
      {'o', Water(kPond)},              {',', Plain(kFlowers)},
      {'t', Terrain(kGrass, kTreeTop)}, {'T', Terrain(kGrass, kTreeTrunk)},
      {'b', Terrain(kGrass, kBush)},    {'k', Terrain(kGrass, kBoulder)},
      {'l', Terrain(kGrass, kLampTop)}, {'I', Terrain(kGrass, kLampPost)},
      {'#', Terrain(kGrass, kFenceH)},  {'|', Terrain(kGrass, kFenceV)},
      {'c', Plain(kCrops)},             {'w', Plain(kWell)},
      {'s', Terrain(kGrass, kSign)},    {'h', Terrain(kGrass, kHay)},
      {'f', Animated(kFountain)},
  };
  MapBuilder b(map, kTownChips, rows, legend);
  // The fourth argument is the door's offset from the left wall: 3 + 2 = 5 here, 11 + 1 = 12 and
  // 19 + 3 = 22 below. The path stubs on row 7 sit at these same columns, 5, 12 and 22, so a moved
  // house needs its stub and its door event moved as well.
  b.House(3, 3, 6, 2, false, false);   // the elder's house, door at (5, 6)
  b.House(11, 3, 4, 1, false, true);   // the farmer's cottage, door at (12, 6)
  b.House(19, 3, 8, 3, true, false);   // the Lantern Inn, door at (22, 6)
  // The signs are on row 6, inside the inn's front wall and two cells to each side of its door.
  // They have to be set after House, which stamps those same cells.
  b.SetCell(20, 6, Plain(kWallInnSign));
  b.SetCell(24, 6, Plain(kWallShopSign));
  b.SetCell(2, 17, Terrain(kGrass, kFlowerPot));
  b.Join();

  // 1: the opening scene, once.
  {
    TLcfEventItem& e = b.Event("Intro", 0, 0);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Spot(p, kAutorun);
    // The movie's frame is centred on a 320 x 240 screen: (320 - 192) / 2 = 64 and (240 - 144) / 2
    // = 48. It ends at row 192, above the caption at 214. The tint and the picture move both take
    // 20 tenths without waiting, so they run for two seconds behind the first message.
    p.commands = Script()
                     .Tint(60, 60, 90, 100, 0, false)
                     .Weather(1, 1)
                     .ShowPicture(1, "Caption", 248, 214)  // the vale's name, below the movie's frame
                     .Wait(5)
                     .Movie("Sunrise", 64, 48, 192, 144)  // the vale at sunrise, framed over the rainy dusk
                     .Tint(100, 100, 100, 100, 20, false)  // the dusk lifts while the first words show
                     .MovePicture(1, 248, 206, 100, 100, 20, false)  // and the caption rises and fades
                     .Message("The lantern of Ember Vale is fading.\n餘燼谷的燈火漸漸熄滅了。")
                     .Face("Heroes", 0)
                     .Message("I should hurry to the elder's house.\n我得趕快去村長家。")
                     .NoFace()
                     .Message("What is your name?\n你叫什麼名字？")
                     .NameInput(kRin)
                     .ErasePicture(1)
                     .Weather(0, 0)
                     .Switch(kIntroDone, true)
                     .Build();
    // A page with no commands. It takes over once the scene's last command has set kIntroDone,
    // which keeps the autorun page from starting again.
    TLcfEventPageItem& done = MapBuilder::AddPage(e);
    Spot(done, kOnAction);
    When(done, kIntroDone);
  }
  // The target is a position inside the room plus the room's own offset on its map, so the door
  // still fits if the interior is shifted.
  Door(b, 5, 6, kElderHouse, 5 + kElderHouseLeft, 7 + kElderHouseTop, 0);  // 2
  Door(b, 22, 6, kInn, 7 + kInnLeft, 9 + kInnTop, 0);                     // 3
  {                                      // 4: the farmer's locked door
    // Sits on the cottage's door cell (12, 6) but only plays a sound and a message, with no way
    // in.
    TLcfEventItem& e = b.Event("Locked door", 12, 6);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Thing(p, "Objects", 2, 0);
    p.commands = Script().Sound("Buzzer").Message("The door is locked.\n門鎖著。").Build();
  }
  {  // 5: a woman strolling around the plaza; her words change with the quest
    TLcfEventItem& e = b.Event("Woman", 19, 11);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Villagers", 1, 2, kRandom);
    // Each talk adds one to kTalkCount, also when the same villager is asked again.
    p.commands = Script()
                     .Variable(kTalkCount, 1, 1)
                     .Face("Villagers", 1)
                     .Message("The lantern has burned\nfor a hundred years.\n這盞燈已經燃燒了一百年。")
                     .NoFace()
                     .Build();
    // After the golem's defeat this page takes over, and talks with her no longer count.
    TLcfEventPageItem& after = MapBuilder::AddPage(e);
    Person(after, "Villagers", 1, 2, kRandom);
    When(after, kGolemDefeated);
    after.commands = Script().Face("Villagers", 1).Message("You brought the ember back!\nThank you!\n謝謝你把火種帶回來！").NoFace().Build();
  }
  {  // 6: a boy running back and forth on a fixed route; he dares you to race him to the well
    TLcfEventItem& e = b.Event("Boy", 10, 13);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Villagers", 3, 1, kCustom);
    p.moveFrequency = 4;
    // Three steps right and three left add up to zero, so the boy runs between columns 10 and 13
    // and the repeated route begins where it ended.
    FillRoute(p.moveRoute, {move::kRight, move::kRight, move::kRight, move::kWait, move::kLeft, move::kLeft, move::kLeft, move::kWait});
    // Cancelling counts as option 2, which is Case(1), "Not now". The timer is started before
    // kRaceOn goes on: the race clock's page wakes with that switch and ends the race when it
    // finds the timer at zero, so the other order could lose the race at once.
    p.commands = Script()
                     .Variable(kTalkCount, 1, 1)
                     .Face("Villagers", 3)
                     .Message("Race you to the well! 15 seconds!\n比賽跑到井邊吧！給你十五秒。")
                     .Choices({"Sure!", "Not now"}, 2)
                     .Case(0)
                     .Message("Ready... go!\n預備……跑！")
                     .Timer(15, true)
                     .Switch(kRaceOn, true)
                     .Case(1)
                     .Message("Aww... you're no fun.\n唉……真沒意思。")
                     .EndChoices()
                     .NoFace()
                     .Build();
  }
  {  // 7: the farmer, who speaks Chinese only
    TLcfEventItem& e = b.Event("Farmer", 21, 13);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Villagers", 4, 2);
    p.commands = Script()
                     .Face("Villagers", 4)
                     .Message("今年的收成不錯。\n可是沒有燈火，夜裡很冷。")
                     .NoFace()
                     .Build();
  }
  {  // 8: a girl who counts how many people you talked to
    TLcfEventItem& e = b.Event("Girl", 6, 11);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Villagers", 2, 2, kRandom);
    // The count goes up before the test, so a talk that begins at 4 is tested as 5 and earns the
    // herb. The message prints variable 1 by its number, so it shows the right count only while
    // kTalkCount has that id.
    p.commands = Script()
                     .Variable(kTalkCount, 1, 1)
                     .Face("Villagers", 2)
                     .IfVariable(kTalkCount, 1, 5)
                     .Message("You talk to everyone! Take this.\n給你這個！")
                     .Item(kHerb, 1)
                     .Else()
                     .Message("Hello! You have talked \\V[1] times.\nTalk to 5 people for a gift!\n你已經聊了\\V[1]次。")
                     .EndIf()
                     .NoFace()
                     .Build();
  }
  {  // 9: the dog
    TLcfEventItem& e = b.Event("Dog", 9, 15);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Animals", 0, 2, kRandom);
    p.commands = Script().Message("Woof! Woof!\n汪！汪！").Build();
  }
  {  // 10: a chicken near the farm
    TLcfEventItem& e = b.Event("Chicken", 26, 15);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Animals", 3, 2, kRandom);
    p.moveFrequency = 5;
    p.commands = Script().Message("Cluck?").Build();
  }
  Chest(b, 27, 16, kVillageChest, kPotion, 2, "Potion");  // 11
  {  // 12: the save crystal
    TLcfEventItem& e = b.Event("Save crystal", 18, 13);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Person(p, "Objects", 3, 2);
    p.animationType = 3;
    // Cancelling leads to Case(1), which is left empty on purpose of the menu: nothing is saved
    // and the list simply ends.
    p.commands = Script()
                     .Sound("Save")
                     .Message("A warm light fills you. Save your journey?\n要記錄旅程嗎？")
                     .Choices({"Save", "Cancel"}, 2)
                     .Case(0)
                     .Save()
                     .Case(1)
                     .EndChoices()
                     .Build();
  }
  {  // 13: the sign by the south road
    // The sign's picture is the 's' cell at column 13 of row 17, and this event only adds the
    // words. The well and the fountain are built the same way on 'w' and 'f'.
    TLcfEventItem& e = b.Event("Sign", 13, 17);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Spot(p, kOnAction);
    p.layer = 1;
    p.commands = Script().Message("South: Vale Fields\n南：谷地原野").Build();
  }
  {  // 14: the road south; closed until the elder has spoken
    TLcfEventItem& e = b.Event("South road", 15, 19);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Spot(p, kOnTouch);
    // Column 15 is the only gap in the bottom row, so this one cell guards the way out. Without
    // the quest the party is moved up to (15, 18), off the event, so that walking south touches it
    // again. WaitForMoves holds the list until that step is done.
    p.commands = Script()
                     .IfSwitch(kQuestStarted)
                     .Teleport(kField, 20, 1, 2)
                     .Else()
                     .Message("I should see the elder first.\n我應該先去見村長。")
                     .Route(kParty, {move::kUp})
                     .WaitForMoves()
                     .EndIf()
                     .Build();
  }
  {  // 15: the well; the end of the boy's race
    TLcfEventItem& e = b.Event("Well", 24, 12);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Spot(p, kOnAction);
    p.layer = 1;
    // The timer is stopped and kRaceOn cleared before the message appears, so the race clock can't
    // declare a loss while the player is still reading. The message prints variable 4 by number,
    // which has to remain the id of kRacesWon.
    p.commands = Script()
                     .IfSwitch(kRaceOn)
                     .TimerStop()
                     .Switch(kRaceOn, false)
                     .Variable(kRacesWon, 1, 1)
                     .Face("Villagers", 3)
                     .Message("No way! You beat me!\nRaces you won: \\V[4]\n你贏了！")
                     .NoFace()
                     .Else()
                     .Message("The water is cold and clear.\n井水清澈冰涼。")
                     .EndIf()
                     .Build();
  }
  {  // 16: the fountain ripples the screen
    TLcfEventItem& e = b.Event("Fountain", 15, 11);
    TLcfEventPageItem& p = *e.pages.ItemAt(0);
    Spot(p, kOnAction);
    p.layer = 1;
    // Gold(-1) takes one coin for each toss. The flash lasts half a second and, with wait set, the
    // list ends only after it.
    p.commands = Script()
                     .Message("You toss a coin into the fountain.")
                     .Gold(-1)
                     .Flash(31, 31, 31, 20, 5, true)
                     .Build();
  }
  {  // 17: the race's clock; when the timer runs out first, the boy wins
    TLcfEventItem& e = b.Event("Race clock", 1, 0);
    // The first page does nothing and applies while no race is on. The parallel page added below
    // needs kRaceOn, so the timer is watched only during a race.
    TLcfEventPageItem& idle = *e.pages.ItemAt(0);
    Spot(idle, kOnAction);
    TLcfEventPageItem& p = MapBuilder::AddPage(e);
    Spot(p, kParallel);
    When(p, kRaceOn);
    p.commands = Script()
                     .If({2, 0, 1})  // timer 1 at 0 seconds or less
                     .TimerStop()
                     .Face("Villagers", 3)
                     .Message("Time's up! I win the race!\n時間到！我贏了！")
                     .NoFace()
                     // Last: the page change that follows ends this list.
                     .Switch(kRaceOn, false)
                     .EndIf()
                     .Build();
  }
}

}  // namespace qav::demo
