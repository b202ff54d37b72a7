// The message window: opening, adding lines and choices, typing with the escape
// codes, and the wait for a key, a choice or a number.
#include "player/ui/MessageWindow.h"

#include <algorithm>
#include <cctype>

#include "player/ui/CodePage.h"

namespace qav {
namespace {

bool Call(const std::function<bool()>& f) { return f && f(); }

// Entry n is 10 to the power n; digit i from the left of a D-digit number uses entry D - 1 - i.
constexpr int kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
// Nine digits give at most 999999999, which fits an int.
constexpr int kMaxDigits = 9;

}  // namespace

// GoldWindow is declared before hooks_ and so is built first, while hooks still holds its
// callbacks. Swapping the two declarations in the class would hand it moved-from ones.
TLcfMessageWindow::TLcfMessageWindow(const TWindowEnvironment& environment, TMessageHooks hooks)
    : TLcfWindow(environment),
      GoldWindow(environment, hooks.Gold, hooks.Currency),
      hooks_(std::move(hooks)) {}

int TLcfMessageWindow::CodePageOf() const { return hooks_.CodePage ? hooks_.CodePage() : kDefaultCodePage; }

void TLcfMessageWindow::PlaySound(TSystemSound sound) {
  if (hooks_.PlaySound) hooks_.PlaySound(sound);
}

bool TLcfMessageWindow::Pressed(TInputButton b) const {
  const TMultiInput* input = Environment().Input;
  return input && input->IsPressed(b);
}

bool TLcfMessageWindow::FaceShown() const {
  return hooks_.System && hooks_.System->faceShown && !hooks_.System->faceName.empty();
}

// Every position other than 0 counts as the right side.
bool TLcfMessageWindow::FaceOnLeft() const { return FaceShown() && hooks_.System->facePosition == 0; }

// Must run after Place, because the cursor width comes from the new Width (320 gives 292). It
// leaves TopMargin alone; the first choice or the number input sets that.
void TLcfMessageWindow::ResetTyping() {
  Lines.clear();
  Columns = 1;
  ItemCount = 0;
  LeftMargin = 14;
  CursorWidth = Width - 28;
  CurrentLine = CurrentByte = CurrentX = 0;
  TextColor = 0;
  TextSpeed = 1;
  WaitFrames = 0;
  KeyWait = AutoClose = false;
  CancelChoice = 0;
  ChoiceResult = nullptr;
  NumberValue = NumberDigits = NumberVariable = 0;
  PriceCheck = false;
  Price = 0;
  fast_ = false;
}

void TLcfMessageWindow::OpenMessage() {
  if (!Call(hooks_.InField)) {
    Position = 0;
    Place(0, 0, 320, 80, false);
  } else {
    Position = hooks_.System ? std::clamp(hooks_.System->messagePosition, 0, 2) : 2;
    // A middle window goes to whichever half the party is not in. A top or bottom window keeps its
    // place while y is 113 to 151, goes to the bottom for smaller y and to the top for larger: a
    // bottom window stays at y 130 but moves up at y 160.
    if (hooks_.System && hooks_.System->messageAvoidParty) {
      const int y = hooks_.PartyScreenY ? hooks_.PartyScreenY() : 0;
      if (Position == 1)
        Position = y >= 120 ? 0 : 2;
      else if (y <= 112)
        Position = 2;
      else if (y > 151)
        Position = 0;
    }
    // Only the first message of a series slides open; Discard clears ShownBefore, so the next
    // series animates again.
    Place(0, 80 * Position, 320, 80, !ShownBefore);
    ShownBefore = true;
    if (NoBackground) {
      WindowSheet.FillIndex(WindowSheet.BoundsRect(), 0);
      CleanSheet.FillIndex(CleanSheet.BoundsRect(), 0);
    }
  }
  ResetTyping();
}

// The height of 32 holds one 16-pixel row between two 8-pixel margins, which is why a battle
// message takes a single pooled line.
void TLcfMessageWindow::OpenBattleMessage() {
  Position = 0;
  Place(0, 0, 320, 32, false);
  ResetTyping();
}

void TLcfMessageWindow::AddLine(std::string_view text) {
  if (LineCount() >= kMessageLines) return;
  Lines.push_back(ExpandMessageLine(text, CodePageOf(), hooks_.Sources));
  // The unexpanded text is tested, so a first line starting with "\$" brings up the gold box at
  // once, not when typing gets there. When typing later meets the code, an open gold box is left
  // as it is.
  if (Lines.size() == 1 && text.size() >= 2 && text[0] == '\\' && text[1] == '$') ShowGoldWindow();
}

void TLcfMessageWindow::AddChoice(std::string_view text) {
  if (LineCount() >= kMessageLines) return;
  // The first choice fixes where the cursor rows begin: after one line of text, TopMargin is 24.
  // Lines added later do not move it.
  if (ItemCount == 0) TopMargin = 16 * LineCount() + 8;
  AddLine("  " + std::string(text));
  ++ItemCount;
}

// The box sits at the screen edge away from the message: at the bottom (208) when the message is
// at the top, otherwise at the top. A box whose closing has just begun is replaced without
// animation, so it seems to stay open from one message to the next.
void TLcfMessageWindow::ShowGoldWindow() {
  if (!Call(hooks_.InField)) return;
  if (GoldWindow.IsOpen() && GoldWindow.ClosePhase == 0) return;
  bool animate = true;
  if (GoldWindow.IsOpen() && GoldWindow.ClosePhase == 1) {
    GoldWindow.Discard();
    animate = false;
  }
  GoldWindow.PlaceAndRefresh(232, Position == 0 ? 208 : 0, 88, 32, animate);
}

void TLcfMessageWindow::Close() {
  GoldWindow.Close();
  // In battle the window vanishes at once, with no closing phases for the next message to wait on.
  if (Call(hooks_.InBattle)) {
    Discard();
    return;
  }
  TLcfWindow::Close();
}

void TLcfMessageWindow::Discard() {
  Lines.clear();
  GoldWindow.Discard();
  ShownBefore = false;
  TLcfWindow::Discard();
}

void TLcfMessageWindow::Update() {
  TLcfWindow::Update();
  GoldWindow.Update();
  // The gold box is updated before this test, so it keeps animating while the message itself is
  // still opening or closing.
  if (!IsOpen() || ClosePhase > 0 || OpenPhase != 8) return;
  if (WaitFrames > 0) {
    --WaitFrames;
    return;
  }
  // The key that ends the wait does not cost a frame: typing resumes in the same update.
  if (KeyWait) {
    if (!Pressed(TInputButton::Decision) && !Pressed(TInputButton::Cancel)) return;
    KeyWait = false;
  }
  if (Typing()) {
    TypeText();
    return;
  }
  Await();
}

// True means the byte at CurrentByte is ready to be typed or the line has ended; TypeText must
// then check for the end itself.
bool TLcfMessageWindow::HandleCodes() {
  const std::string& line = Lines[CurrentLine];
  const size_t size = line.size();
  while (static_cast<size_t>(CurrentByte) < size && line[CurrentByte] == '\\') {
    size_t pos = static_cast<size_t>(CurrentByte) + 1;
    if (pos >= size) {
      // A backslash that ends the line has nothing to act on.
      CurrentByte = static_cast<int>(size);
      return true;
    }
    const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(line[pos])));
    // Steps over the whole character, so an unknown double-byte code is dropped without leaving
    // its trail byte behind.
    pos += CharAt(CodePageOf(), line, pos).Bytes.size();
    switch (code) {
      case 'c': {
        const int32_t n = ReadEscapeParameter(line, pos);
        // A missing or out-of-range number keeps the current colour.
        if (n >= 0 && n < kTextColors) TextColor = n;
        CurrentByte = static_cast<int>(pos);
        continue;
      }
      case 's':
        // A missing parameter reads as -1 and is raised to speed 1.
        TextSpeed = std::clamp(ReadEscapeParameter(line, pos), 1, 20);
        CurrentByte = static_cast<int>(pos);
        continue;
      case '\\':
        // The second backslash is the character typed next.
        CurrentByte += 1;
        // Leaving the loop at once keeps this backslash from being taken as the start of another
        // code.
        return true;
      case '!': KeyWait = true; break;
      case '$': ShowGoldWindow(); break;
      case '.':
        // The larger wait wins, so a short pause never cuts a longer one. Fast mode ignores both
        // pauses.
        if (!fast_) WaitFrames = std::max(WaitFrames, 15);
        break;
      case '|':
        if (!fast_) WaitFrames = std::max(WaitFrames, 60);
        break;
      case '>': fast_ = true; break;
      case '<': fast_ = false; break;
      case '^': AutoClose = true; break;
      default: break;  // an unknown code is dropped with its character
    }
    // Restarts the blink so that the arrow shows from the first frame of the wait.
    if (KeyWait) FrameCounter = 0;
    CurrentByte = static_cast<int>(pos);
    // A pending key wait stops typing even in fast mode: the text after it waits for the key.
    if (!fast_ || KeyWait) {
      // At speed 1 this adds no wait, but the code still ends the frame; at speed 4 it adds three
      // frames.
      WaitFrames = std::max(WaitFrames, TextSpeed - 1);
      return false;
    }
  }
  return true;
}

void TLcfMessageWindow::TypeText() {
  const TMultiInput* input = Environment().Input;
  const bool shiftFast = Call(hooks_.TestPlay) && input && input->IsHeld(TInputButton::Shift);
  // Fast mode is decided afresh at the start of a line; holding Shift in a test play then turns it
  // on at any point.
  if (CurrentByte == 0) fast_ = shiftFast;
  fast_ = fast_ || shiftFast;
  const int codePage = CodePageOf();
  while (Typing()) {
    if (!HandleCodes()) return;
    const std::string& line = Lines[CurrentLine];
    const size_t size = line.size();
    size_t length = 0;
    if (static_cast<size_t>(CurrentByte) < size) {
      const size_t b = static_cast<size_t>(CurrentByte);
      const TextChar c = CharAt(codePage, line, b);
      const bool hasNext = b + 1 < size;
      const uint8_t next = hasNext ? static_cast<uint8_t>(line[b + 1]) : 0;
      length = c.Bytes.size();
      // "$" and the byte after it are typed as one step at every speed. At speed 1 other
      // single-byte characters also go in pairs, but never with a "$" or a backslash, which must
      // begin their own step: "a$B" is typed as "a", then "$B".
      if (length == 1 && hasNext && !IsLeadByte(codePage, next)) {
        if (line[b] == '$') {
          if (next != '\\') length = 2;
        } else if (TextSpeed <= 1 && next != '\\' && next != '$') {
          length = 2;
        }
      }
      const std::string_view step(line.data() + b, length);
      const bool face = FaceShown();
      // Text past the right limit is not drawn, but it still advances and takes its time.
      if (CurrentX <= (face ? 226 : 298))
        DrawItemText(CurrentX + (FaceOnLeft() ? 80 : 8), 16 * CurrentLine + 8, step, TextColor, true);
      CurrentByte += static_cast<int>(length);
      // Each byte is 6 pixels wide, so a double-byte character takes 12. "$$" is typed as two
      // bytes but takes 6, and the \x01 left by "\_" takes 3: "a" with \x01 advances 9.
      CurrentX += 6 * static_cast<int>(length);
      if (step == "$$") CurrentX -= 6;
      CurrentX -= 3 * static_cast<int>(std::count(step.begin(), step.end(), '\x01'));
    }
    if (static_cast<size_t>(CurrentByte) >= size) {
      ++CurrentLine;
      CurrentByte = CurrentX = 0;
      fast_ = shiftFast;
    }
    if (!Typing()) {
      FinishTyping();
      return;
    }
    // An empty line, or one that ended in codes, costs no frame of its own.
    if (fast_ || length == 0) continue;
    // Two bytes at speed 4 wait 4 frames, a single one waits 2.
    if (TextSpeed > 1) WaitFrames = std::max(WaitFrames, static_cast<int>(length) * TextSpeed / 2);
    return;
  }
}

void TLcfMessageWindow::FinishTyping() {
  FrameCounter = 0;
  if (ItemCount > 0) {
    // The cursor is narrowed to 220 pixels to leave room for the face, and starts right of it when
    // the face is on the left.
    if (FaceShown()) {
      CursorWidth = Width - 100;
      LeftMargin = FaceOnLeft() ? 86 : 14;
    }
    SetCursorActive(true);
  }
  // Await first runs one update later, so a key pressed during that update is not taken as an
  // answer.
  WaitFrames = 1;
}

void TLcfMessageWindow::Await() {
  // The first call only sets up the number input. CursorActive then marks it as done, so later
  // calls go on to the digits.
  if (NumberDigits > 0 && !CursorActive) {
    NumberDigits = std::min(NumberDigits, kMaxDigits);
    // One column per digit makes CursorIndex the digit's place, counted from the left.
    Columns = ItemCount = NumberDigits;
    LeftMargin = FaceOnLeft() ? 92 : 20;
    TopMargin = 16 * LineCount() + 8;
    CursorWidth = 6;
    ColumnWidth = 12;
    SetCursorActive(true);
    return;
  }
  if (!CursorActive) {
    if (AutoClose || Pressed(TInputButton::Decision) || Pressed(TInputButton::Cancel)) Close();
    return;
  }
  if (NumberDigits == 0) {
    if (Pressed(TInputButton::Decision)) {
      const int gold = hooks_.Gold ? hooks_.Gold() : 0;
      // Only the first choice is checked against the price. When gold is short the window stays
      // open for another choice.
      if (PriceCheck && CursorIndex == 0 && gold < Price) {
        PlaySound(TSystemSound::Buzzer);
        return;
      }
      PlaySound(TSystemSound::Decision);
      if (ChoiceResult) ChoiceResult(CursorIndex);
      Close();
    }
    // CancelChoice counts from 1 and 0 turns cancelling off: 2 reports index 1.
    if (Pressed(TInputButton::Cancel) && CancelChoice > 0) {
      PlaySound(TSystemSound::Cancel);
      if (ChoiceResult) ChoiceResult(CancelChoice - 1);
      Close();
    }
    return;
  }
  const TMultiInput* input = Environment().Input;
  const int delta = (input && input->IsRepeated(TInputButton::Up) ? 1 : 0) -
                    (input && input->IsRepeated(TInputButton::Down) ? 1 : 0);
  if (delta != 0 && CursorIndex >= 0 && CursorIndex < NumberDigits) {
    const int power = kPowersOfTen[NumberDigits - 1 - CursorIndex];
    const int value = std::max(NumberValue, 0);
    const int digit = value / power % 10;
    // Only the chosen digit changes, with no carry: 295 with the middle digit raised becomes 205.
    // Adding 10 before the remainder lets 0 step down to 9.
    NumberValue = value + ((digit + delta + 10) % 10 - digit) * power;
    PlaySound(TSystemSound::Cursor);
  }
  if (Pressed(TInputButton::Decision)) {
    PlaySound(TSystemSound::Decision);
    if (hooks_.System) hooks_.System->SetVariable(NumberVariable, NumberValue);
    Close();
  }
}

void TLcfMessageWindow::Paint(TNimbraBoard& board) {
  // The digits are redrawn into the content sheet on every paint, before the base class paints, so
  // a changed value shows in the same frame.
  if (NumberDigits > 0 && CursorActive && IsOpen()) {
    const int y = 16 * LineCount() + 8;
    const int value = std::max(NumberValue, 0);
    for (int i = 0; i < NumberDigits; ++i) {
      ContentSheet.FillIndex(ItemRect(i), 0);
      // Leading zeros are kept: 42 in four digits shows as 0042.
      const char digit = static_cast<char>('0' + value / kPowersOfTen[NumberDigits - 1 - i] % 10);
      DrawItemText(LeftMargin + 12 * i, y, std::string_view(&digit, 1), 0, false);
      DrawCursorItem(i, i == CursorIndex);
    }
  }
  TLcfWindow::Paint(board);
  if (IsReady() && FaceShown())
    board.Draw(FaceOnLeft() ? X + 16 : X + 256, Y + 16, hooks_.System->FaceSheet, hooks_.System->FaceSheet.BoundsRect());
  // The arrow is on for 20 frames and off for 20. During typing it shows only at a key wait, and
  // choices, number input and automatic closing suppress it.
  if (IsOpen() && !CursorActive && NumberDigits == 0 && (FrameCounter / 20) % 2 == 0) {
    const bool waitingForKey = !Typing() || KeyWait;
    if (waitingForKey && !AutoClose) Graphic().DrawDownArrow(board, X + Width / 2 - 8, Y + Height - 8);
  }
  GoldWindow.Paint(board);
}

bool MovePooledLines(TLcfMessagePool& pool, TLcfMessageWindow& window, bool battle) {
  if (pool.Empty() || !window.IsFree()) return false;
  // Pooled lines carry no face, so one left from an earlier message must be turned off before the
  // layout depends on it.
  if (window.Hooks().System) window.Hooks().System->faceShown = false;
  if (battle)
    window.OpenBattleMessage();
  else
    window.OpenMessage();
  while (!pool.Empty() && window.LineCount() < (battle ? 1 : kMessageLines)) {
    // Page breaks before the first line are skipped. A later one is used up and ends the page:
    // "A", "", "B" shows A now and B on the next call.
    if (pool.Front().empty()) {
      pool.Pop();
      if (window.LineCount() > 0) break;
      continue;
    }
    window.AddLine(pool.Pop());
  }
  // A pool of nothing but page breaks ends here, with the window opened and closed again.
  if (window.LineCount() == 0) window.Close();
  return true;
}

}  // namespace qav
