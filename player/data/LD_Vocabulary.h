// The vocabulary: the game's fixed texts, with the shop and inn message sets.
#pragma once
#include <array>
#include <string>

#include "player/data/FieldTable.h"

namespace qav {

// Codes of the texts the player shows.
namespace vocab {
inline constexpr int kFirstStrike = 2, kEscapeFailed = 4, kVictory = 5, kDefeat = 6, kExperienceGained = 7,
                     kGoldFound1 = 8, kGoldFound2 = 9, kItemFound = 10, kLevelUp = 36, kSkillLearned = 37,
                     kEncounter = 38, kMiss = 39, kPossession = 92, kCurrency = 95, kFight = 101, kAuto = 102,
                     kEscape = 103, kMenuItems = 106, kMenuSkills = 107, kMenuEquipment = 108, kMenuSave = 110,
                     kMenuQuit = 112, kNewGame = 114, kContinue = 115, kShutdown = 117, kMenuStatus = 118,
                     kMenuRow = 119, kMenuOrder = 120, kMenuWait = 121, kMenuActive = 122, kLevel = 123,
                     kHitPoints = 124, kMagicPoints = 125, kNormalCondition = 126, kExperience = 127,
                     kLevelShort = 128, kHitPointsShort = 129, kMagicPointsShort = 130, kMagicCost = 131,
                     kAttack = 132, kDefence = 133, kSpirit = 134, kAgility = 135, kWeapon = 136, kShield = 137,
                     kArmour = 138, kHelmet = 139, kAccessory = 140, kSavePrompt = 146, kLoadPrompt = 147,
                     kSaveSlot = 148, kQuitQuestion = 151, kQuitYes = 152, kQuitNo = 153;
}  // namespace vocab

// One shop message set (eleven texts).
class TLcfVocabularyShop {
public:
  enum : int { kGreeting, kRegreeting, kBuy, kSell, kLeave, kBuyWhich, kBuyHowMany, kBought, kSellWhich,
               kSellHowMany, kSold, kCount };
  const std::string& Text(int k) const;
  std::array<std::string, kCount> texts;
};

// One inn message set (five texts).
class TLcfVocabularyInn {
public:
  enum : int { kGreeting, kAfterPrice, kQuestion, kStay, kCancel, kCount };
  const std::string& Text(int k) const;
  std::array<std::string, kCount> texts;
};

class TLcfVocabulary : public TCatalogBaseItem {
public:
  static constexpr int kLastCode = 153;
  TLcfVocabulary() { Clear(); }
  static const TFieldTable& Fields();
  void DescribeField(int32_t code, TCatalogVarData& d, bool reading) override;
  void Clear() override;
  int32_t LastCode() const override { return kLastCode; }

  // The text of a code; empty for a code the vocabulary does not hold.
  const std::string& Text(int code) const;
  // The shop set for message type 0..2 and the inn set for type 0..1; nil otherwise.
  const TLcfVocabularyShop* Shop(int type) const { return type >= 0 && type < 3 ? &shops[type] : nullptr; }
  const TLcfVocabularyInn* Inn(int type) const { return type >= 0 && type < 2 ? &inns[type] : nullptr; }
  // Where the text of `code` lives; nil for a code the vocabulary does not hold.
  std::string* Slot(int code);

  std::array<std::string, kLastCode + 1> texts;  // by code, shop and inn codes excepted
  std::array<TLcfVocabularyShop, 3> shops;
  std::array<TLcfVocabularyInn, 2> inns;
};

}  // namespace qav
