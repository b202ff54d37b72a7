// Setup's entry: the command line, the ini beside the program, then the installation with
// dialogs or, with --yes, without them.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/common/Files.h"
#include "app/EmbeddedTexts.h"
#include "app/EmbeddedUninstaller.h"
#include "platform/gtk/GtkSetup.h"
#include "setup/ConsoleUi.h"
#include "setup/FirstDialog.h"
#include "setup/InstallPath.h"
#include "setup/SetupMain.h"
#include "platform/installer/InstallerText.h"

namespace {

// Reads the options, gathers the install context from the ini beside the program, and installs
// through one of two front ends. With --yes a ConsoleUi prints the steps; otherwise GTK dialogs
// ask for the choices. Both end in RunInstallation with the same context, and its result becomes
// the exit code. The ini is checked once before the paths part, but each path reports a problem in
// its own way.
constexpr const char* kUsage =
    "Usage: Setup [--yes [--dest DIR] [--shortcut] [--uninstall-entry]]\n"
    "\n"
    "Installs the game described by the Setup.ini beside this program (section \"Setup\":\n"
    "ProjectName, GameTitle, DiskNumber) from its LZH archive or disk pieces.\n"
    "Without options the installer's dialogs ask everything (needs a display).\n"
    "\n"
    "  --yes              install without dialogs, printing each step\n"
    "  --dest DIR         install root (default: the last one used, else\n"
    "                     $XDG_DATA_HOME/Falcorinth/QAVKIT); the game goes to DIR/ProjectName\n"
    "  --shortcut         add a menu entry that starts the game\n"
    "  --uninstall-entry  register GameDelete for this game\n"
    "  --help             show this text\n"
    "\n"
    "Exit codes: 0 installed, 1 failed or interrupted, 2 bad command line, 3 cancelled.\n";

// An empty dest means that no folder was given.
struct Options {
  bool yes = false;
  bool shortcut = false;
  bool uninstall = false;
  std::string dest;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace qav;
  using platform::Tr;
  // The system's own texts in Chinese and Japanese locales, English in every other.
  platform::ChooseInstallerLanguage(EnglishInstallerTexts());
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return kSetupDone;
    } else if (a == "--yes") {
      opt.yes = true;
    } else if (a == "--shortcut") {
      opt.shortcut = true;
    } else if (a == "--uninstall-entry") {
      // As the last argument, --dest has no value to take and falls to the branch below, which
      // reports it as incomplete.
      opt.uninstall = true;
    } else if (a == "--dest" && i + 1 < argc) {
      opt.dest = argv[++i];
    } else {
      std::cerr << "Setup: unknown or incomplete option '" << a << "'\n\n" << kUsage;
      return kSetupUsage;
    }
  }
  // These options are read only on the --yes path, so they are refused here instead of being
  // silently dropped.
  if (!opt.yes && (opt.shortcut || opt.uninstall || !opt.dest.empty())) {
    std::cerr << "Setup: --dest, --shortcut and --uninstall-entry need --yes\n\n" << kUsage;
    return kSetupUsage;
  }

  InstallContext ctx;
  ctx.programPath = platform::ProgramPath();
  ctx.setupFolder = std::filesystem::path(ctx.programPath).parent_path().string();
  ctx.uninstaller = EmbeddedUninstaller();
  const std::string iniPath = SetupIniPath(ctx.programPath);
  // An unreadable ini is not reported here: ctx.ini keeps its initial values and the check below
  // judges those.
  if (auto bytes = platform::ReadWholeFile(iniPath, platform::FileKind::Text))
    ctx.ini = ParseSetupIni(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  // Holds one of three things: an empty text when all is well, the marker kMissingValues, or a
  // message to show as it is.
  const std::string problem = CheckSetupIni(ctx.ini);

  if (opt.yes) {
    if (problem == kMissingValues) {
      std::cerr << "Setup: " << iniPath << " has no ProjectName or GameTitle in section [Setup]; nothing to install.\n";
      return kSetupFailed;
    }
    if (!problem.empty()) {
      std::cerr << problem << "\n";
      return kSetupFailed;
    }
    std::string dest = opt.dest.empty() ? SuggestedInstallRoot() : opt.dest;
    // Nobody can be asked on this path, so the first callback prints the folder and answers yes to
    // creating it. The second prints why a path was refused; no root then comes back and setup
    // fails.
    auto root = AcceptInstallPath(
        dest,
        [&](const std::string&) {
          std::cout << Tr("创建文件夹 ") << dest << "\n";
          return true;
        },
        [&](const std::string& message) { std::cerr << dest << ": " << message << "\n"; });
    if (!root) return kSetupFailed;
    ConsoleUi ui(*root, opt.shortcut, opt.uninstall, std::cout, std::cerr);
    return RunInstallation(ctx, ui);
  }

  // Missing values end the program silently, before any window.
  if (problem == kMissingValues) return kSetupFailed;
  // The display is opened before any other problem is shown, because the error box below needs it.
  if (!platform::OpenGtkDisplay(argc, argv)) {
    std::cerr << "Setup: cannot open a display; use --yes to install without dialogs (see --help).\n";
    return kSetupFailed;
  }
  if (!problem.empty()) {
    platform::GtkErrorBox(Tr("安装程序"), problem);
    return kSetupFailed;
  }
  InstallPathChecker pathRules;
  // The callback uses ctx by reference, which holds because main waits here until the dialogs end.
  return platform::RunSetupDialogs(Tr("安装程序"), pathRules,
                                   [&](platform::SetupUi& ui) { return RunInstallation(ctx, ui); });
}
