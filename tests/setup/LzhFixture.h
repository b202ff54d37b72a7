// Test fixtures: a writer for stored ("-lh0-") LZH members and a private environment
// (home, settings, data and temporary folders) per test.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/installer/LzhHeader.h"

namespace qav::test {

struct StoredMember {
  std::string path;                  // raw name bytes as stored
  std::string data;                  // contents
  int level = 2;                     // 0, 1 or 2 (level 2 puts the whole path in the name header)
  std::optional<uint16_t> unixMode;  // levels 1 and 2: st_mode bits (links, devices, executables)
  std::string method = "-lh0-";
};

inline void Put16(std::string& s, uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

inline std::string MemberBytes(const StoredMember& m) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(m.data.data());
  uint16_t crc = platform::LzhCrc16(bytes, m.data.size());
  std::string h;
  if (m.level == 0) {
    std::string body = m.method;
    Put32(body, static_cast<uint32_t>(m.data.size()));
    Put32(body, static_cast<uint32_t>(m.data.size()));
    Put32(body, 0);      // DOS time
    body.push_back(0x20);  // attribute
    body.push_back(0);     // level
    body.push_back(static_cast<char>(m.path.size()));
    body += m.path;
    Put16(body, crc);
    uint8_t sum = 0;
    for (char c : body) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    h.push_back(static_cast<char>(body.size()));
    h.push_back(static_cast<char>(sum));
    h += body;
  } else if (m.level == 1) {
    // Name in the base header; the Unix mode in one extended header counted in the skip size.
    std::string ext = "\x50";
    Put16(ext, m.unixMode.value_or(0100644));
    Put16(ext, 0);  // no further header
    std::string body = m.method;
    Put32(body, static_cast<uint32_t>(m.data.size() + ext.size()));
    Put32(body, static_cast<uint32_t>(m.data.size()));
    Put32(body, 0);
    body.push_back(0x20);
    body.push_back(1);
    body.push_back(static_cast<char>(m.path.size()));
    body += m.path;
    Put16(body, crc);
    body.push_back('U');
    Put16(body, static_cast<uint32_t>(ext.size()));
    uint8_t sum = 0;
    for (char c : body) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    h.push_back(static_cast<char>(body.size()));
    h.push_back(static_cast<char>(sum));
    h += body + ext;
  } else {
    // Extended headers: type byte and data; each header's size is stored at the end of the
    // one before it (the first one's at the end of the base header).
    std::vector<std::string> headers;
    auto addExt = [&headers](uint8_t type, const std::string& data) { headers.push_back(std::string(1, static_cast<char>(type)) + data); };
    addExt(0x01, m.path);
    if (m.unixMode) {
      std::string mode;
      Put16(mode, *m.unixMode);
      addExt(0x50, mode);
    }
    std::string base = m.method;
    Put32(base, static_cast<uint32_t>(m.data.size()));
    Put32(base, static_cast<uint32_t>(m.data.size()));
    Put32(base, 0);
    base.push_back(0x20);
    base.push_back(2);
    Put16(base, crc);
    base.push_back('U');
    Put16(base, static_cast<uint32_t>(headers[0].size() + 2));
    std::string chain;
    for (size_t i = 0; i < headers.size(); ++i) {
      chain += headers[i];
      Put16(chain, i + 1 < headers.size() ? static_cast<uint32_t>(headers[i + 1].size() + 2) : 0);
    }
    std::string all = base + chain;
    std::string total;
    Put16(total, static_cast<uint32_t>(all.size() + 2));
    h = total + all;
  }
  return h + m.data;
}

inline std::string ArchiveBytes(const std::vector<StoredMember>& members) {
  std::string out;
  for (const StoredMember& m : members) out += MemberBytes(m);
  out.push_back(0);
  return out;
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every test gets its own home, settings, data and temporary folders.
class PrivateEnvTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::temp_directory_path() /
            ("qav-setup-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(root_);
    for (const char* name : kPrivateVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::filesystem::create_directories(root_ / "home");
    std::filesystem::create_directories(root_ / "tmp");
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "home/.local/share").c_str(), 1);
    setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
    // The next test in this process starts from the environment this one found.
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    saved_.clear();
  }
  std::filesystem::path Home() const { return root_ / "home"; }
  std::filesystem::path Data() const { return root_ / "home/.local/share"; }
  std::filesystem::path Config() const { return root_ / "home/.config"; }
  std::filesystem::path Tmp() const { return root_ / "tmp"; }
  bool TmpIsEmpty() const { return std::filesystem::is_empty(Tmp()); }
  std::filesystem::path root_;

private:
  static constexpr const char* kPrivateVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace qav::test
