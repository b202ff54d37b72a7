// Music and sound settings (file name, fade-in, volume, tempo, balance): the model
// of a record described by a table.
#pragma once
#include <string>

#include "player/data/FieldTable.h"

namespace qav {

inline constexpr const char* kSoundOff = "(OFF)";  // the file name that means silence

// Music: file in folder "Music" without extension.
class TLcfMusic : public TTableRecord<TLcfMusic> {
public:
  TLcfMusic() { Clear(); }
  static const TFieldTable& Fields();

  // A field copy, only from another TLcfMusic.
  void Assign(const TCatalogBaseItem& source) override;
  bool operator==(const TLcfMusic& o) const {
    return fileName == o.fileName && fadeIn == o.fadeIn && volume == o.volume && tempo == o.tempo && balance == o.balance;
  }

  std::string fileName;
  int32_t fadeIn = 0;   // milliseconds
  int32_t volume = 100; // percent
  int32_t tempo = 100;  // percent
  int32_t balance = 50; // 0 left, 50 centre, 100 right
};

// Sound effect: file in folder "Sound"; no fade-in.
class TLcfSound : public TTableRecord<TLcfSound> {
public:
  TLcfSound() { Clear(); }
  static const TFieldTable& Fields();

  void Assign(const TCatalogBaseItem& source) override;
  bool operator==(const TLcfSound& o) const {
    return fileName == o.fileName && volume == o.volume && tempo == o.tempo && balance == o.balance;
  }

  std::string fileName;
  int32_t volume = 100;
  int32_t tempo = 100;
  int32_t balance = 50;
};

}  // namespace qav
