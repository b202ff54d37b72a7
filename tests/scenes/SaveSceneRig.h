// A headless display, input, game state and synthetic window skin wired into Runtime(),
// Ui() and GameState(), with a scratch game folder, for driving the save screen frame by frame.
#pragma once
#include <chrono>
#include <filesystem>
#include <memory>

#include "player/data/SaveHeader.h"
#include "player/data/StreamUtils.h"
#include "player/core/Paths.h"
#include "player/scenes/LS_SaveFile.h"
#include "player/state/SaveData.h"
#include "player/ui/UiRuntime.h"
#include "platform/common/Files.h"
#include "tests/engine/MainFixture.h"
#include "tests/ui/SkinFixture.h"

namespace qav::test {

namespace fs = std::filesystem;

// A save file holding the header and, after it, a system section (0 for none).
inline std::vector<uint8_t> SaveFileBytes(const TLcfgSaveHeader& header) {
  TWriteStream body;
  header.SaveToStream(body);
  TWriteStream file;
  WriteCompressedString(file, kSaveDataSignature);
  WriteCompressedInt(file, kSaveHeaderSection);
  WriteCompressedInt(file, static_cast<int32_t>(body.Bytes().size()));
  file.Write(body.Bytes());
  WriteCompressedInt(file, 101);
  WriteCompressedInt(file, 0);
  return file.Take();
}

struct SaveSceneRig {
  SaveSceneRig() : glyphs(platform::OpenGlyphSource(950)) {
    folder = fs::temp_directory_path() /
             ("qav_savescene_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder);
    SetGameFolder(folder.string() + "/");
    ForgetFolderListings();
    Ui().Graphic = std::make_unique<TLcfSystemGraphic>(*glyphs);
    testing::PaintSyntheticSkin(Ui().Graphic->SystemSheet(), 0);
    Ui().Windows = TWindowEnvironment{};
    Ui().Windows.Graphic = Ui().Graphic.get();
    Ui().Windows.Input = &world.input;
    Runtime().Scenes[static_cast<size_t>(TSceneIndex::SaveFile)] = &scene;
    world.system.SceneIndex = static_cast<uint8_t>(TSceneIndex::SaveFile);
  }
  ~SaveSceneRig() {
    Ui().Windows = TWindowEnvironment{};
    Ui().Graphic.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
    ForgetFolderListings();
  }

  void WriteSave(int slot, double time, const std::string& leader = "Rin", int level = 7, int hp = 42) {
    TLcfgSaveHeader h;
    h.saveTime = time;
    h.leaderName = leader;
    h.leaderLevel = level;
    h.leaderHp = hp;
    platform::WriteFileAtomic((folder / SaveFileName(slot)).string(), SaveFileBytes(h));
  }
  // One pass of the frame loop for this scene: input, update.
  void Frame(TInputSet pressed = 0, TInputSet repeated = 0) {
    world.input.Pressed = pressed;
    world.input.Repeated = repeated;
    scene.Update();
    world.input.Pressed = world.input.Repeated = 0;
  }
  TSceneIndex Scene() const { return static_cast<TSceneIndex>(world.system.SceneIndex); }

  // Installs the game state for the rig's life.
  struct Installed {
    explicit Installed(TLcfgSaveData& state) { SetGameState(&state); }
    ~Installed() { SetGameState(nullptr); }
  };

  TLcfgSaveData state;
  MainWorld world{{}, &state.system};
  Installed installed{state};
  std::unique_ptr<platform::GlyphSource> glyphs;
  fs::path folder;
  TLcfSaveFileScene scene;
};

}  // namespace qav::test
