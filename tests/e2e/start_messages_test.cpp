// The player's answers to bad command lines and folders: each names what is wrong and
// ends with its exit code before anything plays.
#include "tests/e2e/PlayerRun.h"

namespace qav::e2e {
namespace {

class StartMessages : public PlayerTest {
protected:
  // Runs the player with `env` before it and `args` after it (no --headless added);
  // keeps standard output and standard error.
  int RunRaw(const std::string& env, const std::string& args) {
    std::string cmd = "XDG_CONFIG_HOME='" + Path("config") + "' " + env + " '" + Binary() + "' " + args + " >'" +
                      Path("stdout.txt") + "' 2>'" + Path("stderr.txt") + "'";
    int status = std::system(cmd.c_str());
    stdout_ = Read("stdout.txt");
    stderr_ = Read("stderr.txt");
    return status >> 8;
  }
  // Replaces every "@" in `text` by the scratch folder.
  std::string Here(const std::string& text) const {
    std::string out;
    for (char c : text) {
      if (c == '@') out += root_.string();
      else out += c;
    }
    return out;
  }
  std::string stdout_;
};

struct BadStart {
  const char* name;
  const char* args;     // "@" is the scratch folder; every run is headless
  int exitCode;
  const char* message;  // expected in standard error, "@" as above
};

TEST_F(StartMessages, BadFoldersAndFilesAreNamedInTheirMessages) {
  Write("plain.txt", "not a folder");
  fs::create_directories(root_ / "empty");
  fs::create_directories(root_ / "other");
  Write("other/readme.txt", "a folder of something else");
  const BadStart cases[] = {
      {"missing game folder", "--game '@/nowhere'", 1,
       "QAVKIT: The game folder \"@/nowhere\" does not exist.\nA game folder holds the game's database (QAV_RT.ldb)"},
      {"file as game folder", "--game '@/plain.txt'", 1, "QAVKIT: \"@/plain.txt\" is not a folder.\nA game folder holds"},
      {"empty game folder", "--game '@/empty'", 1, "QAVKIT: The folder \"@/empty\" holds no game.\nA game folder holds"},
      {"folder of other files", "--game '@/other'", 1, "holds no game.\nA game folder holds the game's database"},
      {"missing package folder", "--game '@/game' --rtp '@/no-rtp'", 1,
       "QAVKIT: The run-time package folder \"@/no-rtp\" (--rtp) does not exist."},
      {"file as package folder", "--game '@/game' --rtp '@/plain.txt'", 1, "(--rtp) is not a folder."},
      {"screenshot into a missing folder", "--game '@/game' --frames 5 --screenshot 3:'@/no/shot.png'", 1,
       "QAV_RT: cannot write \"@/no/shot.png\" (--screenshot): its folder \"@/no\" does not exist."},
      {"screenshot onto a folder", "--game '@/game' --frames 5 --screenshot 3:'@/empty'", 1,
       "(--screenshot): it is a folder."},
      {"audio into a missing folder", "--game '@/game' --frames 5 --audio-out '@/no/sound.wav'", 1,
       "QAV_RT: cannot write \"@/no/sound.wav\" (--audio-out): its folder \"@/no\" does not exist."},
      {"missing SoundFont is only a warning", "--game '@/game' --frames 5 --audio-out '@/sound.wav' --soundfont '@/none.sf2'",
       0, "QAV_RT: warning: no General MIDI SoundFont could be loaded (looked at @/none.sf2); MIDI music stays silent."},
  };
  for (const BadStart& c : cases) {
    EXPECT_EQ(RunRaw("", "--headless " + Here(c.args)), c.exitCode) << c.name << "\n" << stderr_;
    EXPECT_NE(stderr_.find(Here(c.message)), std::string::npos) << c.name << "\n" << stderr_;
  }
  // The outputs that could not be written stopped the run before it played.
  EXPECT_FALSE(fs::exists(root_ / "no"));
}

// Damaged data files: the loader's own message, then the file and the byte where reading stopped.
TEST_F(StartMessages, DamagedDataFilesNameTheFileAndTheByte) {
  TLcfDataBase database;
  std::vector<uint8_t> whole = database.SaveToBytes();
  std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  struct Damage {
    const char* file;
    std::string bytes;
    const char* message;
  };
  const Damage cases[] = {
      {"QAV_RT.ldb", "\x0bLcfDataBasX", "E2E: 無效的簽署。\nFile \"@/game/QAV_RT.ldb\", byte 0.\n"},
      {"QAV_RT.lmt", "\x0aLcfMapTreX", "E2E: 無效的簽署。\nFile \"@/game/QAV_RT.lmt\", byte 0.\n"},
      {"QAV_RT.ldb", std::string(cut.begin(), cut.end()), "E2E: Stream read error\nFile \"@/game/QAV_RT.ldb\", byte "},
  };
  for (const Damage& c : cases) {
    platform::WriteFileAtomic(Path("game/QAV_RT.ldb"), whole);  // the other file whole each time
    platform::WriteFileAtomic(Path("game/QAV_RT.lmt"), TLcfMapTree().SaveToBytes());
    Write(std::string("game/") + c.file, c.bytes);
    EXPECT_EQ(RunRaw("", "--headless --frames 5 --game '" + Path("game") + "'"), 1) << c.file;
    EXPECT_EQ(stderr_.rfind(Here(c.message), 0), 0u) << c.file << "\n" << stderr_;
  }
}

TEST_F(StartMessages, HelpAndVersionPrintAndEndWell) {
  ASSERT_EQ(RunRaw("", "-h"), 0) << stderr_;
  EXPECT_EQ(stdout_.rfind("Usage: QAV_RT", 0), 0u) << stdout_;
  ASSERT_EQ(RunRaw("", "--version"), 0) << stderr_;
  EXPECT_EQ(stdout_.rfind("QAV_RT ", 0), 0u) << stdout_;
  EXPECT_EQ(stdout_.find('\n'), stdout_.size() - 1) << stdout_;
}

// Without --headless and with no display to open a window on, the player stops at once.
TEST_F(StartMessages, NoDisplayWithoutHeadlessIsAClearError) {
  EXPECT_EQ(RunRaw("DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=x11", "--game '" + Path("game") + "' --frames 5 Play Title Window"), 1);
  EXPECT_NE(stderr_.find("QAV_RT: no display to open the window on ("), std::string::npos) << stderr_;
  EXPECT_NE(stderr_.find("give --headless"), std::string::npos) << stderr_;
}

}  // namespace
}  // namespace qav::e2e
