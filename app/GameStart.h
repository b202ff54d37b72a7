// What a game folder holds before the form starts: the data files' base name and the code page.
#pragma once
#include <optional>
#include <string>

#include "player/ui/CodePage.h"

namespace qav {

// The texts of the game folder's database and map tree (what loads of them; a file
// that cannot be read gives none).
TGameTexts ReadGameTexts();

// Sets the game's base name (FindGameBaseName; raises its Error) and its code page
// (ChooseGameCodePage; raises for an unsupported --codepage), and returns the choice.
TCodePageChoice PrepareGameFolder(std::optional<int> commandLineCodePage);

// The window title: "GameTitle" of the ini named after the program in the game folder
// (of the game's own ini when the game uses another base name), else "Untitled".
std::string GameTitle(const std::string& programName);

}  // namespace qav
