// Record table of the vocabulary: 125 texts, always written.
#include "player/data/LD_Vocabulary.h"

#include <utility>

namespace qav {

namespace {

// Ties each vocabulary code to the string that holds its text. Slot does the mapping, sending shop
// and inn codes to their message sets and other codes to the flat array; the field table and Text
// both go through it, so they agree on where a text lives. The table is built once from the list
// of names and a compile-time list of address functions. This empty string lets the Text functions
// return a reference even when there is no text.
const std::string kEmpty;

struct VocabName {
  int code;
  const char* name;
};

// Every code the vocabulary holds, with its field name.
constexpr VocabName kNames[] = {
    {2, "firstStrike"}, {4, "escapeFailed"}, {5, "victory"}, {6, "defeat"}, {7, "experienceGained"},
    {8, "goldFound1"}, {9, "goldFound2"}, {10, "itemFound"},
    {11, "unused11"}, {12, "unused12"}, {13, "unused13"}, {14, "unused14"}, {15, "unused15"}, {16, "unused16"},
    {17, "unused17"}, {18, "unused18"}, {19, "unused19"}, {20, "unused20"}, {21, "unused21"}, {22, "unused22"},
    {23, "unused23"}, {24, "unused24"}, {25, "unused25"}, {26, "unused26"}, {27, "unused27"}, {28, "unused28"},
    {29, "unused29"}, {30, "unused30"}, {31, "unused31"}, {32, "unused32"}, {33, "unused33"}, {34, "unused34"},
    {35, "unused35"}, {36, "levelUp"}, {37, "skillLearned"}, {38, "encounter"}, {39, "miss"},
    {41, "shop0Greeting"}, {42, "shop0Regreeting"}, {43, "shop0Buy"}, {44, "shop0Sell"}, {45, "shop0Leave"},
    {46, "shop0BuyWhich"}, {47, "shop0BuyHowMany"}, {48, "shop0Bought"}, {49, "shop0SellWhich"},
    {50, "shop0SellHowMany"}, {51, "shop0Sold"},
    {54, "shop1Greeting"}, {55, "shop1Regreeting"}, {56, "shop1Buy"}, {57, "shop1Sell"}, {58, "shop1Leave"},
    {59, "shop1BuyWhich"}, {60, "shop1BuyHowMany"}, {61, "shop1Bought"}, {62, "shop1SellWhich"},
    {63, "shop1SellHowMany"}, {64, "shop1Sold"},
    {67, "shop2Greeting"}, {68, "shop2Regreeting"}, {69, "shop2Buy"}, {70, "shop2Sell"}, {71, "shop2Leave"},
    {72, "shop2BuyWhich"}, {73, "shop2BuyHowMany"}, {74, "shop2Bought"}, {75, "shop2SellWhich"},
    {76, "shop2SellHowMany"}, {77, "shop2Sold"},
    {80, "inn0Greeting"}, {81, "inn0AfterPrice"}, {82, "inn0Question"}, {83, "inn0Stay"}, {84, "inn0Cancel"},
    {85, "inn1Greeting"}, {86, "inn1AfterPrice"}, {87, "inn1Question"}, {88, "inn1Stay"}, {89, "inn1Cancel"},
    {92, "possession"}, {93, "unused93"}, {95, "currency"}, {101, "fight"}, {102, "auto"}, {103, "escape"},
    {104, "unused104"}, {105, "unused105"}, {106, "menuItems"}, {107, "menuSkills"}, {108, "menuEquipment"},
    {110, "menuSave"}, {112, "menuQuit"}, {114, "newGame"}, {115, "continue"}, {117, "shutdown"},
    {118, "menuStatus"}, {119, "menuRow"}, {120, "menuOrder"}, {121, "menuWait"}, {122, "menuActive"},
    {123, "level"}, {124, "hitPoints"}, {125, "magicPoints"}, {126, "normalCondition"}, {127, "experience"},
    {128, "levelShort"}, {129, "hitPointsShort"}, {130, "magicPointsShort"}, {131, "magicCost"},
    {132, "attack"}, {133, "defence"}, {134, "spirit"}, {135, "agility"}, {136, "weapon"}, {137, "shield"},
    {138, "armour"}, {139, "helmet"}, {140, "accessory"}, {146, "savePrompt"}, {147, "loadPrompt"},
    {148, "saveSlot"}, {151, "quitQuestion"}, {152, "quitYes"}, {153, "quitNo"},
};
// Catches a row lost or added by accident, but not a repeated or mistyped code.
static_assert(std::size(kNames) == 125);

// A row's field is a plain function pointer that receives only the record, so the code has to be
// baked in as a template argument, one function per code.
template <int Code>
void* TextAddress(TCatalogBaseItem& r) {
  return static_cast<TLcfVocabulary&>(r).Slot(Code);
}

// Entry i belongs to code i, so a sequence of kLastCode + 1 numbers is needed to reach the last
// code.
template <int... Codes>
constexpr auto MakeAddressTable(std::integer_sequence<int, Codes...>) {
  return std::array<void* (*)(TCatalogBaseItem&), sizeof...(Codes)>{&TextAddress<Codes>...};
}

}  // namespace

const std::string& TLcfVocabularyShop::Text(int k) const { return k >= 0 && k < kCount ? texts[k] : kEmpty; }
const std::string& TLcfVocabularyInn::Text(int k) const { return k >= 0 && k < kCount ? texts[k] : kEmpty; }

// Shop sets start at 41, 54 and 67, inn sets at 80 and 85. Code 56 is therefore shop 1, text 56 -
// 54 = 2 (kBuy), and code 87 is inn 1, text 2 (kQuestion).
std::string* TLcfVocabulary::Slot(int code) {
  for (int s = 0; s < 3; ++s) {
    int base = 41 + 13 * s;
    if (code >= base && code < base + TLcfVocabularyShop::kCount) return &shops[s].texts[code - base];
  }
  for (int s = 0; s < 2; ++s) {
    int base = 80 + 5 * s;
    if (code >= base && code < base + TLcfVocabularyInn::kCount) return &inns[s].texts[code - base];
  }
  // Codes between the sets, such as 52 or 90, fall through to the flat array. So does a code in
  // range that has no row, such as 3: it gets an address here, and Text is what filters it out.
  if (code < 0 || code > kLastCode) return nullptr;
  return &texts[code];
}

const TFieldTable& TLcfVocabulary::Fields() {
  static const TFieldTable table = [] {
    static constexpr auto addresses = MakeAddressTable(std::make_integer_sequence<int, kLastCode + 1>{});
    std::vector<TFieldRow> rows;
    for (const auto& n : kNames) {
      TFieldRow r;
      // The name list's code is used directly as an index, so a new code above kLastCode needs
      // that constant raised first.
      r.code = n.code, r.kind = TFieldKind::Str, r.name = n.name, r.field = addresses[n.code];
      rows.push_back(r);
    }
    return TFieldTable(rows);
  }();
  return table;
}

void TLcfVocabulary::DescribeField(int32_t code, TCatalogVarData& d, bool reading) { Fields().Describe(*this, code, d, reading); }

void TLcfVocabulary::Clear() {
  for (auto& t : texts) t.clear();
  for (auto& s : shops) s.texts = {};
  for (auto& i : inns) i.texts = {};
}

const std::string& TLcfVocabulary::Text(int code) const {
  // Slot only works out an address and changes nothing, so casting const away leaves the record as
  // it was.
  const std::string* s = const_cast<TLcfVocabulary*>(this)->Slot(code);
  // The null test covers codes outside 0..kLastCode, and the table lookup covers codes in range
  // that have no row.
  return s && Fields().Find(code) ? *s : kEmpty;
}

}  // namespace qav
