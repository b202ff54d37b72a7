// Screen transitions: the picture of each step of every transition type, on boards.
#pragma once
#include <vector>

#include "player/graphics/NimbraBoard.h"

namespace qav {

inline constexpr int kTransitionSteps = 41;  // steps 0 .. 40
inline constexpr int kTransitionInstant = 19;

// The order in which the 4800 blocks of 4 x 4 pixels (80 across, 60 down) are
// uncovered by types 1 (random), 2 (downward) and 3 (upward); empty for other types.
// Draws from the process-wide random generator.
std::vector<int> TransitionBlockOrder(int type);

// Everything one running transition needs.
struct TTransitionPictures {
  TNimbraBoard& screen;
  const TNimbraBoard& oldImage;
  const TNimbraBoard& newImage;
  bool show = true;
  int type = 0;
  int focusX = 160;  // the zoom's focus point (the party on the field, else the centre)
  int focusY = 120;
  std::vector<int> blockOrder;  // types 1 to 3
};

// Types 1 to 8 paint incrementally into the screen (every step); types 9 to 18
// recompose the whole screen (only steps that are presented need it). Other types
// paint nothing. Types 17 draws one random number per call.
void PaintTransitionStep(TTransitionPictures& t, int step);

// One step of the cross-fade from oldImage to newImage (step 40 equals newImage).
void CrossFadeStep(TNimbraBoard& screen, const TNimbraBoard& oldImage, const TNimbraBoard& newImage, int step);

// Whether a type paints incrementally (and so must paint even in steps not presented).
inline bool IsIncrementalTransition(int type) { return type >= 1 && type <= 8; }

}  // namespace qav
