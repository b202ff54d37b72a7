// Build tool: packs a game folder into distribution media: "<project>.lzh", "Setup.ini" and
// a copy of Setup, plus a link to the player that Setup's shortcut can start.
//   make_setup_media GAME_DIR MEDIA_DIR SETUP_PROGRAM PLAYER_PROGRAM
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/common/IniText.h"
#include "setup/LzhWriter.h"

namespace fs = std::filesystem;

namespace {

// Packs a game folder into an archive and puts the ini, the setup program and a link to the player
// beside it. The tree is listed and sorted first, then each entry that is not a link becomes a
// member, and the finished bytes are compared with what is already on disk.
constexpr const char* kProject = "QAVDemo";

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes only when the bytes differ, so an unchanged game leaves the media untouched.
void WriteIfChanged(const fs::path& p, const std::string& bytes) {
  // Read returns an empty string for a missing file, so existence is tested separately; otherwise
  // a missing file would pass for an empty one.
  if (fs::exists(p) && Read(p) == bytes) return;
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: make_setup_media GAME_DIR MEDIA_DIR SETUP_PROGRAM PLAYER_PROGRAM\n";
    return 2;
  }
  const fs::path game = argv[1], media = argv[2], setup = argv[3], player = argv[4];
  if (!fs::is_directory(game)) {
    std::cout << "make_setup_media: " << game.string() << " does not exist yet; no media made\n";
    // A missing game folder ends with success, so a build that runs this tool early does not stop.
    return 0;
  }
  std::vector<fs::path> entries;
  for (auto& e : fs::recursive_directory_iterator(game)) entries.push_back(e.path());
  // Directory iteration has no fixed order. Sorting gives the same archive bytes for an unchanged
  // tree, which WriteIfChanged depends on, and places a folder before its contents.
  std::sort(entries.begin(), entries.end());
  std::vector<qav::LzhMember> members;
  for (const fs::path& p : entries) {
    fs::path rel = fs::relative(p, game);
    qav::LzhMember m;
    for (const auto& part : rel.parent_path()) m.folders.push_back(part.string());
    // Tested before is_directory, which follows links and would turn a link to a folder into a
    // folder member.
    if (fs::is_symlink(p)) continue;  // a link has no place in an archive for other machines
    if (fs::is_directory(p)) {
      // A folder member carries its own name as the last component and leaves `name` empty, which
      // is how the writer recognises it.
      m.folders.push_back(rel.filename().string());
    } else {
      m.name = rel.filename().string();
      m.data = Read(p);
      bool exec = (fs::status(p).permissions() & fs::perms::owner_exec) != fs::perms::none;
      m.unixMode = exec ? 0100755 : 0100644;
      auto since = std::chrono::file_clock::to_sys(fs::last_write_time(p)).time_since_epoch();
      m.mtime = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
    }
    members.push_back(std::move(m));
  }

  std::string title = "QAV_RT Demo";
  qav::platform::IniText gameIni = qav::platform::IniText::Parse(Read(game / "QAV_RT.ini"));
  // A missing ini reads as empty text and leaves the default title. A title with "/" is refused
  // because Setup makes a file name from it.
  if (auto t = gameIni.Get("QAV_RT", "GameTitle"); t && !t->empty() && t->find('/') == std::string::npos) title = *t;

  fs::create_directories(media);
  WriteIfChanged(media / (std::string(kProject) + ".lzh"), qav::LzhArchiveBytes(members));
  WriteIfChanged(media / "Setup.ini", "[Setup]\r\nProjectName=" + std::string(kProject) + "\r\nGameTitle=" + title +
                                          "\r\nDiskNumber=0\r\n");
  fs::copy_file(setup, media / "Setup", fs::copy_options::update_existing);
  std::error_code ec;
  // The link is optional: errors go into `ec` and are ignored, and an existing link stays as it
  // is, wherever it points.
  if (fs::exists(player, ec) && !fs::is_symlink(media / "QAV_RT", ec))
    fs::create_symlink(fs::absolute(player), media / "QAV_RT", ec);
  std::cout << "make_setup_media: " << members.size() << " members packed into " << media.string() << "\n";
  return 0;
}
