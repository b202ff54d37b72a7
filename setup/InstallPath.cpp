// Install-path rules.
#include "setup/InstallPath.h"
#include "platform/installer/InstallerText.h"

#include <filesystem>

namespace qav {

using platform::Tr;

// Decides whether a typed install path can be used. AcceptInstallPath checks the text, normalises
// it, judges the mount and the folder, and creates a missing folder once the user agrees. A
// refusal comes back as nullopt, and InstallPathChecker passes questions and errors to the
// dialog's boxes. Lengths are counted in bytes, so a non-ASCII character in UTF-8 uses up more
// than one.
bool IsAcceptablePathText(std::string_view text) {
  if (text.size() < 3 || text.size() > kInstallPathMaxLength || text.front() != '/') return false;
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return false;
  }
  return true;
}

std::string WithTrailingSlash(std::string_view path) {
  // Works on the text alone, without resolving links: "/games//a/../b" ends up as "/games/b/", and
  // "/" stays "/".
  std::string p = std::filesystem::path(path).lexically_normal().string();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty() || p.back() != '/') p.push_back('/');
  return p;
}

PathVerdict JudgeInstallPath(const platform::PathFacts& facts) {
  using platform::MountState;
  // The mount is judged first, so an existing folder on a read-only mount is still refused.
  switch (facts.mount) {
    case MountState::ReadOnly:
    case MountState::OpticalDisc:
    case MountState::Missing: return PathVerdict::Refuse;
    case MountState::NotReady: return PathVerdict::NotReady;
    case MountState::Usable: break;
  }
  return facts.exists && facts.isFolder ? PathVerdict::Accept : PathVerdict::AskCreate;
}

std::optional<std::string> AcceptInstallPath(const std::string& text,
                                             const std::function<bool(const std::string&)>& askCreate,
                                             const std::function<void(const std::string&)>& showError) {
  if (!IsAcceptablePathText(text)) {
    showError(Tr(kMsgCannotSetPath));
    return std::nullopt;
  }
  std::string path = WithTrailingSlash(text);
  switch (JudgeInstallPath(platform::InspectPath(path))) {
    case PathVerdict::Refuse: showError(Tr(kMsgCannotSetPath)); return std::nullopt;
    case PathVerdict::NotReady: showError(Tr(kMsgNotReady)); return std::nullopt;
    case PathVerdict::Accept: return path;
    case PathVerdict::AskCreate: break;
  }
  // Declining shows no error, unlike a failed creation below.
  if (!askCreate(Tr(kMsgAskCreate))) return std::nullopt;
  if (platform::CreateFolders(path)) return path;
  showError(Tr(kMsgCreateFailed));
  return std::nullopt;
}

std::optional<std::string> InstallPathChecker::Accept(const std::string& text, platform::PathBoxes& boxes) const {
  return AcceptInstallPath(
      text, [&](const std::string& q) { return boxes.AskYesNo(q); }, [&](const std::string& e) { boxes.ShowError(e); });
}

}  // namespace qav
