// The benchmarks' large made-up game files.
#include "bench/data/BenchGame.h"

#include <string>

#include "player/data/DataBaseObj.h"
#include "player/data/LD_Map.h"

namespace qav::bench {
namespace {

// Texts of the lengths a game's messages and descriptions have.
std::string Sentence(int seed, size_t length) {
  static const char* words[] = {"the", "old", "lighthouse", "keeper", "said", "that", "ships", "no", "longer",
                                "come", "north", "since", "winter", "storm", "took", "bridge", "village"};
  std::string s;
  // Words are picked by stepping 3 through a table of 17, so all 17 appear before one repeats, and
  // seeds 17 apart give the same text. Seed 0 starts "the keeper ships come". The loop stops once
  // the text is at least `length` long, so it usually overshoots.
  for (int i = 0; s.size() < length; ++i) {
    if (!s.empty()) s.push_back(' ');
    s += words[static_cast<size_t>(seed * 7 + i * 3) % std::size(words)];
  }
  // Cuts the overshoot to the exact length, in the middle of a word if need be: Sentence(0, 14) is
  // "the keeper shi". File sizes thus depend on the lengths asked for and not on the words.
  s.resize(length);
  return s;
}

// A command list of `lines` commands like an event page of a story scene: messages with
// continuation lines, choices, branches, switch and variable operations, waits, sounds,
// pictures, tints and move routes, nested by the branches.
TLcfEventScriptList Script(int lines, int seed) {
  TLcfEventScriptList list;
  int indent = 0;
  for (int i = 0; i < lines; ++i) {
    // 5 and 16 share no factor, so 16 steps in a row reach each case once, in a scattered order
    // that `seed` shifts. Seed 0 gives 0, 5, 10, 15, 4 and so on. `lines` counts these steps, not
    // the entries written: a message step adds two and a choice seven, so a full round adds 26 or
    // 27.
    const int k = (i * 5 + seed) % 16;
    switch (k) {
      case 0:
      case 1:
      case 2:
        list.lines.push_back({10110, indent, Sentence(seed + i, 38), {}});
        list.lines.push_back({20110, indent, Sentence(seed + i + 1, 44), {}});
        break;
      case 3:
        // A choice with its two cases and its end.
        list.lines.push_back({10140, indent, "Yes/No", {1}});
        // Each case's body sits one indent deeper than its heading and ends with a code 10 entry
        // at that deeper indent. `indent` itself is not changed, since the whole choice is written
        // within this one step.
        list.lines.push_back({20140, indent, "Yes", {0}});
        list.lines.push_back({10110, indent + 1, Sentence(seed + i + 2, 30), {}});
        list.lines.push_back({10, indent + 1, "", {}});
        list.lines.push_back({20140, indent, "No", {1}});
        list.lines.push_back({10, indent + 1, "", {}});
        list.lines.push_back({20141, indent, "", {}});
        break;
      case 4:
        list.lines.push_back({12010, indent, "", {1, seed % 500 + 1, 0, i % 3, 0, 0}});
        // The branch stays open across the following steps until case 5 or the closing loop ends
        // it. Cases 4 and 5 take turns as `i` grows, so `indent` is only ever 0 or 1.
        ++indent;
        break;
      case 5:
        // Case 5 can come before the first case 4, as with seed 0 where it is the second step.
        // With no branch to close, a plain command is written instead, which keeps `indent` from
        // going negative.
        if (indent > 0) {
          // Order matters: the code 10 entry belongs to the body and needs the inner indent, while
          // 22011 belongs to the branch and needs the outer one.
          list.lines.push_back({10, indent, "", {}});
          --indent;
          list.lines.push_back({22011, indent, "", {}});
        } else {
          list.lines.push_back({11410, indent, "", {20}});
        }
        break;
      case 6: list.lines.push_back({10210, indent, "", {0, seed % 1000 + 1, seed % 1000 + 1, i % 2}}); break;
      case 7: list.lines.push_back({10220, indent, "", {0, i % 900 + 1, i % 900 + 1, 1, 0, 5, 0}}); break;
      case 8: list.lines.push_back({11550, indent, "Decision2", {100, 100, 50}}); break;
      case 9:
        list.lines.push_back({11110, indent, "Portrait", {1, 0, 160, 120, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0}});
        break;
      case 10: list.lines.push_back({11030, indent, "", {100, 90, 80, 100, 30, 1}}); break;
      case 11: {
        TLcfEventScriptLine route{11330, indent, "", {10005, 8, 0, 0}};
        // Adds 12 to 31 values after the four fixed ones, each in 0..11. Steps of 3 modulo 12 give
        // just four different values per route: with i = 1 they run 1, 4, 7, 10, 1.
        for (int s = 0; s < 12 + seed % 20; ++s) route.params.push_back((s * 3 + i) % 12);
        list.lines.push_back(std::move(route));
        break;
      }
      case 12: list.lines.push_back({10230, indent, "", {seed % 100 + 1, 1, 0, 0, 0, 10}}); break;
      case 13: list.lines.push_back({10310, indent, "", {0, 0, 100}}); break;
      case 14: list.lines.push_back({10150, indent, "", {0, i % 900 + 1, 3, 1, 0}}); break;
      default:
        // An author's note: a comment and its continuation line.
        list.lines.push_back({12410, indent, Sentence(seed + i + 5, 24), {}});
        list.lines.push_back({22410, indent, Sentence(seed + i + 6, 20), {}});
        break;
    }
  }
  // Closes a branch the last steps left open, in the same order as case 5, so that the list ends
  // at indent 0.
  while (indent > 0) {
    list.lines.push_back({10, indent, "", {}});
    --indent;
    list.lines.push_back({22011, indent, "", {}});
  }
  // A default entry ends the list, so even a script of zero steps holds one entry.
  list.lines.push_back({});
  return list;
}

}  // namespace

std::vector<uint8_t> RealisticDataBase() {
  TLcfDataBase db;
  db.switches.Resize(3000);
  db.variables.Resize(3000);
  // One index runs over both lists but is bounded by the switches alone, so the variables need at
  // least as many records.
  for (size_t i = 0; i < db.switches.Count(); ++i) {
    // A new prefix starts every 300 switches, Ch0 to Ch9: number 650 gets "Ch2 " and 14 letters of
    // text.
    db.switches.ItemAt(i)->name = "Ch" + std::to_string(i / 300) + " " + Sentence(static_cast<int>(i), 14);
    db.variables.ItemAt(i)->name = "Var " + Sentence(static_cast<int>(i) + 3, 12);
  }
  db.actors.Resize(40);
  for (size_t i = 0; i < db.actors.Count(); ++i) {
    auto* a = db.actors.ItemAt(i);
    a->name = "Hero " + std::to_string(i);
    a->title = "Wanderer";
    a->charsetName = "Actor" + std::to_string(i % 4);
    a->faceName = "Faces" + std::to_string(i % 4);
    // The remainder is taken before the 100 is added, so values stay in 100..999 and fit 16 bits:
    // c = 130 gives 910 % 900 + 100 = 110.
    for (size_t c = 0; c < a->curves.size(); ++c) a->curves[c] = static_cast<uint16_t>(100 + c * 7 % 900);
    a->learning.Resize(20);
    for (size_t l = 0; l < a->learning.Count(); ++l) {
      // Levels run 1, 5, 9 up to 77, and the skill numbers 1 to 20 stay within the 400 skills made
      // below.
      a->learning.ItemAt(l)->level = static_cast<int32_t>(l * 4 + 1);
      a->learning.ItemAt(l)->skillId = static_cast<int32_t>(l + 1);
    }
  }
  db.skills.Resize(400);
  for (size_t i = 0; i < db.skills.Count(); ++i) {
    auto* s = db.skills.ItemAt(i);
    s->name = "Skill " + std::to_string(i);
    s->description = Sentence(static_cast<int>(i), 40);
    s->message1 = " casts a spell!";
    s->sound.fileName = "Magic" + std::to_string(i % 9);
    s->spCost = static_cast<int32_t>(i % 40);
    s->power = static_cast<int32_t>(i * 3 % 400);
  }
  db.items.Resize(400);
  for (size_t i = 0; i < db.items.Count(); ++i) {
    auto* it = db.items.ItemAt(i);
    it->name = "Item " + std::to_string(i);
    it->description = Sentence(static_cast<int>(i) + 11, 40);
    it->price = static_cast<int32_t>(i * 25);
    it->attack = static_cast<int32_t>(i % 50);
  }
  db.enemies.Resize(200);
  for (size_t i = 0; i < db.enemies.Count(); ++i) {
    auto* e = db.enemies.ItemAt(i);
    e->name = "Monster " + std::to_string(i);
    e->fileName = "Beast" + std::to_string(i % 20);
    e->maxHP = static_cast<int32_t>(50 + i * 10);
    e->exp = static_cast<int32_t>(i * 3);
    e->actions.Resize(4);
    for (size_t k = 0; k < e->actions.Count(); ++k) e->actions.ItemAt(k)->skillId = static_cast<int32_t>(k + 1);
  }
  db.troops.Resize(300);
  for (size_t i = 0; i < db.troops.Count(); ++i) {
    auto* t = db.troops.ItemAt(i);
    t->name = "Troop " + std::to_string(i);
    t->members.Resize(static_cast<int32_t>(2 + i % 4));
    t->pages.Resize(2);
    // The seed i + p makes a troop's two pages differ, though its second page equals the first
    // page of the next troop.
    for (size_t p = 0; p < t->pages.Count(); ++p) t->pages.ItemAt(p)->commands = Script(12, static_cast<int>(i + p));
  }
  db.animations.Resize(250);
  for (size_t i = 0; i < db.animations.Count(); ++i) {
    auto* a = db.animations.ItemAt(i);
    a->name = "Animation " + std::to_string(i);
    a->fileName = "Effect" + std::to_string(i % 30);
    a->timings.Resize(6);
    for (size_t k = 0; k < a->timings.Count(); ++k) {
      // Timings fall on frames 1, 3, 5 up to 11, within the 12 frames made below.
      a->timings.ItemAt(k)->frame = static_cast<int32_t>(k * 2 + 1);
      a->timings.ItemAt(k)->sound.fileName = "Hit" + std::to_string(k);
    }
    a->frames.Resize(12);
    for (size_t f = 0; f < a->frames.Count(); ++f) {
      auto& cells = a->frames.ItemAt(f)->cells;
      cells.Resize(5);
      for (size_t c = 0; c < cells.Count(); ++c) {
        auto* cell = cells.ItemAt(c);
        // Cell numbers run on from frame to frame, 0 to 59 over the 12 frames of 5 cells.
        cell->cell = static_cast<int32_t>(f * 5 + c);
        cell->x = static_cast<int32_t>(c * 17) - 40;
        cell->y = static_cast<int32_t>(f * 3) - 20;
        cell->zoom = static_cast<int32_t>(80 + f * 5);
        cell->transparency = static_cast<int32_t>(c * 10);
      }
    }
  }
  db.states.Resize(20);
  for (size_t i = 0; i < db.states.Count(); ++i) {
    auto* st = db.states.ItemAt(i);
    st->name = "State " + std::to_string(i);
    st->messageAlly = " is " + Sentence(static_cast<int>(i), 18) + "!";
    st->messageEnemy = " is " + Sentence(static_cast<int>(i) + 1, 18) + "!";
    if (st->ID != 1) st->messageAlready = " is already so.";  // knock-out has none
    st->messageRecovered = " feels better.";
  }
  db.attributes.Resize(12);
  for (size_t i = 0; i < db.attributes.Count(); ++i) db.attributes.ItemAt(i)->name = "Element " + std::to_string(i);
  db.terrains.Resize(24);
  for (size_t i = 0; i < db.terrains.Count(); ++i) {
    db.terrains.ItemAt(i)->name = "Ground " + std::to_string(i);
    db.terrains.ItemAt(i)->backdrop = "Field" + std::to_string(i % 6);
  }
  db.classes.Resize(12);
  for (size_t i = 0; i < db.classes.Count(); ++i) {
    auto* c = db.classes.ItemAt(i);
    c->name = "Class " + std::to_string(i);
    c->learning.Resize(15);
    for (size_t l = 0; l < c->learning.Count(); ++l) c->learning.ItemAt(l)->skillId = static_cast<int32_t>(l * 3 + 1);
  }
  for (int code = 1; code <= TLcfVocabulary::kLastCode; ++code)
    if (std::string* text = db.vocabulary.Slot(code)) *text = Sentence(code, 10 + code % 14);
  db.system.boatName = "Boat";
  db.system.shipName = "Ship";
  db.system.airshipName = "Airship";
  db.system.titlePicture = "Title";
  db.system.gameOverPicture = "GameOver";
  db.system.systemGraphic = "System";
  db.chipsets.Resize(40);
  for (size_t i = 0; i < db.chipsets.Count(); ++i) {
    auto* cs = db.chipsets.ItemAt(i);
    cs->name = "Chipset " + std::to_string(i);
    cs->picture = "World" + std::to_string(i % 8);
    cs->terrain.fill(2);
    cs->lowerFlags.fill(7);
  }
  db.commonEvents.Resize(500);
  for (size_t i = 0; i < db.commonEvents.Count(); ++i) {
    db.commonEvents.ItemAt(i)->name = "Scene " + Sentence(static_cast<int>(i), 16);
    // Lengths cycle from 40 to 159 steps: event index 130 gets 40 + 10 = 50.
    db.commonEvents.ItemAt(i)->commands = Script(static_cast<int>(40 + i % 120), static_cast<int>(i));
  }
  return db.SaveToBytes();
}

std::vector<uint8_t> RealisticMap() {
  TLcfMap map;
  map.Resize(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      // The product varies the lower layer within 5000..5143, while the sum below gives the upper
      // layer diagonal stripes in 10000..10143. At (13, 12) they are 5012 and 10025.
      map.lower.SetTile(x, y, static_cast<uint16_t>(5000 + (x * y) % 144));
      map.upper.SetTile(x, y, static_cast<uint16_t>(10000 + (x + y) % 144));
    }
  // Townsfolk with a few lines, doors and chests, and a few cut scenes of long pages.
  for (int e = 1; e <= 160; ++e) {
    auto& ev = map.events.GetOrCreate(e);
    ev.name = "EV" + std::to_string(e);
    // Places the events side by side with no two on one tile: 1 to 99 fill row 0 from x = 1, and
    // 100 to 160 take row 1 from x = 0.
    ev.x = e % 100;
    ev.y = e / 100;
    const int pages = 1 + e % 3;
    for (int p = 1; p <= pages; ++p) {
      auto& page = ev.pages.GetOrCreate(p);
      page.charsetName = "People" + std::to_string(e % 8);
      // Only the first page of every twentieth event is long, with 150, 170 or 190 steps (event 20
      // gets 170). All other pages have 4 to 15.
      const int lines = e % 20 == 0 && p == 1 ? 150 + e % 60 : 4 + (e + p) % 12;
      page.commands = Script(lines, e + p);
      // Gives the route 0 to 5 default commands; only their number varies.
      page.moveRoute.commands.resize(static_cast<size_t>(e % 6));
    }
  }
  return map.SaveToBytes();
}

}  // namespace qav::bench
