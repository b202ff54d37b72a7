// Finding and opening the back ends' loadable modules.
#include "platform/modules/Modules.h"

#include <dlfcn.h>

#include <system_error>

namespace qav::platform {

// Resolves a function in a loadable module in three steps: the running program's path gives the
// candidate places, the first one holding a regular file is chosen, and the dynamic loader opens
// it and looks up the symbol. A step that fails returns an empty path or null and puts its reason
// in the caller's optional string.
const char* const kInstalledModuleFolder = QAV_INSTALLED_MODULE_FOLDER;

namespace fs = std::filesystem;

std::vector<fs::path> ModulePlaces(const fs::path& program, const std::string& fileName) {
  const fs::path folder = program.parent_path();
  // Normalising is purely textual: with a relative folder of ../lib, /opt/bin/../lib/m.so becomes
  // /opt/lib/m.so.
  return {(folder / fileName).lexically_normal(), (folder / kInstalledModuleFolder / fileName).lexically_normal()};
}

fs::path FindModule(const fs::path& program, const std::string& fileName, std::string* why) {
  std::string looked;
  for (const fs::path& place : ModulePlaces(program, fileName)) {
    std::error_code ec;
    // The error_code overload keeps an unreadable or absent place from throwing; it counts as not
    // found and the search goes on.
    if (fs::is_regular_file(place, ec)) return place;
    looked += looked.empty() ? "" : ", ";
    looked += place.string();
  }
  if (why) *why = "module " + fileName + " not found (looked at " + looked + ")";
  return {};
}

void* OpenModuleFunction(const fs::path& path, const char* symbol, std::string* why) {
  auto fail = [&](const std::string& what) -> void* {
    if (why) *why = "cannot load module " + path.string() + ": " + what;
    return nullptr;
  };
  auto loaderMessage = [] {
    const char* text = dlerror();
    return std::string(text ? text : "unknown error");
  };
  // A path with a slash: the loader opens that file and searches nowhere else.
  const std::string file = path.is_absolute() ? path.string() : "./" + path.string();
  // Clears an older error, so that a message read below belongs to this call.
  dlerror();
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return fail(loaderMessage());
  void* function = dlsym(handle, symbol);
  if (!function) {
    // Copied before dlclose, which may replace the loader's pending message.
    const std::string message = loaderMessage();
    dlclose(handle);
    return fail(message);
  }
  return function;
}

void* LoadModuleFunction(const std::string& fileName, const char* symbol, std::string* why) {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec || program.empty()) {
    if (why) *why = "module " + fileName + " not found: the program's own path is unknown (" + ec.message() + ")";
    return nullptr;
  }
  const fs::path path = FindModule(program, fileName, why);
  // On an empty path FindModule has already filled the reason.
  return path.empty() ? nullptr : OpenModuleFunction(path, symbol, why);
}

}  // namespace qav::platform
