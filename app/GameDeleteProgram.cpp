// GameDelete's entry: `GameDelete FILE` asks in a dialog, `GameDelete --yes FILE` does not.
#include <iostream>
#include <string>

#include "app/EmbeddedTexts.h"
#include "platform/gtk/GtkSetup.h"
#include "platform/installer/InstallerText.h"
#include "uninstaller/GameDelete.h"

namespace {

// Reads the arguments, picks one of two UninstallUi implementations and hands the file to
// RunGameDelete, whose result becomes the exit code. With --yes the questions are answered from
// the flags and the text goes to the console. Without it they become GTK dialogs, so a display has
// to be opened first.
constexpr const char* kUsage =
    "Usage: GameDelete [--yes] FILE\n"
    "\n"
    "Uninstalls the game whose install data file (QAV_RT.ind in the game folder) is FILE:\n"
    "the files and folders Setup put there and the game's saves, its menu entries and its\n"
    "uninstall entry; anything else in the folder stays and is listed. FILE must be an\n"
    "absolute path of an install that Setup recorded.\n"
    "\n"
    "  --yes         do not ask; print each step\n"
    "  --keep-saves  with --yes: keep the game's saves (and so the game folder)\n"
    "  --help        show this text\n"
    "\n"
    "Exit codes: 0 done (or nothing to do), 1 refused, 2 bad command line, 3 answered no,\n"
    "4 not everything could be removed (the install stays recorded; run it again).\n";

// Answers without asking: --yes has already settled the first question. The saves question is
// about removing them, so keepSaves_ is inverted: --keep-saves gives false.
class ConsoleUninstallUi : public qav::UninstallUi {
public:
  explicit ConsoleUninstallUi(bool keepSaves) : keepSaves_(keepSaves) {}
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
  bool AskRemoveSaves(const std::string&, const std::string&) override { return !keepSaves_; }
  void Refuse(const std::string& text) override { std::cerr << text << "\n"; }
  void Report(const std::string& text) override { std::cout << text << "\n"; }
  void Finish(const std::string& text, bool complete) override { (complete ? std::cout : std::cerr) << text << "\n"; }

private:
  bool keepSaves_;
};

class DialogUninstallUi : public qav::UninstallUi {
public:
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    return qav::platform::GtkQuestion(caption, text);
  }
  bool AskRemoveSaves(const std::string& caption, const std::string& text) override {
    return qav::platform::GtkQuestion(caption, text);
  }
  void Refuse(const std::string& text) override {
    std::cerr << text << "\n";
    qav::platform::GtkErrorBox("GameDelete", text);
  }
  // Steps are not shown in dialog mode; the outcome arrives through Finish.
  void Report(const std::string&) override {}
  void Finish(const std::string& text, bool complete) override {
    if (complete) {
      qav::platform::GtkInfoBox("GameDelete", text);
    } else {
      std::cerr << text << "\n";
      qav::platform::GtkErrorBox("GameDelete", text);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The system's own texts in Chinese and Japanese locales, English in every other.
  qav::platform::ChooseInstallerLanguage(qav::EnglishInstallerTexts());
  bool yes = false;
  bool keepSaves = false;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Arguments are handled in order, so --help wins over what follows it but not over an
    // unexpected argument before it.
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return qav::kDeleteDone;
    }
    if (a == "--yes") {
      yes = true;
    } else if (a == "--keep-saves") {
      // Has an effect only together with --yes, since DialogUninstallUi is not given the flag.
      keepSaves = true;
    } else if (file.empty() && !a.empty() && a.rfind("--", 0) != 0) {
      // Taken by the first non-empty argument that does not start with "--"; a second file, an
      // empty argument or an unknown "--" option falls through to the usage error.
      file = a;
    } else {
      std::cerr << "GameDelete: unexpected argument '" << a << "'\n\n" << kUsage;
      return qav::kDeleteUsage;
    }
  }
  if (file.empty()) {
    std::cerr << kUsage;
    return qav::kDeleteUsage;
  }
  // Decided before a display is opened, so this path does not depend on one.
  if (yes) {
    ConsoleUninstallUi ui(keepSaves);
    return qav::RunGameDelete(file, ui);
  }
  // RunGameDelete has not been called yet, so nothing has been removed when this fails.
  if (!qav::platform::OpenGtkDisplay(argc, argv)) {
    std::cerr << "GameDelete: cannot open a display; use --yes to uninstall without asking.\n";
    return qav::kDeleteRefused;
  }
  DialogUninstallUi ui;
  return qav::RunGameDelete(file, ui);
}
