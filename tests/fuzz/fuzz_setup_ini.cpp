// Fuzz target: ini texts as the game, the settings store, Setup.ini and the install
// records read them; printing and parsing again changes nothing.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/SettingsStore.h"
#include "platform/common/IniText.h"
#include "setup/InstallRecord.h"
#include "setup/SetupIni.h"
#include "setup/SetupMain.h"
#include "tests/fuzz/FuzzScratch.h"

namespace fs = std::filesystem;

namespace {

// A private settings folder for the install records.
void PrivateConfig() {
  // A function-local static runs this setup once per process, so every later input reuses the same
  // folder.
  static const bool done = [] {
    fs::path p = qav::fuzz::ScratchPath("ini");
    fs::remove_all(p);
    fs::create_directories(p);
    ::setenv("XDG_CONFIG_HOME", p.c_str(), 1);
    // std::atexit takes a plain function pointer, so the lambda cannot capture p and asks
    // ConfigHome for the folder again.
    std::atexit([] { fs::remove_all(qav::platform::ConfigHome()); });
    return true;
  }();
  (void)done;
}

bool SameRecord(const qav::InstallRecord& a, const qav::InstallRecord& b) {
  return a.folder == b.folder && a.installData == b.installData && a.uninstallKeyName == b.uninstallKeyName &&
         a.uninstallEntry == b.uninstallEntry && a.shortcutName == b.shortcutName && a.listed == b.listed &&
         a.madeFolder == b.madeFolder && a.files == b.files && a.folders == b.folders;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qav;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const platform::IniText ini = platform::IniText::Parse(text);
  const std::string printed = ini.Print();
  // The second print is compared with the first, not with the input, so parsing may normalise the
  // text as long as the result is stable.
  if (platform::IniText::Parse(printed).Print() != printed) std::abort();

  const SetupIni setup = ParseSetupIni(text);
  const std::string problem = CheckSetupIni(setup);
  // An empty problem means the ini was accepted, and then both names must pass as safe path
  // components.
  if (problem.empty() && (!IsSafeComponent(setup.projectName) || !IsSafeComponent(setup.gameTitle))) std::abort();

  // The same text as the record file: every record read is written back unchanged.
  PrivateConfig();
  const std::string file = platform::SettingsStore(kInstallsKey).FilePath();
  fs::create_directories(fs::path(file).parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // ReadInstallRecord looks for it; trunc drops what the previous input left.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  for (const platform::IniSection& s : ini.Sections()) {
    // A name holding brackets or a line break could not stand unchanged in a section line, so it
    // cannot make the round trip.
    if (s.name.empty() || s.name.find_first_of("[]\r\n") != std::string::npos) continue;
    auto record = ReadInstallRecord(s.name);
    if (!record || !record->listed) continue;
    const InstallRecord kept = *record;
    if (!WriteInstallRecord(s.name, kept)) continue;
    auto again = ReadInstallRecord(s.name);
    if (!again || !SameRecord(kept, *again)) std::abort();
    // One full round trip is enough: the write has changed the file, while the loop still walks
    // the sections of the original text.
    break;
  }
  return 0;
}
