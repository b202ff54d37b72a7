// A scripted user for the installation: answers the dialogs and records what was shown.
#pragma once
#include <string>
#include <vector>

#include "platform/installer/SetupUi.h"

namespace qav::test {

class FakeSetupUi : public platform::SetupUi {
public:
  bool cancelFirstDialog = false;
  std::string root;             // chosen install root ("" keeps the suggested one)
  bool shortcut = false;
  bool uninstall = false;
  std::string diskFolder;       // where the user points the disk requests
  bool cancelDisks = false;

  std::vector<std::string> diskRequests, infos, errors;
  platform::FirstDialogState shown;

  bool RunFirstDialog(platform::FirstDialogState& state) override {
    shown = state;
    if (cancelFirstDialog) return false;
    if (!root.empty()) state.root = root;
    state.shortcut = shortcut;
    state.uninstall = uninstall;
    return true;
  }
  bool AskForDisk(const std::string& text, std::string& folder) override {
    diskRequests.push_back(text);
    if (cancelDisks || diskRequests.size() > 10) return false;
    if (!diskFolder.empty()) folder = diskFolder;
    return true;
  }
  void ShowInfo(const std::string& text) override { infos.push_back(text); }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void Report(const std::string&) override {}
  void SetBusy(bool) override {}
  platform::ProgressFn BeginCopy(const std::string&) override { return {}; }
  void EndCopy() override {}
};

}  // namespace qav::test
