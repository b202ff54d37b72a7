// The process-wide references of the running player: display, input, scenes, start-up flags.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace qav {

class TNimbraDraw;
class TMultiInput;
class TLcfScene;
class TLcfgSystem;

// Scene indexes of the system state.
enum class TSceneIndex : int {
  Field = 0,
  Menu = 1,
  Battle = 2,
  Shop = 3,
  Name = 4,
  SaveFile = 5,
  Title = 6,
  GameOver = 7,
  Debug = 8,
};
inline constexpr int kSceneCount = 9;

// Set up at start by the program entry and the form; the objects belong to the form.
// A reference is null while its object does not exist. The run-time game state is not
// here: it belongs to the game state (player/state).
struct TRuntimeData {
  TNimbraDraw* Draw = nullptr;
  TMultiInput* Input = nullptr;
  std::array<TLcfScene*, kSceneCount> Scenes{};
  // The system state as the frame loop and the scenes' transitions see it: its scene
  // index chooses the scene, its frame count counts the passes. Not owned: the game
  // state installs it (null while there is none).
  TLcfgSystem* SceneState = nullptr;

  // Start-up flags from the command line.
  bool BattleTest = false;
  bool TestPlay = false;    // enables the debug keys F9 and F10
  bool ShowLogo = true;     // the title shows the start-up logo once
  bool ShowTitle = true;    // the title draws its picture and plays its music
  bool ReadOnlyMedia = false;  // saves go to the user's folder
  std::string GameFolderName;  // the game folder's own name
  std::vector<std::string> Words;  // the command-line words, without options

  // Starts a new game (reset the run-time state, place the party at its start
  // position and enter that map). Filled in by the owner of the run-time state; while
  // empty, the title only checks the start position.
  std::function<void()> NewGame;
  // The save scene opens for loading (true) or saving (false).
  bool SaveSceneLoads = false;
  // In save mode: the save scene returns to the main menu (set by the menu, which
  // clears it when it opens again) rather than to the field.
  bool SaveSceneFromMenu = false;
};

TRuntimeData& Runtime();

}  // namespace qav
