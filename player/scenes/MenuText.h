// The menu's own words (row names, status labels, the order screen's choices) in the
// game's code page, and the number formats its windows draw.
#pragma once
#include <functional>
#include <string>

#include "player/engine/LGD_System.h"

namespace qav {

enum class TMenuWord { FrontRow, BackRow, Name, Class, Title, Condition, Confirm, Redo, Arrow };

// The word as bytes of the code page the window text is drawn in.
std::string MenuWord(TMenuWord word);

// printf-style formatting of one or two numbers ("%4d", "%7d/%7d").
std::string FormatNumber(const char* format, int value);
std::string FormatNumbers(const char* format, int first, int second);

// Sound helpers: the system's cursor, decision, cancel, buzzer and item-use sounds.
void PlayCursorSound();
void PlayDecisionSound();
void PlayCancelSound();
void PlayBuzzer();
void PlayItemSound();
// Told of every system sound the menu plays (tests listen here); empty by default.
std::function<void(TSystemSound)>& MenuSoundListener();

}  // namespace qav
