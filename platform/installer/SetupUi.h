// What the installation asks of its user interface (the GTK dialogs or the console), and
// the install-path rules that the installer lends to the install-path dialog.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/installer/InstallerFiles.h"

namespace qav::platform {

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
  virtual ProgressFn BeginCopy(const std::string& what) = 0;
  virtual void EndCopy() = 0;
};

// The boxes the install-path dialog shows while a chosen path is judged.
class PathBoxes {
public:
  virtual ~PathBoxes() = default;
  virtual bool AskYesNo(const std::string& question) = 0;
  virtual void ShowError(const std::string& text) = 0;
};

// The installer's rules for the install-path dialog.
class InstallPathRules {
public:
  virtual ~InstallPathRules() = default;
  // The most characters the text field takes.
  virtual size_t MaxLength() const = 0;
  // Whether OK may be pressed for the typed `text`.
  virtual bool IsAcceptableText(std::string_view text) const = 0;
  // OK was pressed: judges `text`, asking and reporting through `boxes`. The accepted path
  // (with a trailing "/"), or nullopt when the dialog stays open.
  virtual std::optional<std::string> Accept(const std::string& text, PathBoxes& boxes) const = 0;
};

}  // namespace qav::platform
