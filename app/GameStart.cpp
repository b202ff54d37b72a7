// What a game folder holds before the form starts: the data files' base name and the code page.
#include "app/GameStart.h"

#include "player/core/Assets.h"
#include "player/core/Paths.h"
#include "player/data/DataBaseObj.h"
#include "player/data/GameTexts.h"
#include "player/data/LD_MapTree.h"
#include "platform/common/Files.h"
#include "platform/common/IniText.h"

namespace qav {

TGameTexts ReadGameTexts() {
  TGameTexts texts;
  try {
    auto db = std::make_unique<TLcfDataBase>();
    db->LoadFromBytes(ReadDataFile(JoinPath(GameFolder(), DataBaseFileName())));
    for (const auto& section : db->Sections()) {
      if (section.catalog) CollectTexts(*section.catalog, texts);
      if (section.record) CollectTexts(*section.record, texts);
    }
  } catch (const std::exception&) {
    // The database's own load reports the fault; the texts read so far still count.
  }
  try {
    TLcfMapTree tree;
    tree.LoadFromBytes(ReadDataFile(JoinPath(GameFolder(), MapTreeFileName())));
    CollectTexts(tree, texts);
  } catch (const std::exception&) {
  }
  return texts;
}

TCodePageChoice PrepareGameFolder(std::optional<int> commandLineCodePage) {
  SetGameBaseName(FindGameBaseName(GameFolder()));
  TCodePageChoice choice = ChooseGameCodePage(commandLineCodePage, ReadGameTexts);
  SetGameCodePage(choice.codePage);
  return choice;
}

std::string GameTitle(const std::string& programName) {
  if (GameBaseName() != "QAV_RT") return GameIniValue("GameTitle").value_or("Untitled");
  auto bytes = platform::ReadWholeFile(GameFilePath(programName + ".ini"));
  if (!bytes) return "Untitled";
  auto ini = platform::IniText::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  return ini.Get("QAV_RT", "GameTitle").value_or("Untitled");
}

}  // namespace qav
