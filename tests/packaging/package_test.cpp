// The Debian package: cpack makes it from the build, it unpacks into a scratch root, and the
// player installed there plays the demo game with the run-time package installed beside it,
// with no settings at all, and its opening movie through the movie module installed with it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "player/graphics/NimbraBitmap.h"
#include "player/graphics/NimbraPng.h"
#include "platform/common/Files.h"

namespace qav {
namespace {

namespace fs = std::filesystem;

std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PackageTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* bin = std::getenv("QAV_BIN");
    if (bin == nullptr) GTEST_SKIP() << "QAV_BIN not set";
    build_ = fs::path(bin).parent_path();
    root_ = fs::temp_directory_path() /
            ("qav_package_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(root_ / "config");
  }
  void TearDown() override {
    if (!HasFailure() && !root_.empty()) fs::remove_all(root_);
  }
  int Run(const std::string& command) {
    int status = std::system((command + " >" + Q(root_ / "out.txt") + " 2>&1").c_str());
    out_ = ReadText(root_ / "out.txt");
    return status >> 8;
  }
  fs::path build_, root_;
  std::string out_;
};

TEST_F(PackageTest, TheDebianPackageInstallsAndItsPlayerPlaysTheDemo) {
  ASSERT_EQ(Run("cpack -G DEB --config " + Q(build_ / "CPackConfig.cmake") + " -B " + Q(root_ / "deb")), 0) << out_;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(root_ / "deb"))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << out_;
  ASSERT_EQ(Run("dpkg-deb -x " + Q(deb) + " " + Q(root_ / "root")), 0) << out_;
  ASSERT_EQ(Run("dpkg-deb -f " + Q(deb) + " Package Depends"), 0) << out_;
  EXPECT_NE(out_.find("Package: qav-rt"), std::string::npos) << out_;
  EXPECT_NE(out_.find("libsdl2"), std::string::npos) << out_;  // the libraries the programs link

  const fs::path usr = root_ / "root" / "usr";
  for (const char* file :
       {"bin/QAV_RT", "bin/Setup", "bin/GameDelete", "bin/qavtool", "share/qav-rt/RTP/System/Blue.png",
        "share/qav-rt/demo/QAV_RT.ldb", "share/applications/qav-rt.desktop", "share/applications/qav-rt-demo.desktop",
        "share/icons/hicolor/scalable/apps/qav-rt.svg", "share/metainfo/net.falcorinth.qav_rt.metainfo.xml",
        "share/man/man6/QAV_RT.6", "share/man/man6/Setup.6", "share/man/man6/GameDelete.6",
        "share/man/man1/qavtool.1"})
    EXPECT_TRUE(fs::exists(usr / file)) << file;
  // The demo's menu entry starts the installed player on the installed game.
  EXPECT_NE(ReadText(usr / "share/applications/qav-rt-demo.desktop").find("\nExec=QAV_RT --game /usr/share/qav-rt/demo\n"),
            std::string::npos);

  // The installed player, with empty settings, finds the package beside it and plays the demo's
  // title exactly as the build's player does with the build's package.
  const std::string env = "XDG_CONFIG_HOME=" + Q(root_ / "config") + " ";
  const std::string run = " --headless --frames 200 --seed 3 --screenshot 200:";
  ASSERT_EQ(Run(env + Q(usr / "bin/QAV_RT") + " --game " + Q(usr / "share/qav-rt/demo") + run +
                Q(root_ / "installed.png")),
            0)
      << out_;
  ASSERT_EQ(Run(env + Q(build_ / "bin/QAV_RT") + " --game " + Q(build_ / "demo-game") + " --rtp " +
                Q(build_ / "bin/RTP") + run + Q(root_ / "built.png")),
            0)
      << out_;
  EXPECT_TRUE(ReadText(root_ / "installed.png") == ReadText(root_ / "built.png"));
  NimbraBitmap shot;
  TNimbraPng::Load(shot, *platform::ReadWholeFile((root_ / "installed.png").string()));
  bool black = true;
  for (uint8_t v : shot.Pixels) black = black && v == 0;
  EXPECT_FALSE(black);
  // Nothing was stored: the installed package is found afresh on every start.
  EXPECT_EQ(ReadText(root_ / "config/Falcorinth/QAVKIT/QAVKIT.ini").find("RuntimePackagePath"), std::string::npos);

  // The player maps the movie libraries and FluidSynth only through its modules, which the
  // installed player finds in the installed library folder: the demo's opening movie plays
  // and its MIDI music is rendered (when a SoundFont is installed), with no word of a module.
  ASSERT_EQ(Run("ldd " + Q(usr / "bin/QAV_RT")), 0) << out_;
  for (const char* library : {"libavcodec", "libavformat", "libfluidsynth"})
    EXPECT_EQ(out_.find(library), std::string::npos) << library << "\n" << out_;
  for (const auto& [file, library] : {std::pair{"qav-rt-movie.so", "libavcodec"}, {"qav-rt-synth.so", "libfluidsynth"}}) {
    fs::path module;
    for (const auto& e : fs::recursive_directory_iterator(usr))
      if (e.path().filename() == file) module = e.path();
    ASSERT_FALSE(module.empty()) << file;
    EXPECT_EQ(module.parent_path().filename(), "qav-rt");
    ASSERT_EQ(Run("ldd " + Q(module)), 0) << out_;
    EXPECT_NE(out_.find(library), std::string::npos) << out_;
  }
  std::ofstream(root_ / "script.txt") << "60 Decision tap\n";
  ASSERT_EQ(Run(env + Q(usr / "bin/QAV_RT") + " --headless --game " + Q(usr / "share/qav-rt/demo") +
                " --frames 450 --seed 3 --strict-assets --input " + Q(root_ / "script.txt") + " --log " +
                Q(root_ / "movie.log") + " --audio-out " + Q(root_ / "installed.wav") + " TestPlay"),
            0)
      << out_;
  EXPECT_EQ(out_.find("module"), std::string::npos) << out_;  // both modules loaded
  EXPECT_NE(ReadText(root_ / "movie.log").find("\"event\":\"movie\",\"file\":\"Sunrise.mpg\""), std::string::npos)
      << ReadText(root_ / "movie.log");

  // The installed player names its version.
  ASSERT_EQ(Run(Q(usr / "bin/QAV_RT") + " --version"), 0);
  EXPECT_EQ(out_.rfind("QAV_RT ", 0), 0u) << out_;
}

}  // namespace
}  // namespace qav
