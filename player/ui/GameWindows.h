// TLcfWindow: the window base of every box on the screen (grid layout, blinking
// cursor, scrolling with a slide, opening and closing animation).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "player/graphics/NimbraBoard.h"
#include "player/graphics/NimbraSheet.h"
#include "player/input/MultiInput.h"
#include "player/ui/GR_System.h"

namespace qav {

// What windows need from the running game. The scenes' owner fills it in once; the
// callbacks that are left empty read as false (and a missing sound is silent).
struct TWindowEnvironment {
  TLcfSystemGraphic* Graphic = nullptr;
  // The logical buttons; windows read their Repeated presses.
  const TMultiInput* Input = nullptr;
  // The system state's message-transparent option: windows draw no background layer.
  std::function<bool()> MessageTransparent;
  // The battle layout's semi-transparent windows option while the field or the battle runs.
  std::function<bool()> SemiTransparentWindows;
  // The battle scene with the battle layout's small window size: rows of 15 pixels.
  std::function<bool()> CompactRows;
  std::function<void()> PlayCursorSound;
};

class TLcfWindow {
public:
  explicit TLcfWindow(const TWindowEnvironment& environment);
  virtual ~TLcfWindow() = default;
  TLcfWindow(const TLcfWindow&) = delete;
  TLcfWindow& operator=(const TLcfWindow&) = delete;

  int Columns = 1;
  TNimbraSheet WindowSheet;
  TNimbraSheet CleanSheet;
  TNimbraSheet ContentSheet;
  TNimbraSheet BackgroundSheet;
  int X = 0, Y = 0, Width = 0, Height = 0;
  int ColumnWidth = 0;
  int RowHeight = 16;
  int VisibleRows = 0;
  int LeftMargin = 8;
  int TopMargin = 8;
  int CursorWidth = 0;
  int CursorHeight = 16;
  int ItemCount = 0;
  int CursorIndex = 0;
  int TopRow = 0;
  int ScrollOffset = 0;
  bool CursorVisible = false;
  bool CursorActive = false;
  int CursorCounter = 0;
  int OpenPhase = 0;
  int ClosePhase = 0;
  int FrameCounter = 0;
  bool NoBackground = false;
  bool UseCustomInput = false;  // single-column windows then call CustomInput()

  virtual TRect CursorRect(int index) const;
  virtual TRect ItemRect(int index) const;
  virtual void DrawItem(int x, int y, int index);
  virtual void ScrollDown();
  virtual void ScrollUp();
  virtual void MoveCursor();
  virtual void ComposeScrolled();
  virtual void CustomInput() {}
  virtual void Refresh();
  virtual void Discard();
  virtual void Close();
  virtual void Update();
  virtual void Paint(TNimbraBoard& board);
  virtual void DrawItemText(int x, int y, std::string_view text, int color, bool commit);

  void Place(int x, int y, int width, int height, bool animate);
  void PlaceAndRefresh(int x, int y, int width, int height, bool animate);
  bool IsOpen() const { return WindowSheet.Width() > 0; }
  bool IsReady() const { return IsOpen() && ClosePhase == 0 && OpenPhase == 8; }
  void DrawCursorItem(int index, bool withCursor);
  void SetCursor(int index);
  void SetTopRow(int row);
  void SetCursorVisible(bool visible);
  void SetCursorActive(bool active);

  // Rows the drawn rectangle loses at its top and at its bottom in the current
  // animation phase (Height / 2 or more means nothing is visible).
  int CollapsedRows() const;

protected:
  const TWindowEnvironment& Environment() const { return env_; }
  TLcfSystemGraphic& Graphic() const { return *env_.Graphic; }
  bool KeyRepeated(TInputButton key) const { return env_.Input && env_.Input->IsRepeated(key); }

private:
  bool RowInView(int index) const;
  const TWindowEnvironment& env_;
};

}  // namespace qav
