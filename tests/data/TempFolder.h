// A temporary folder for tests that read and write files; removed at the end.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>

namespace qav::test {

class TempFolder {
public:
  TempFolder() {
    std::random_device rd;
    // Two random numbers make the name, so test processes running side by side do not share a
    // folder.
    path_ = std::filesystem::temp_directory_path() / ("qav_data_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Path() const { return path_.string(); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Replaces an existing file of that name; binary mode keeps the bytes unchanged.
  void Write(const std::string& name, std::span<const uint8_t> bytes) const {
    std::ofstream(File(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

private:
  std::filesystem::path path_;
};

}  // namespace qav::test
