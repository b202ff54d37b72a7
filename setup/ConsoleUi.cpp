// The installation without dialogs.
#include "setup/ConsoleUi.h"
#include "platform/installer/InstallerText.h"

#include <ostream>

namespace qav {

using platform::Tr;

// Answers the installer's questions from values fixed at construction and prints its messages,
// with errors on a stream of their own. Both streams are held by reference, so they must outlive
// the object.
ConsoleUi::ConsoleUi(std::string root, bool shortcut, bool uninstall, std::ostream& out, std::ostream& err)
    : root_(std::move(root)), shortcut_(shortcut), uninstall_(uninstall), out_(out), err_(err) {}

bool ConsoleUi::RunFirstDialog(platform::FirstDialogState& state) {
  state.root = root_;
  state.shortcut = shortcut_;
  state.uninstall = uninstall_;
  out_ << state.label1 << "\n" << state.label2 << Tr("\n安装路径：") << state.root << "\n";
  return true;
}

bool ConsoleUi::AskForDisk(const std::string& text, std::string& folder) {
  // The same text twice in a row means the folder did not hold the piece: a request for disk 2
  // returns true once, then false, and GatherArchive ends with an empty path.
  if (text == lastDisk_) {
    err_ << Tr("在 ") << folder << Tr(" 中找不到这张磁盘的分卷。\n");
    return false;
  }
  lastDisk_ = text;
  out_ << text << "\n";
  return true;
}

void ConsoleUi::ShowInfo(const std::string& text) { out_ << text << "\n"; }
void ConsoleUi::ShowError(const std::string& text) { err_ << text << "\n"; }
void ConsoleUi::Report(const std::string& text) { out_ << text << "\n"; }

}  // namespace qav
