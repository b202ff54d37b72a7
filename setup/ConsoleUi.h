// The installation without dialogs (Setup --yes): answers from the command line, every
// step printed.
#pragma once
#include <iosfwd>

#include "platform/installer/SetupUi.h"

namespace qav {

class ConsoleUi : public platform::SetupUi {
public:
  // `root` is the accepted install root; the options are the command line's.
  ConsoleUi(std::string root, bool shortcut, bool uninstall, std::ostream& out, std::ostream& err);
  bool RunFirstDialog(platform::FirstDialogState& state) override;
  // Disks cannot be changed without a user: the first request for a disk looks beside
  // Setup, a second request for the same disk gives up.
  bool AskForDisk(const std::string& text, std::string& folder) override;
  void ShowInfo(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void Report(const std::string& text) override;
  void SetBusy(bool) override {}
  platform::ProgressFn BeginCopy(const std::string&) override { return {}; }
  void EndCopy() override {}

private:
  std::string root_;
  bool shortcut_;
  bool uninstall_;
  std::string lastDisk_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace qav
