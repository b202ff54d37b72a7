// Guessing the code page of a large game: the texts of a database of about 2 MB (some
// 40,000 names, descriptions and message lines, 600 kB) in Big5 and in code page 1252.
// Goal: well under 10 ms on one core. Copying the texts is the floor it is compared with.
#include <benchmark/benchmark.h>

#include "platform/TextConvert.h"
#include "player/ui/CodePageGuess.h"

namespace {

using namespace qav;

TGameTexts LargeGame(int codePage, const std::vector<std::string>& lines) {
  TGameTexts texts;
  for (int i = 0; i < 40000; ++i) {
    const std::string& line = lines[static_cast<size_t>(i) % lines.size()];
    texts.push_back(platform::Utf8ToCodePage(line, codePage).value_or("") + " " + std::to_string(i % 97));
  }
  return texts;
}

const std::vector<std::string> kChinese = {"勇者啊，你終於來了。這個村子已經被魔王的手下佔領了。", "請幫助我們打倒他們！",
                                           "藥草", "回復少量的體力。", "要存檔嗎？", "鐵劍"};
const std::vector<std::string> kGerman = {"Könnte ich bitte etwas Wasser haben?", "Die Brücke über den Fluß ist zerstört.",
                                          "Heiltrank", "Rüstung", "Möchtest du speichern?", "Zurück"};

void BM_CopyTexts(benchmark::State& state) {
  const TGameTexts texts = LargeGame(950, kChinese);
  for (auto _ : state) {
    TGameTexts copy = texts;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyTexts)->Unit(benchmark::kMillisecond);

void BM_GuessBig5(benchmark::State& state) {
  const TGameTexts texts = LargeGame(950, kChinese);
  for (auto _ : state) benchmark::DoNotOptimize(GuessCodePage(texts).codePage);
}
BENCHMARK(BM_GuessBig5)->Unit(benchmark::kMillisecond);

void BM_Guess1252(benchmark::State& state) {
  const TGameTexts texts = LargeGame(1252, kGerman);
  for (auto _ : state) benchmark::DoNotOptimize(GuessCodePage(texts).codePage);
}
BENCHMARK(BM_Guess1252)->Unit(benchmark::kMillisecond);

}  // namespace
