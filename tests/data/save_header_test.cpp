// The header-only read of a save: section 100 wherever it stands, nothing else.
#include <gtest/gtest.h>

#include "player/data/SaveHeader.h"
#include "player/data/StreamUtils.h"

using namespace qav;

namespace {

// Builds small save files in memory, the signature first and then sections, and hands their bytes
// to ReadSaveHeader. Each section is its code, its body size and the body, so a reader can pass
// over an unwanted one by its size alone. A result that tests false means that no header could be
// read.
void Section(TWriteStream& s, int32_t code, const std::vector<uint8_t>& body) {
  WriteCompressedInt(s, code);
  WriteCompressedInt(s, static_cast<int32_t>(body.size()));
  s.Write(body);
}

std::vector<uint8_t> HeaderBody(const TLcfgSaveHeader& h) {
  TWriteStream s;
  h.SaveToStream(s);
  return s.Take();
}

}  // namespace

TEST(SaveHeader, ReadsSection100WhereverItStandsAndRefusesDamage) {
  TLcfgSaveHeader h;
  h.saveTime = 46000.5;
  h.leaderName = "Rin";
  h.leaderLevel = 7;
  h.face2 = "Heroes";
  h.faceIndex2 = 3;

  TWriteStream file;
  WriteCompressedString(file, kSaveDataSignature);
  Section(file, 104, {1, 1, 5, 0});
  Section(file, 100, HeaderBody(h));
  Section(file, 101, {0});
  auto read = ReadSaveHeader(file.Bytes());
  ASSERT_TRUE(read);
  EXPECT_DOUBLE_EQ(read->saveTime, 46000.5);
  EXPECT_EQ(read->leaderName, "Rin");
  // FaceName and FaceIndex count from 0, so 1 reads face2 and faceIndex2; an index past the last
  // face gives an empty name.
  EXPECT_EQ(read->FaceName(1), "Heroes");
  EXPECT_EQ(read->FaceIndex(1), 3);
  EXPECT_EQ(read->FaceName(4), "");

  // Cut inside the header section, a wrong signature, no header at all: nothing.
  std::vector<uint8_t> cut(file.Bytes().begin(), file.Bytes().end() - 6);
  // The six bytes dropped are the three of section 101 and the last three of section 100, whose
  // stated size now runs past the end.
  EXPECT_FALSE(ReadSaveHeader(cut));
  TWriteStream wrong;
  WriteCompressedString(wrong, "LcfDataBase");
  EXPECT_FALSE(ReadSaveHeader(wrong.Bytes()));
  TWriteStream none;
  WriteCompressedString(none, kSaveDataSignature);
  Section(none, 101, {0});
  EXPECT_FALSE(ReadSaveHeader(none.Bytes()));
  EXPECT_EQ(SaveFileName(1), "Save01.lsd");
  EXPECT_EQ(SaveFileName(15), "Save15.lsd");
}
