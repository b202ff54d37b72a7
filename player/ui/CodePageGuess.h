// Guessing a game's code page from its texts: every candidate decodes every text, the
// candidates under which all texts are valid are scored by how plausible their letters are.
#pragma once
#include <string>
#include <vector>

namespace qav {

// The game's texts (names, descriptions, vocabulary, message lines, ...), as bytes.
using TGameTexts = std::vector<std::string>;

// The candidates, in the order that breaks ties.
inline constexpr int kGuessOrder[] = {950, 936, 932, 949, 1252, 1250, 1251, 1253, 1254, 1257, 1255, 1256, 874};

struct TCodePageGuess {
  int codePage = 950;
  // False when nothing decided: no text holds a byte above 127, or no candidate
  // reads the texts as letters of a language (the code page is then 950).
  bool decided = false;
};

// Deterministic: the same texts give the same guess.
TCodePageGuess GuessCodePage(const TGameTexts& texts);

}  // namespace qav
