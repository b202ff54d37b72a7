// Guessing a game's code page: one pass gathers the texts' characters (double-byte units
// under the two lead-byte rules, and runs of letters for the single-byte code pages), then
// each candidate decodes the distinct ones and scores them.
#include "player/ui/CodePageGuess.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "player/core/Utf8.h"
#include "platform/TextConvert.h"

namespace qav {

namespace {

// Frequent characters of Chinese text, traditional and simplified forms both; what a
// game's messages are mostly made of. Kanji common in Japanese are among them.
constexpr std::string_view kFrequentHan =
    "的一是不了人我在有他這这中大來来上個个國国到說说們们為为子和你地出道也時时年得就那要下以生會会自著着去之過过"
    "家學学對对可她裡里後后小麼么心多天而能好都然沒没日於于起還还發发成事只作當当想看文無无開开手十用主行方又如前所本"
    "見见經经頭头面公同三已老從从動动兩两長长知民樣样現现分將将外但身些與与高意進进把法此實实回二理美點点月明其種种聲声"
    "全工己話话兒儿者向情部正名定女問问力機机給给等幾几很業业最間间新什打便位因重被走電电四第門门相次東东政海口使教西再"
    "平真聽听世氣气信北少關关並并內内加化由卻却代軍军產产入先山五太水萬万市眼體体別别處处總总才場场師师書书比住員员九笑"
    "性通目華华報报立馬马命張张活難难神數数件安表原車车白應应路期叫死常提感金何更反合放做系計计或司利受光王果親亲界及今"
    "京務务制解各任至清物臺台象記记邊边共風风戰战干接它許许八特覺觉望直服毛林題题結结認认請请錢钱吃走敵敌攻擊击魔法術术"
    "劍剑龍龙王城村勇者寶宝箱藥药裝装備备武器防具道具商店旅館馆休息謝谢歡欢迎吧嗎吗呢啊哦嗯喔呀啦吶讓让跟找快等一下"
    "謎谜怪物獲获得經驗验值級级升技能恢復复傷伤害死亡戰鬥斗逃跑失敗败勝胜利存讀读取遊游戲戏結束開始新舊旧選选擇择確确定取消"
    "左右後面前進這裡那裡哪誰誰什麼怎麼為什麼因為所以可是但是如果雖然已經還是就是只有沒有不要不會可以應該必須一定非常";

// Frequent Hangul syllables of Korean text.
constexpr std::string_view kFrequentHangul =
    "이다는의에가하고을를지기로서사한나자아어리도니대있시수게그인해들것정으요우내보면만주상일전라부오구제소과와여거성간"
    "말무위장동모행문생경세선원신연러려렇했었았겠까습네데죠잖군걸왜뭐저너님씨왕검마법용몬스터던물약힘공격방속레벨험치골드"
    "점관은어서요세요합니다습니까입니다있어없어했어그래그럼아니네예안녕하세요감사고마워미안괜찮아좋아싫어몰라알아나와너와우리"
    "저희여기거기저기어디언제누구무엇어떻게왜이제다시정말진짜조금많이빨리천천히같이함께혼자모두전부친구사람마을성숲동굴바다"
    "산길문집방몸손눈얼굴머리마음생각이야기시간오늘내일어제아침밤낮때문처럼보다부터까지에게한테께서";

std::unordered_set<char32_t> CharacterSet(std::string_view utf8) {
  std::unordered_set<char32_t> set;
  for (size_t pos = 0; pos < utf8.size();) set.insert(NextCodePoint(utf8, pos));
  return set;
}

const std::unordered_set<char32_t>& FrequentHan() {
  static const auto set = CharacterSet(kFrequentHan);
  return set;
}

const std::unordered_set<char32_t>& FrequentHangul() {
  static const auto set = CharacterSet(kFrequentHangul);
  return set;
}

bool In(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Plausibility of one double-byte-code-page character, in tenths, per byte it takes.
// Kana and Hangul are at home in their own code pages only (the Chinese ones hold kana
// rows that Big5 text would otherwise read as).
int DoubleByteWeight(char32_t c, int codePage) {
  if (In(c, 0x3041, 0x30FF)) return codePage == 932 ? 10 : 0;             // kana
  if (In(c, 0x4E00, 0x9FFF)) return FrequentHan().count(c) ? 10 : 3;       // ideographs
  if (In(c, 0xAC00, 0xD7A3)) return FrequentHangul().count(c) ? 10 : 2;    // Hangul syllables
  if (In(c, 0xFF61, 0xFF9F)) return 3;                                     // half-width kana
  if (In(c, 0x3000, 0x303F) || In(c, 0xFF01, 0xFF60) || In(c, 0x2010, 0x206F) || In(c, 0x2190, 0x21FF) ||
      In(c, 0x2460, 0x24FF) || In(c, 0x2500, 0x257F) || In(c, 0x25A0, 0x26FF))
    return 6;                                                              // punctuation and signs
  if (In(c, 0x0391, 0x03C9) || In(c, 0x0401, 0x0451)) return 0;            // Greek, Cyrillic
  if (In(c, 0x3400, 0x4DBF) || In(c, 0xF900, 0xFAFF) || In(c, 0xE000, 0xF8FF)) return -5;
  return -3;
}

enum class Script : uint8_t { None, Latin, Greek, Cyrillic, Hebrew, Arabic, Thai };

Script ScriptOf(char32_t c) {
  if (In(c, 'A', 'Z') || In(c, 'a', 'z')) return Script::Latin;
  if ((In(c, 0x00C0, 0x024F) && c != 0x00D7 && c != 0x00F7 && c != 0x0192) || In(c, 0x1E00, 0x1EFF))
    return Script::Latin;
  if (In(c, 0x0386, 0x03CE)) return Script::Greek;
  if (In(c, 0x0400, 0x04FF)) return Script::Cyrillic;
  if (In(c, 0x05B0, 0x05EA)) return Script::Hebrew;
  if (In(c, 0x0620, 0x0652) || In(c, 0x0679, 0x06D3)) return Script::Arabic;
  if (In(c, 0x0E01, 0x0E5B)) return Script::Thai;
  return Script::None;
}

// Letters frequent in real texts of the single-byte code pages' languages; the others
// count less (a reading of another script's bytes is made of random letters).
constexpr std::string_view kFrequentLetters =
    "àáâãäåæçèéêëìíîïñòóôõöøùúûüýßœÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝŒ"
    "ąćęłńśźżĄĆĘŁŃŚŹŻčďěňřšťůžČĎĚŇŘŠŤŮŽőűŐŰășțşţĂȘȚŞŢğıİĞāēīūļķģņėįųĀĒĪŪĻĶĢŅĖĮŲ"
    "оеаинтсрвлкмдпуяыьгзОЕАИНТСРВЛКМДПУЯЫЬГЗ"
    "αβγδεζηθικλμνξοπρστυφχψωάέήίόύώςΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"
    "กงนมยรลวอหทดตคสบปจพาะีิัุู่้ำเแโไใ"
    "אבגדהוזחטיכלמנסעפצקרשתךםןףץ"
    "ابتثجحخدذرزسشصضطظعغفقكلمنهويةىء";

// Weight of a letter (tenths): frequent 10, Cyrillic letters outside Russian 3, other 6.
int LetterWeight(char32_t c) {
  static const std::unordered_set<char32_t> frequent = [] {
    std::unordered_set<char32_t> set;
    for (size_t pos = 0; pos < kFrequentLetters.size();) set.insert(NextCodePoint(kFrequentLetters, pos));
    return set;
  }();
  if (frequent.count(c)) return 10;
  const bool otherCyrillic = (In(c, 0x0400, 0x040F) && c != 0x0401) || (In(c, 0x0450, 0x045F) && c != 0x0451) ||
                             In(c, 0x0460, 0x04FF);
  return otherCyrillic ? 3 : 6;
}

// Single-byte code page: what each byte reads as (code point 0 when undefined).
struct ByteInfo {
  char32_t c = 0;
  char32_t folded = 0;  // the letter in lower case
  Script script = Script::None;
  int8_t weight = 0;  // of a letter
};
using ByteTable = std::array<ByteInfo, 256>;

const ByteTable& TableOf(int codePage) {
  static std::map<int, ByteTable> tables;
  auto it = tables.find(codePage);
  if (it != tables.end()) return it->second;
  ByteTable table{};
  for (int b = 0; b < 0x100; ++b) {
    char32_t c = static_cast<char32_t>(b);
    if (b >= 0x80) {
      const char byte = static_cast<char>(b);
      auto utf8 = platform::CodePageToUtf8(std::string_view(&byte, 1), codePage);
      c = 0;
      if (utf8 && !utf8->empty()) {
        size_t pos = 0;
        const char32_t decoded = NextCodePoint(*utf8, pos);
        if (decoded < kRawByteBase && pos == utf8->size()) c = decoded;
      }
    }
    ByteInfo& info = table[static_cast<size_t>(b)];
    info.c = c;
    info.script = c ? ScriptOf(c) : Script::None;
    info.weight = static_cast<int8_t>(info.script != Script::None ? LetterWeight(c) : 0);
    info.folded = FoldCase(c);
  }
  return tables.emplace(codePage, table).first->second;
}

bool IsDoubleByte(int codePage) { return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950; }

// Units of text under one lead-byte rule: a high single byte, or lead * 256 + trail.
struct UnitCounts {
  std::vector<int64_t> counts = std::vector<int64_t>(65536, 0);  // by unit
  // Of those, the double-byte units glued into a Latin word: an ASCII letter before the
  // lead byte and an ASCII letter as the trail byte ("Héroe" read as Big5). Accented
  // letters of a Western text read so; Chinese, Japanese and Korean texts hardly ever.
  std::vector<int64_t> glued = std::vector<int64_t>(65536, 0);
  int64_t broken = 0;  // texts that end in a lead byte
};

bool AsciiLetter(uint8_t b) { return In(b, 'A', 'Z') || In(b, 'a', 'z'); }

bool ShiftJisLead(uint8_t b) { return In(b, 0x81, 0x9F) || In(b, 0xE0, 0xFC); }
bool CommonLead(uint8_t b) { return In(b, 0x81, 0xFE); }

void CountUnits(std::string_view text, bool (*lead)(uint8_t), UnitCounts& out) {
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b < 0x80) {
      ++i;
    } else if (!lead(b)) {
      ++out.counts[b];
      ++i;
    } else if (i + 1 >= text.size()) {
      ++out.broken;
      ++i;
    } else {
      const auto unit = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[i + 1]));
      ++out.counts[unit];
      if (i > 0 && AsciiLetter(static_cast<uint8_t>(text[i - 1])) && AsciiLetter(static_cast<uint8_t>(text[i + 1])))
        ++out.glued[unit];
      i += 2;
    }
  }
}

struct Tally {
  int64_t invalid = 0;
  int64_t score = 0;  // tenths per byte above 127
};

std::string UnitBytes(uint16_t unit) {
  std::string bytes;
  if (unit > 0xFF) bytes += static_cast<char>(unit >> 8);
  bytes += static_cast<char>(unit & 0xFF);
  return bytes;
}

// The code point of one unit, or nothing.
std::optional<char32_t> DecodeUnit(uint16_t unit, int codePage) {
  auto utf8 = platform::CodePageToUtf8(UnitBytes(unit), codePage);
  if (!utf8 || utf8->empty()) return std::nullopt;
  size_t pos = 0;
  const char32_t c = NextCodePoint(*utf8, pos);
  if (c >= kRawByteBase || pos != utf8->size()) return std::nullopt;
  return c;
}

Tally ScoreDoubleByte(const UnitCounts& units, int codePage) {
  std::vector<uint16_t> keys;
  for (size_t unit = 0; unit < units.counts.size(); ++unit)
    if (units.counts[unit] != 0) keys.push_back(static_cast<uint16_t>(unit));
  // All units in one conversion when they all convert, one by one otherwise.
  std::vector<std::optional<char32_t>> points(keys.size());
  std::string all;
  for (uint16_t unit : keys) all += UnitBytes(unit);
  bool done = false;
  if (auto utf8 = platform::CodePageToUtf8(all, codePage)) {
    size_t pos = 0, i = 0;
    for (; pos < utf8->size() && i < keys.size(); ++i) points[i] = NextCodePoint(*utf8, pos);
    done = pos == utf8->size() && i == keys.size();
  }
  if (!done)
    for (size_t i = 0; i < keys.size(); ++i) points[i] = DecodeUnit(keys[i], codePage);
  Tally tally;
  tally.invalid = units.broken;
  for (size_t i = 0; i < keys.size(); ++i) {
    const int64_t count = units.counts[keys[i]];
    if (!points[i] || *points[i] >= kRawByteBase) {
      tally.invalid += count;
      continue;
    }
    const int64_t glued = units.glued[keys[i]];
    tally.score += (count - glued) * (keys[i] > 0xFF ? 2 : 1) * DoubleByteWeight(*points[i], codePage) - glued * 10;
  }
  return tally;
}

// Thai writes vowel and tone marks on consonants, and leading vowels before them;
// bytes of another script read as Thai break those rules at once.
bool ThaiConsonant(char32_t c) { return In(c, 0x0E01, 0x0E2E); }
bool ThaiMark(char32_t c) { return c == 0x0E31 || In(c, 0x0E34, 0x0E3A) || In(c, 0x0E47, 0x0E4E); }
bool ThaiLeadingVowel(char32_t c) { return In(c, 0x0E40, 0x0E44); }

bool ThaiMisplaced(const char32_t* points, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const char32_t c = points[i];
    if (ThaiMark(c)) {
      const char32_t before = i > 0 ? points[i - 1] : 0;
      const bool tone = In(c, 0x0E48, 0x0E4B);
      if (!ThaiConsonant(before) && !(tone && (before == 0x0E31 || In(before, 0x0E34, 0x0E39)))) return true;
    }
    if (ThaiLeadingVowel(c) && (i + 1 >= n || !ThaiConsonant(points[i + 1]))) return true;
  }
  return false;
}

// A run of letters and bytes above 127 (at least one of those), scored under a
// single-byte code page.
void ScoreRun(std::string_view run, int64_t count, const ByteTable& table, Tally& tally) {
  constexpr size_t kMax = 64;
  std::array<char32_t, kMax> points{};
  std::array<Script, kMax> scripts{};
  const size_t n = std::min(run.size(), kMax);
  int letters = 0, highLetters = 0;
  Script script = Script::None;
  bool mixed = false;
  for (size_t i = 0; i < n; ++i) {
    const auto b = static_cast<uint8_t>(run[i]);
    const ByteInfo& info = table[b];
    if (info.c == 0) {
      tally.invalid += count;
      return;
    }
    points[i] = info.c;
    scripts[i] = info.script;
    if (info.script == Script::None) continue;
    ++letters;
    if (b >= 0x80) ++highLetters;
    if (script == Script::None) script = info.script;
    else if (script != info.script) mixed = true;
  }
  // Mostly accented letters in a Latin word: another alphabet read as Latin; Thai
  // marks where Thai has none: another script read as Thai. Words of alphabets are
  // short: a run of twenty letters is a sentence of another script.
  const bool foreign = (script == Script::Latin && highLetters >= 3 && highLetters * 10 > letters * 6) ||
                       (script == Script::Thai && ThaiMisplaced(points.data(), n)) ||
                       (script != Script::Thai && highLetters >= 20);
  int64_t score = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto b = static_cast<uint8_t>(run[i]);
    if (b < 0x80) continue;
    if (scripts[i] != Script::None) {
      score += mixed ? -10 : foreign ? -5 : table[b].weight;
    } else {
      const bool inside = i > 0 && i + 1 < n && scripts[i - 1] != Script::None && scripts[i + 1] != Script::None;
      score += inside ? -10 : -1;
    }
  }
  tally.score += count * score;
}

// The accented Latin letters of the languages written in each Latin code page, in lower
// case. A text is in one language: read under the right code page, one language holds
// nearly all its accented letters; read under another Latin code page, they scatter over
// several (Czech read as 1252 shows the Italian è and ì beside the Danish ø).
struct LanguageLetters {
  int codePage;
  std::string_view letters;
};
constexpr LanguageLetters kLanguages[] = {
    {1252, "äöüß"},                        // German
    {1252, "àâæçèéêëîïôœùûüÿ"},            // French
    {1252, "áéíñóúü"},                     // Spanish
    {1252, "áàâãçéêíóôõúü"},               // Portuguese
    {1252, "àèéìíîòóùú"},                  // Italian
    {1252, "áäéëíïóöúüèà"},                // Dutch
    {1252, "æøåéóôà"},                     // Danish and Norwegian
    {1252, "åäöé"},                        // Swedish
    {1252, "äöåšž"},                       // Finnish
    {1252, "áðéíóúýþæö"},                  // Icelandic
    {1252, "àçèéíïòóúü"},                  // Catalan
    {1250, "ąćęłńóśźż"},                   // Polish
    {1250, "áčďéěíňóřšťúůýž"},             // Czech
    {1250, "áäčďéíĺľňóôŕšťúýž"},           // Slovak
    {1250, "áéíóöőúüű"},                   // Hungarian
    {1250, "čćđšž"},                       // Croatian and Slovene
    {1250, "ăâîșşțţ"},                     // Romanian
    {1250, "äöüß"},                        // German
    {1254, "çğıöşüâî"},                    // Turkish
    {1257, "ąčęėįšųūž"},                   // Lithuanian
    {1257, "āčēģīķļņšūž"},                 // Latvian
    {1257, "äöõüšž"},                      // Estonian
};

// The share (0..1 as covered / total) of the accented Latin letters that the best
// language of `codePage` holds; all of them when the code page lists no languages.
struct Coverage {
  int64_t covered = 0;
  int64_t total = 0;
};

Coverage LanguageCoverage(const std::array<int64_t, 256>& letters, const ByteTable& table, int codePage) {
  Coverage best;
  for (size_t b = 0x80; b < 0x100; ++b) best.total += letters[b];
  bool listed = false;
  for (const LanguageLetters& language : kLanguages) {
    if (language.codePage != codePage) continue;
    listed = true;
    const std::unordered_set<char32_t> set = CharacterSet(language.letters);
    int64_t covered = 0;
    for (size_t b = 0x80; b < 0x100; ++b)
      if (letters[b] != 0 && set.count(table[b].folded)) covered += letters[b];
    best.covered = std::max(best.covered, covered);
  }
  if (!listed) best.covered = best.total;
  return best;
}

// Stops early once more characters are invalid than `limit`: such a reading is never chosen.
Tally ScoreSingleByte(const std::unordered_map<std::string_view, int64_t>& runs, int codePage, int64_t limit) {
  const ByteTable& table = TableOf(codePage);
  Tally tally;
  std::array<int64_t, 256> letters{};  // accented Latin letters, by byte
  for (const auto& [run, count] : runs) {
    ScoreRun(run, count, table, tally);
    if (tally.invalid > limit) return tally;
    for (char ch : run) {
      const auto b = static_cast<uint8_t>(ch);
      if (b >= 0x80 && table[b].script == Script::Latin) letters[b] += count;
    }
  }
  // A reading whose accented letters belong to no one language loses the share of
  // its score that no language accounts for.
  const Coverage coverage = LanguageCoverage(letters, table, codePage);
  if (tally.score > 0 && coverage.total > 0) tally.score = tally.score * coverage.covered / coverage.total;
  return tally;
}

}  // namespace

TCodePageGuess GuessCodePage(const TGameTexts& texts) {
  UnitCounts common, shiftJis;
  std::unordered_map<std::string_view, int64_t> runs;  // views into `texts`
  int64_t highBytes = 0;
  for (const std::string& text : texts) {
    int64_t high = 0;
    for (char ch : text) high += static_cast<uint8_t>(ch) >= 0x80;
    if (high == 0) continue;
    highBytes += high;
    CountUnits(text, CommonLead, common);
    CountUnits(text, ShiftJisLead, shiftJis);
    for (size_t i = 0; i < text.size();) {
      size_t j = i;
      bool hasHigh = false;
      while (j < text.size() && (static_cast<uint8_t>(text[j]) >= 0x80 || AsciiLetter(static_cast<uint8_t>(text[j])))) {
        hasHigh |= static_cast<uint8_t>(text[j]) >= 0x80;
        ++j;
      }
      if (hasHigh) ++runs[std::string_view(text).substr(i, j - i)];
      i = j == i ? i + 1 : j;
    }
  }
  TCodePageGuess guess;
  if (highBytes == 0) return guess;

  std::vector<std::pair<int, Tally>> tallies;
  for (int cp : kGuessOrder) {
    if (!platform::CodePageCharset(cp)) continue;
    if (IsDoubleByte(cp))
      tallies.emplace_back(cp, ScoreDoubleByte(cp == 932 ? shiftJis : common, cp));
    else
      tallies.emplace_back(cp, ScoreSingleByte(runs, cp, highBytes / 200));
  }
  // The fewest invalid characters first (none, or a stray few in a large game), then
  // the best score; the earlier candidate wins a tie.
  int64_t fewest = INT64_MAX;
  for (const auto& [cp, t] : tallies) fewest = std::min(fewest, t.invalid);
  if (fewest > 0 && fewest * 200 > highBytes) return guess;
  const std::pair<int, Tally>* best = nullptr;
  for (const auto& entry : tallies)
    if (entry.second.invalid == fewest && (!best || entry.second.score > best->second.score)) best = &entry;
  if (!best || best->second.score <= 0) return guess;  // no reading looks like a language
  guess.codePage = best->first;
  guess.decided = true;
  return guess;
}

}  // namespace qav
