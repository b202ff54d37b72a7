// The code page guessed from a game's texts: short real-language texts in each code
// page, some of them valid in several, and games that give nothing to go by.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/TextConvert.h"
#include "player/ui/CodePageGuess.h"

namespace qav {
namespace {

// Feeds the code page guesser texts whose code page is known and checks that it finds that page
// from the bytes alone. The texts are written here as UTF-8, and Encoded turns them into the bytes
// a game would store before GuessCodePage sees them. One table of languages serves both the
// accuracy test and the large-game test. Games without any evidence must fall back to 950 and say
// that nothing was decided.
struct Case {
  const char* language;
  int codePage;
  std::vector<std::string> texts;  // UTF-8 here, stored in the code page
};

// Converts the texts of one case to its own code page. A text the page cannot hold fails the test
// but is still added, as an empty string, so the remaining texts are checked too.
TGameTexts Encoded(const Case& c) {
  TGameTexts out;
  for (const auto& t : c.texts) {
    auto bytes = platform::Utf8ToCodePage(t, c.codePage);
    EXPECT_TRUE(bytes) << c.language << ": " << t;
    out.push_back(bytes.value_or(""));
  }
  return out;
}

// The table is built once and lives until the program ends, so references into it stay valid. Its
// order matters: the large-game test picks German by index 5, so a new case belongs after it.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"Chinese, traditional", 950,
       {"勇者啊，你終於來了。", "這個村子已經被魔王的手下佔領了。", "請幫助我們打倒他們！", "藥草", "鐵劍", "皮甲",
        "回復少量的體力。", "要存檔嗎？"}},
      {"Chinese, traditional, names only", 950, {"藥草", "長劍", "魔法師", "村長", "旅館"}},
      {"Chinese, simplified", 936,
       {"勇者啊，你终于来了。", "这个村子已经被魔王的手下占领了。", "请帮助我们打倒他们！", "药草", "铁剑",
        "恢复少量的体力。", "要保存游戏吗？"}},
      {"Japanese", 932,
       {"勇者よ、よく来てくれた。", "この村は魔王の手下に占領されてしまったのだ。", "どうか我々を助けてほしい！", "やくそう",
        "てつのつるぎ", "セーブしますか？", "ポーション"}},
      {"Korean", 949,
       {"용사여, 드디어 왔구나.", "이 마을은 마왕의 부하들에게 점령당했다.", "우리를 도와 그들을 물리쳐 다오!", "약초",
        "철검", "저장하시겠습니까?"}},
      {"German", 1252,
       {"Könnte ich bitte etwas Wasser haben?", "Die Brücke über den Fluß ist zerstört.", "Heiltrank", "Rüstung",
        "Zurück", "Möchtest du speichern?"}},
      {"German, a few words", 1252, {"Tür", "Schlüssel", "Öl"}},
      {"French", 1252,
       {"Héros, vous êtes enfin arrivé !", "Ce village a été envahi par les serviteurs du démon.",
        "Aidez-nous à les vaincre, s'il vous plaît.", "Épée", "Potion de soin", "Où est la forêt ?"}},
      {"Portuguese", 1252,
       {"Herói, você finalmente chegou!", "Esta aldeia foi tomada pelos servos do rei demônio.",
        "Ajude-nos, por favor, não há mais ninguém.", "Poção", "Espada de aço"}},
      {"Polish", 1250,
       {"Bohaterze, wreszcie przybyłeś!", "Ta wioska została zajęta przez sługi władcy demonów.",
        "Pomóż nam ich pokonać, proszę.", "Mikstura zdrowia", "Miecz", "Czy chcesz zapisać grę?"}},
      // Czech, Slovak and Hungarian read as 1252 too (è, ì, ø, õ, û are letters there):
      // their accented letters then belong to no one Western language.
      {"Czech", 1250,
       {"Hrdino, konečně jsi přišel!", "Tato vesnice byla obsazena služebníky pána démonů.",
        "Pomoz nám je porazit, prosím.", "Lektvar zdraví", "Meč", "Chceš uložit hru?",
        "Říká se, že v jeskyni žije drak."}},
      {"Czech, a few words", 1250, {"Léčivý lektvar", "Železný meč", "Uložit hru?"}},
      {"Slovak", 1250,
       {"Hrdina, konečne si prišiel!", "Táto dedina bola obsadená sluhami pána démonov.", "Pomôž nám ich poraziť.",
        "Liečivý nápoj", "Meč"}},
      {"Hungarian", 1250,
       {"Hős, végre megérkeztél!", "Ezt a falut elfoglalták a démonúr szolgái.", "Segíts nekünk legyőzni őket!",
        "Köszönöm, hogy eljöttél.", "Gyógyital", "Tűzgyűrű", "Szeretnéd menteni a játékot?"}},
      {"Spanish", 1252,
       {"¡Héroe, por fin has llegado!", "Esta aldea fue tomada por los sirvientes del señor demonio.",
        "¿Nos ayudarás a vencerlos?", "Poción", "Espada de acero"}},
      {"Italian", 1252,
       {"Eroe, finalmente sei arrivato!", "Questo villaggio è stato invaso dai servi del signore dei demoni.",
        "Perché non ci aiuti? Così potremo vincere.", "Pozione", "Più tardi"}},
      {"Russian", 1251,
       {"Герой, наконец-то ты пришёл!", "Эта деревня захвачена слугами повелителя демонов.", "Помоги нам их победить.",
        "Зелье здоровья", "Меч", "Сохранить игру?"}},
  };
  return cases;
}

// The guesser receives only the encoded bytes; the language name serves the failure messages.
TEST(CodePageGuess, RealLanguageTextsGiveTheirCodePage) {
  for (const Case& c : Cases()) {
    const TCodePageGuess guess = GuessCodePage(Encoded(c));
    // The page number alone would not prove a guess for the traditional Chinese cases, because 950
    // is also the answer when nothing is decided.
    EXPECT_TRUE(guess.decided) << c.language;
    EXPECT_EQ(guess.codePage, c.codePage) << c.language;
  }
}

TEST(CodePageGuess, NothingToGoByGives950) {
  // ASCII bytes mean the same characters in each of the code pages tested above, so they favour
  // none of them, just like an empty list.
  const std::vector<TGameTexts> games = {
      {},
      {"Hero", "Potion", "Save the game?"},  // ASCII only
  };
  for (const auto& texts : games) {
    const TCodePageGuess guess = GuessCodePage(texts);
    EXPECT_FALSE(guess.decided);
    EXPECT_EQ(guess.codePage, 950);
  }
}

TEST(CodePageGuess, ALargeGameIsGuessedTheSameEveryTime) {
  // About a megabyte of texts, mixed with ASCII, as a big database holds.
  const Case& german = Cases()[5];
  // Guards the index above: if the table is reordered, the test stops here instead of measuring
  // another language.
  ASSERT_STREQ(german.language, "German");
  TGameTexts texts;
  // Six texts in 4000 rounds give 24000 strings. The round number makes each one different, so the
  // guesser cannot shrink the input by dropping repeats, and the ASCII tail thins out the accented
  // letters that carry the evidence.
  for (int i = 0; i < 4000; ++i)
    for (const auto& t : Encoded(german)) texts.push_back(t + " " + std::to_string(i) + " Lorem ipsum dolor sit amet");
  const TCodePageGuess first = GuessCodePage(texts);
  EXPECT_EQ(first.codePage, 1252);
  // A second run over the same texts must agree with the first, so the result may not depend on
  // anything left over from an earlier call.
  EXPECT_EQ(GuessCodePage(texts).codePage, first.codePage);
}

}  // namespace
}  // namespace qav
