// The message window and its text: escape expansion, typing speed and codes, line
// limits, clipping, choices with cancel and price check, number input, the pool.
#include <gtest/gtest.h>

#include <map>

#include "SkinFixture.h"
#include "player/ui/MessageWindow.h"

namespace qav {
namespace {

// Drives a message window without a game: the rig supplies variables, actor names, gold and a
// sound log through hooks, and the tests feed lines, step frames and read the window's fields
// back. The usual path is Open, then choices or number settings, then TypeAll, then Frame with the
// keys under test; keys for choices count only once typing and the pause after it are over. The
// hooks capture the rig's address, so a rig must stay where it was built. The window is the last
// member and is therefore destroyed before the skin, input and system it uses.
struct MessageRig {
  MessageRig() {
    env.Graphic = &skin.skin;
    env.Input = &input;
    TMessageHooks hooks;
    hooks.System = &system;
    hooks.Sources.Variable = [this](int32_t n) { return system.GetVariable(n); };
    hooks.Sources.ActorName = [this](int32_t n) {
      auto it = actors.find(n);
      // An unknown actor gives an empty name, which is why \N[7] leaves nothing in the expanded
      // text.
      return it == actors.end() ? std::string() : it->second;
    };
    hooks.Sources.FirstMember = [this] { return firstMember; };
    hooks.Gold = [this] { return gold; };
    hooks.PlaySound = [this](TSystemSound s) { sounds.push_back(s); };
    window = std::make_unique<TLcfMessageWindow>(env, hooks);
  }
  testing::SkinFixture skin;
  TMultiInput input{nullptr};
  TWindowEnvironment env;
  TLcfgSystem system;
  std::map<int32_t, std::string> actors{{1, "Alex"}, {2, "Brin"}};
  int32_t firstMember = 0;
  int gold = 0;
  std::vector<TSystemSound> sounds;
  std::unique_ptr<TLcfMessageWindow> window;

  // The same window object is reused on each call, so a reference from an earlier Open stays valid
  // after the next one.
  TLcfMessageWindow& Open(std::initializer_list<std::string_view> lines) {
    window->OpenMessage();
    for (auto line : lines) window->AddLine(line);
    return *window;
  }
  // Frames until every line is typed (including the frame that finishes).
  int FramesToType() {
    int frames = 0;
    // The limit ends the loop for a text that waits for a key; without it such a line would hang
    // the test.
    while (window->Typing() && frames < 1000) {
      window->Update();
      ++frames;
    }
    return frames;
  }
  // Pressed and Repeated last for this one frame and are then cleared, so a key cannot act again
  // in the next Update. Held is left alone; a test that sets it keeps it.
  void Frame(TInputSet pressed = 0, TInputSet repeated = 0) {
    input.Pressed = pressed;
    input.Repeated = repeated;
    window->Update();
    input.Pressed = input.Repeated = 0;
  }
  // Types everything and lets the one-frame pause after typing pass.
  void TypeAll() {
    FramesToType();
    window->Update();
  }
};

TEST(MessageText, ParametersReadTheLeadingNumberAndCapOverflow) {
  struct Case {
    std::string_view text;
    int32_t value;
    size_t end;
  } cases[] = {
      {"[12x]rest", 12, 5},   {"[x1]", -1, 4},      {"[]", -1, 2},
      {"[7", 7, 2},           {"no bracket", -1, 0}, {"[99999999999]", 2147483647, 13},
      {"[-12]", -12, 5},
  };
  for (const Case& c : cases) {
    size_t pos = 0;
    // The position ends just past the closing bracket, as 5 for "[12x]rest", or at the end of the
    // text when the bracket is never closed, as 2 for "[7". Without an opening bracket it does not
    // move and the value is -1.
    EXPECT_EQ(ReadEscapeParameter(c.text, pos), c.value) << c.text;
    EXPECT_EQ(pos, c.end) << c.text;
  }
}

TEST(MessageText, AddTimeCodesExpandAndTheRestIsLeftForTyping) {
  MessageRig rig;
  // Variable 4 holds 2, so the nested \N[\V[4]] first becomes \N[2] and then "Brin". The negative
  // value of variable 3 must keep its sign in the text.
  rig.system.SetVariable(3, -12);
  rig.system.SetVariable(4, 2);
  const TMessageSources& s = rig.window->Hooks().Sources;
  struct Case {
    std::string_view in, out;
  } cases[] = {
      {"a\\V[3]b", "a-12b"},
      {"\\v[999999]", "0"},
      {"\\N[\\V[4]]!", "Brin!"},
      {"\\N[7]x", "x"},          // no such actor: nothing
      {"\\N[0]", ""},            // empty party: actor 0, which does not exist
      {"a\\_b", "a\x01" "b"},
      {"\\\\V[3]", "\\\\V[3]"},  // an escaped backslash starts no code
      {"\\C[2]\\!", "\\C[2]\\!"},
      {"end\\", "end\\"},        // nothing is read past a trailing backslash
      {"\xA5\x5C\xAF\xE0", "\xA5\x5C\xAF\xE0"},  // Big5 trail byte 0x5C is no backslash
      {"\xA5\x5CV[3]", "\xA5\x5CV[3]"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandMessageLine(c.in, 950, s), c.out) << c.in;
  // The source reads firstMember at each call, so actor 0 now stands for actor 1 without building
  // the window again.
  rig.firstMember = 1;
  EXPECT_EQ(ExpandMessageLine("\\N[0]", 950, s), "Alex");
}

TEST(MessageWindow, ColourAndSpeedCodesAreLimited) {
  struct Case {
    std::string_view line;
    int color, speed;
  } cases[] = {
      {"\\C[3]a\\C[25]b", 3, 1}, {"\\S[0]a", 0, 1}, {"\\s[99]a", 0, 20}, {"\\c[19]\\S[7]a", 19, 7},
  };
  // A colour out of range is ignored, so 25 leaves the earlier 3 in force, while a speed is
  // brought into range: 0 becomes 1 and 99 becomes 20.
  for (const Case& c : cases) {
    MessageRig rig;
    rig.Open({c.line});
    rig.FramesToType();
    EXPECT_EQ(rig.window->TextColor, c.color) << c.line;
    EXPECT_EQ(rig.window->TextSpeed, c.speed) << c.line;
  }
}

TEST(MessageWindow, TypingFramesFollowSpeedPairsAndCodes) {
  struct Case {
    std::string_view line;
    int frames;
  } cases[] = {
      {"AB", 1},            // a pair of single-byte characters in one frame at speed 1
      {"A$B", 2},           // A, then the pair "$B"
      {"ABCD", 2},
      {"A\\qB", 3},         // A | the unknown code costs a frame | B
      {"\\>ABCDEF\\.GH", 1},  // fast mode: the whole line at once, no pause
      {"A\\.B", 18},        // A | the code | 15 frames of pause | B
      {"\xA5\x5C\xAF\xE0", 2},  // two double-byte characters, one per frame
  };
  // Each case gets a new rig, since the speed and colour codes of one line stay in the window's
  // fields after typing.
  for (const Case& c : cases) {
    MessageRig rig;
    rig.Open({c.line});
    EXPECT_EQ(rig.FramesToType(), c.frames) << c.line;
  }
}

TEST(MessageWindow, ShiftTypesAtOnceOnlyInTestPlay) {
  for (bool testPlay : {false, true}) {
    MessageRig rig;
    rig.window->Hooks().TestPlay = [testPlay] { return testPlay; };
    // Held is set directly because it must last through all the typing frames. At speed 1 two
    // letters appear per frame, so six and four letters take 3 + 2 = 5 frames; with test play on,
    // both lines finish in the first.
    rig.input.Held = InputBit(TInputButton::Shift);
    rig.Open({"ABCDEF", "GHIJ"});
    EXPECT_EQ(rig.FramesToType(), testPlay ? 1 : 5);
  }
}

TEST(MessageWindow, AFifthLineIsIgnoredAndChoicesStartBelowTheLines) {
  MessageRig rig;
  TLcfMessageWindow& w = rig.Open({"1", "2", "3", "4"});
  // Four lines fill the window, so the fifth line and the choice are both dropped without an
  // error.
  w.AddLine("5");
  w.AddChoice("late");
  EXPECT_EQ(w.LineCount(), 4);
  EXPECT_EQ(w.ItemCount, 0);

  rig.Open({"question"});
  w.AddChoice("yes");
  w.AddChoice("no");
  // One line of 16 pixels below the 8 pixels at the top puts the first choice at y 24. Choices are
  // stored after the text lines with two spaces in front, so "no" is Lines[2].
  EXPECT_EQ(w.TopMargin, 24);
  EXPECT_EQ(w.ItemCount, 2);
  EXPECT_EQ(w.Lines[2], "  no");
}

TEST(MessageWindow, TextPastTheRightEdgeIsNotDrawn) {
  MessageRig rig;
  // Letters are 6 pixels apart from x 8, so number 49 starts at 8 + 6 * 49 = 302 and number 50 at
  // 308, which is 320 - 12, the first position where a single-byte character is no longer painted.
  rig.Open({std::string(60, 'H')});
  rig.FramesToType();
  const TNimbraSheet& content = rig.window->ContentSheet;
  auto inked = [&](int x0, int x1) {
    for (int y = 8; y < 24; ++y)
      for (int x = x0; x < x1; ++x)
        if (content.Row(y)[x] != 0) return true;
    return false;
  };
  EXPECT_TRUE(inked(8 + 6 * 49, 8 + 6 * 50)) << "the character at x 302 is drawn";
  // The range begins at 310 so that a shadow, which falls one pixel right of its letter, is not
  // taken for the next character.
  EXPECT_FALSE(inked(8 + 6 * 50 + 2, 320)) << "the character at x 308 is not";
}

TEST(MessageWindow, PlainMessageClosesOnAKeyOrByItself) {
  MessageRig rig;
  rig.Open({"hello"});
  rig.TypeAll();
  rig.Frame();
  EXPECT_EQ(rig.window->ClosePhase, 0);
  // The frame before had no key and left the window open, so it is this key that starts the
  // closing.
  rig.Frame(InputBit(TInputButton::Cancel));
  EXPECT_GT(rig.window->ClosePhase, 0);

  rig.Open({"bye\\^"});
  rig.TypeAll();
  rig.Frame();
  EXPECT_GT(rig.window->ClosePhase, 0);
}

TEST(MessageWindow, KeyWaitCodeHoldsTypingUntilAKey) {
  MessageRig rig;
  // In fast mode the line would be done in one frame, so typing that is still unfinished after
  // five frames can only be held by the key wait. The key both ends the wait and lets B appear in
  // the same frame.
  rig.Open({"\\>A\\!B"});
  for (int i = 0; i < 5; ++i) rig.Frame();
  EXPECT_TRUE(rig.window->Typing());
  EXPECT_TRUE(rig.window->KeyWait);
  rig.Frame(InputBit(TInputButton::Decision));
  EXPECT_FALSE(rig.window->Typing());
}

TEST(MessageWindow, ChoiceDecisionCancelAndPriceCheck) {
  const TInputSet decision = InputBit(TInputButton::Decision), cancel = InputBit(TInputButton::Cancel);
  struct Case {
    const char* name;
    int cancelChoice;
    bool priceCheck;
    TInputSet keys;
    int written;  // -1: nothing written
    bool closed;
    std::vector<TSystemSound> sounds;
  } cases[] = {
      {"decision", 0, false, decision, 0, true, {TSystemSound::Decision}},
      {"cancel does nothing", 0, false, cancel, -1, false, {}},
      {"cancel choice", 2, false, cancel, 1, true, {TSystemSound::Cancel}},
      {"both keys: cancel wins", 2, false, decision | cancel, 1, true, {TSystemSound::Decision, TSystemSound::Cancel}},
      {"too little gold", 2, true, decision | cancel, -1, false, {TSystemSound::Buzzer}},
  };
  for (const Case& c : cases) {
    MessageRig rig;
    rig.gold = 5;
    TLcfMessageWindow& w = rig.Open({"Stay the night?"});
    w.AddChoice("Yes");
    w.AddChoice("No");
    // The cancel choice counts from 1 and 0 turns cancelling off, while the written result counts
    // from 0: a cancel choice of 2 writes 1.
    w.CancelChoice = c.cancelChoice;
    w.PriceCheck = c.priceCheck;
    // The price of 10 is above the 5 gold of the rig, but it matters only in the case that turns
    // the price check on. There the buzzer replaces both key sounds, nothing is written and the
    // window stays open.
    w.Price = 10;
    auto result = std::make_shared<int>(-1);
    w.ChoiceResult = [result](int v) { *result = v; };
    rig.TypeAll();
    ASSERT_TRUE(w.CursorActive) << c.name;
    rig.Frame(c.keys);
    EXPECT_EQ(*result, c.written) << c.name;
    EXPECT_EQ(w.ClosePhase > 0, c.closed) << c.name;
    EXPECT_EQ(rig.sounds, c.sounds) << c.name;
  }
}

TEST(MessageWindow, ChoiceResultOfAFreedOwnerIsNotWritten) {
  MessageRig rig;
  TLcfMessageWindow& w = rig.Open({});
  w.AddChoice("A");
  auto result = std::make_shared<int>(-1);
  // The callback holds only a weak reference, so once the owner lets go, lock fails and the choice
  // is dropped; the window must close all the same.
  w.ChoiceResult = [weak = std::weak_ptr<int>(result)](int v) {
    if (auto r = weak.lock()) *r = v;
  };
  rig.TypeAll();
  result.reset();  // the interpreter was reset meanwhile
  rig.Frame(InputBit(TInputButton::Decision));
  EXPECT_GT(w.ClosePhase, 0);
}

TEST(MessageWindow, NumberInputWrapsDigitsAndStoresTheValue) {
  MessageRig rig;
  TLcfMessageWindow& w = rig.Open({"How many?"});
  w.NumberDigits = 3;
  w.NumberVariable = 8;
  rig.TypeAll();
  rig.Frame();  // the digits are set up
  ASSERT_TRUE(w.CursorActive);
  EXPECT_EQ(w.Columns, 3);
  // Each digit has its own column and the cursor starts at the leftmost, so 0 wraps to 9 in the
  // hundreds and gives 900.
  rig.Frame(0, InputBit(TInputButton::Down));  // 0 -> 9 in the hundreds
  EXPECT_EQ(w.NumberValue, 900);
  rig.Frame(0, InputBit(TInputButton::Right));
  rig.Frame(0, InputBit(TInputButton::Right));
  // On the ones digit the steps are 0 to 1, 1 to 0 and 0 to 9. The wrap borrows nothing from the
  // tens, so 900 becomes 909.
  rig.Frame(0, InputBit(TInputButton::Up));
  rig.Frame(0, InputBit(TInputButton::Down));
  rig.Frame(0, InputBit(TInputButton::Down));
  EXPECT_EQ(w.NumberValue, 909);
  rig.Frame(InputBit(TInputButton::Decision));
  EXPECT_EQ(rig.system.GetVariable(8), 909);
  EXPECT_GT(w.ClosePhase, 0);
}

TEST(MessagePool, LinesMoveIntoTheWindowUpToAPageBreak) {
  MessageRig rig;
  TLcfMessagePool pool;
  // Empty entries are page breaks. The leading one is skipped, the second ends the page after "b",
  // and the third page comes from the four-line limit, which leaves "g" over.
  for (const char* line : {"", "a", "b", "", "c", "d", "e", "f", "g"}) pool.Push(line);
  rig.system.faceShown = true;
  ASSERT_TRUE(MovePooledLines(pool, *rig.window, false));
  EXPECT_EQ(rig.window->Lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(rig.system.faceShown);
  // A refused move must take nothing from the pool; the next page still starts with "c".
  EXPECT_FALSE(MovePooledLines(pool, *rig.window, false)) << "the window is busy";
  rig.window->Discard();
  ASSERT_TRUE(MovePooledLines(pool, *rig.window, false));
  EXPECT_EQ(rig.window->Lines, (std::vector<std::string>{"c", "d", "e", "f"}));
  rig.window->Discard();
  ASSERT_TRUE(MovePooledLines(pool, *rig.window, true));
  EXPECT_EQ(rig.window->Lines, (std::vector<std::string>{"g"}));
  // With the last argument true the window is fitted to its text: 16 pixels of margin and one row
  // of 16.
  EXPECT_EQ(rig.window->Height, 32);
}

}  // namespace
}  // namespace qav
