// The uninstaller's work: check the install data file it is given against Setup's record,
// ask, then remove what Setup put into the game folder, its menu entries and its
// uninstall entry.
#pragma once
#include <string>

namespace qav {

class UninstallUi {
public:
  virtual ~UninstallUi() = default;
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
  // Asked after the confirmation when the game folder holds saves: true removes them
  // with the game, false keeps them in the game folder.
  virtual bool AskRemoveSaves(const std::string& caption, const std::string& text) = 0;
  virtual void Refuse(const std::string& text) = 0;  // why nothing was done
  virtual void Report(const std::string& text) = 0;  // one step done
  // The closing message: what stayed in the game folder, or what could not be removed
  // (`complete` false). Not shown when everything went.
  virtual void Finish(const std::string& text, bool complete) = 0;
};

enum GameDeleteExit : int {
  kDeleteDone = 0,
  kDeleteRefused = 1,
  kDeleteUsage = 2,
  kDeleteDeclined = 3,
  kDeleteIncomplete = 4,  // something it meant to remove is still there; the install stays recorded
};

// Runs the uninstaller on `installDataFile`. Nothing is taken on trust: the path must be
// absolute and name the player's ".ind" file of an install that Setup recorded, whose folder
// is not "/", the home folder or one of its ancestors. An install data file without
// "Title" does nothing.
// What goes: the files and folders the record lists (folders only once empty, the game
// folder only when Setup made it) and the saves "Save01.lsd".."Save15.lsd" beside them,
// which the question names and which stay when the user answers AskRemoveSaves with no
// (the game folder then stays with them); anything else stays and is named by Finish. A record of an
// earlier Setup lists nothing: then the whole game folder goes, as that Setup promised.
// When anything it meant to remove is still there, the install data file, the menu
// entries, the uninstall entry and the record stay, so it can be run again.
// Returns kDeleteDone (also when there was nothing to do), kDeleteRefused,
// kDeleteDeclined (the user answered no) or kDeleteIncomplete.
int RunGameDelete(const std::string& installDataFile, UninstallUi& ui);

inline constexpr const char* kConfirmCaption = "アンインストールの確認";

}  // namespace qav
