// Back ends kept in loadable modules: found beside the program or in its installed library
// folder, opened on first use, so a start-up that never needs them never maps their libraries.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace qav::platform {

// The places a module file `fileName` is looked for, in order: beside `program` (the build
// tree, where programs and modules share one folder), then the installed library folder
// relative to the installed program (kInstalledModuleFolder). Never the current folder nor a
// folder from the environment.
std::vector<std::filesystem::path> ModulePlaces(const std::filesystem::path& program, const std::string& fileName);

// The first of ModulePlaces that is a file; empty with `why` filled (naming every place)
// when none is.
std::filesystem::path FindModule(const std::filesystem::path& program, const std::string& fileName, std::string* why);

// Opens the module at `path` (RTLD_NOW | RTLD_LOCAL; never closed again, since the objects it
// makes live on) and returns its function `symbol`; null with `why` filled, naming the path
// and the loader's message, when the file cannot be loaded or lacks the function.
void* OpenModuleFunction(const std::filesystem::path& path, const char* symbol, std::string* why);

// FindModule for the running program (/proc/self/exe), then OpenModuleFunction.
void* LoadModuleFunction(const std::string& fileName, const char* symbol, std::string* why);

// A module's function of type `Function` as LoadModuleFunction found it; null with `why`.
template <typename Function>
struct ModuleFunction {
  Function function = nullptr;
  std::string why;
};
template <typename Function>
ModuleFunction<Function> LoadModuleFunctionAs(const std::string& fileName, const char* symbol) {
  ModuleFunction<Function> m;
  m.function = reinterpret_cast<Function>(LoadModuleFunction(fileName, symbol, &m.why));
  return m;
}

// The installed library folder relative to the installed programs' folder.
extern const char* const kInstalledModuleFolder;

}  // namespace qav::platform
