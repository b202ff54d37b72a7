// What the installation asks of its user interface: the GTK dialogs or the console.
#pragma once
#include <string>

#include "platform/installer/InstallerFiles.h"

namespace qav {

// The first dialog's texts and choices.
struct FirstDialogState {
  std::string caption = "安装";
  std::string label1;  // "将安装 <title> 。"
  std::string label2;  // "在路径「<project>」下生成新文件夹。"
  std::string root;    // install root, with a trailing "/"
  bool shortcut = false;
  bool uninstall = false;
};

class SetupUi {
public:
  virtual ~SetupUi() = default;
  // Shows the first dialog (and, on request, the install-path dialog, which may change
  // `state.root`). False when the user cancels.
  virtual bool RunFirstDialog(FirstDialogState& state) = 0;
  // Asks for disk `number` with `text`. `folder` is where the pieces are looked for; the
  // user may pick another one. False when the user cancels.
  virtual bool AskForDisk(const std::string& text, std::string& folder) = 0;
  virtual void ShowInfo(const std::string& text) = 0;
  virtual void ShowError(const std::string& text) = 0;
  // One step of the installation, for the record (printed by the console, ignored by dialogs).
  virtual void Report(const std::string& text) = 0;
  virtual void SetBusy(bool busy) = 0;
  // A copy with progress starts; the returned function is called with bytes done and total
  // and answers false when the user cancels. EndCopy closes the progress display.
  virtual platform::ProgressFn BeginCopy(const std::string& what) = 0;
  virtual void EndCopy() = 0;
};

}  // namespace qav
