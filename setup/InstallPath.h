// Install-path rules: which typed paths are acceptable and how a chosen path is judged.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/installer/InstallerFiles.h"
#include "platform/installer/SetupUi.h"

namespace qav {

inline constexpr size_t kInstallPathMaxLength = 250;

// The OK button is enabled only for an absolute path ("/" first) of at least three and at
// most 250 characters, without control characters.
bool IsAcceptablePathText(std::string_view text);

// The normalised path with exactly one trailing "/".
std::string WithTrailingSlash(std::string_view path);

enum class PathVerdict { Accept, Refuse, NotReady, AskCreate };
// A read-only, optical-disc or missing mount is refused; an I/O or no-medium error is "not
// ready"; an existing folder is accepted; anything else asks whether to create it.
PathVerdict JudgeInstallPath(const platform::PathFacts& facts);

// What the install-path dialog's OK does with `text`: judge it, show the Part's error boxes
// through `showError`, ask through `askCreate` whether to create a missing folder. Returns
// the accepted path (with a trailing "/"), or nullopt when the dialog stays open.
std::optional<std::string> AcceptInstallPath(const std::string& text,
                                             const std::function<bool(const std::string&)>& askCreate,
                                             const std::function<void(const std::string&)>& showError);

// The rules above, as the install-path dialog asks for them.
class InstallPathChecker : public platform::InstallPathRules {
public:
  size_t MaxLength() const override { return kInstallPathMaxLength; }
  bool IsAcceptableText(std::string_view text) const override { return IsAcceptablePathText(text); }
  std::optional<std::string> Accept(const std::string& text, platform::PathBoxes& boxes) const override;
};

inline constexpr const char* kMsgCannotSetPath = "无法设置指定的路径";
inline constexpr const char* kMsgNotReady = "设备没有准备好。";
inline constexpr const char* kMsgAskCreate = "文件夹不存在。要创建它吗?";
inline constexpr const char* kMsgCreateFailed = "创建文件夹失败。";

}  // namespace qav
