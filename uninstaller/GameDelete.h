// The uninstaller's work: check the install data file it is given against Setup's record,
// ask, then remove the game folder, its menu entries and its uninstall entry.
#pragma once
#include <string>

namespace qav {

class UninstallUi {
public:
  virtual ~UninstallUi() = default;
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
  virtual void Refuse(const std::string& text) = 0;  // why nothing was done
  virtual void Report(const std::string& text) = 0;  // one step done
};

enum GameDeleteExit : int { kDeleteDone = 0, kDeleteRefused = 1, kDeleteUsage = 2, kDeleteDeclined = 3 };

// Runs the uninstaller on `installDataFile`. Nothing is taken on trust: the path must be
// absolute and name the player's ".ind" file of an install that Setup recorded, whose folder
// is not "/", the home folder or one of its ancestors. An install data file without
// "Title" does nothing. Returns kDeleteDone (also when there was nothing to do),
// kDeleteRefused or kDeleteDeclined (the user answered no).
int RunGameDelete(const std::string& installDataFile, UninstallUi& ui);

inline constexpr const char* kConfirmCaption = "アンインストールの確認";

}  // namespace qav
