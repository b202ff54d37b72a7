// The save file's sections over the live state objects, over fresh ones, and the split
// of a file into its sections.
#include "player/scenes/SaveSections.h"

#include "player/engine/LGD_System.h"
#include "player/engine/RuntimeData.h"
#include "player/events/EventObjects.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/world/WorldObjects.h"

namespace qav {

namespace {

// Stand-ins for the screen effects and the pictures, whose state objects do not exist
// yet: saved in their cleared form; a file's sections are read and dropped.
class TClearedRecord : public TTableRecord<TClearedRecord> {
public:
  TClearedRecord() { Clear(); }
  static const TFieldTable& Fields() {
    static const TFieldTable table{};
    return table;
  }
};

// A picture slot as cleared: no file (the only field a cleared picture writes).
class TClearedPictureItem : public TTableRecord<TClearedPictureItem, TCatalogItem> {
public:
  explicit TClearedPictureItem(int32_t id) : TTableRecord(id) { Clear(); }
  static const TFieldTable& Fields() {
    static const TFieldTable table{TFieldRows{{StrField<&TClearedPictureItem::file>(1, "file", kWriteEmpty)}}};
    return table;
  }
  std::string file;
};

inline constexpr int32_t kPictureCount = 50;

class TClearedPictures : public TCatalogOf<TClearedPictureItem> {
public:
  TClearedPictures() { Reset(); }
  void Reset() { Resize(kPictureCount); }
};


// The stand-ins of the game: cleared again before every save.
struct TStandIns {
  TClearedRecord screen;
  TClearedPictures pictures;

  void Reset() {
    screen.Clear();
    pictures.Reset();
  }
};

TStandIns& StandIns() {
  static TStandIns s;
  return s;
}

TSaveSection Record(int32_t code, const char* name, TCatalogBaseItem& r) { return {code, name, &r, nullptr}; }
TSaveSection Catalog(int32_t code, const char* name, TCatalog& c) { return {code, name, nullptr, &c}; }

// The sections over one set of objects.
TSaveSections MakeSections(TLcfgSaveHeader& header, TCatalogBaseItem& system, TStandIns& standIns,
                           TCatalog& actors, TCatalogBaseItem& partyInfo, TWorldObjects& world,
                           TEventObjects& events) {
  return {
      Record(100, "header", header),
      Record(101, "system", system),
      Record(102, "screen", standIns.screen),
      Catalog(103, "pictures", standIns.pictures),
      Record(104, "party", world.party),
      Record(105, "boat", world.boat),
      Record(106, "ship", world.ship),
      Record(107, "airship", world.airship),
      Catalog(108, "actors", actors),
      Record(109, "partyInfo", partyInfo),
      Catalog(110, "teleport", world.teleport),
      Record(111, "map", world.map),
      Record(112, "panorama", world.panorama),
      Record(113, "scripter", events.scripter),
      Catalog(114, "commonEvents", events.commonEvents),
  };
}

}  // namespace

void TSaveSection::Load(TReadStream& s) const {
  if (catalog)
    catalog->LoadFromStream(s);
  else
    record->LoadFromStream(s);
}

void TSaveSection::Save(TWriteStream& s) const {
  if (catalog)
    catalog->SaveToStream(s);
  else
    record->SaveToStream(s);
}

TLcfgSaveHeader& SaveHeaderObject() {
  static TLcfgSaveHeader header;
  return header;
}

TSaveSections LiveSaveSections() {
  TRuntimeData& rt = Runtime();
  if (!rt.System || !rt.Actors || !rt.PartyInfo) throw AssertionError("SaveData", "the run-time state does not exist");
  TStandIns& standIns = StandIns();
  standIns.Reset();
  // The event objects first: on first use they attach the event list to the map state.
  TEventObjects& events = EventObjects();
  return MakeSections(SaveHeaderObject(), *rt.System, standIns, *rt.Actors, *rt.PartyInfo, WorldObjects(), events);
}

struct TSaveSchema::Objects {
  TLcfgSaveHeader header;
  TLcfgSystem system;
  TStandIns standIns;
  TLcfgPlayer actors;
  TLcfgPartyInfo partyInfo;
  TWorldObjects world;
  TEventObjects events;
};

TSaveSchema::TSaveSchema() : objects_(std::make_unique<Objects>()) {
  Objects& o = *objects_;
  o.events.events.SetMapState(&o.world.map);
  o.world.map.SetEventList(&o.events.events);
  sections_ = MakeSections(o.header, o.system, o.standIns, o.actors, o.partyInfo, o.world, o.events);
}

TSaveSchema::~TSaveSchema() = default;

const TSaveSection* TSaveSchema::Find(int32_t code) const {
  if (code < kFirstSaveSection || code >= kFirstSaveSection + kSaveSectionCount) return nullptr;
  return &sections_[static_cast<size_t>(code - kFirstSaveSection)];
}

std::vector<TSaveFileSection> SplitSaveFile(std::span<const uint8_t> file) {
  TReadStream s(file);
  if (ReadCompressedString(s) != kSaveDataSignature) throw EReadError(kInvalidSignature);
  std::vector<TSaveFileSection> sections;
  while (!s.AtLimit()) {
    int32_t code = ReadCompressedInt(s);
    int32_t length = ReadCompressedInt(s);
    if (length < 0 || static_cast<uint64_t>(length) > s.Left()) throw EReadError(kStreamReadError);
    sections.push_back({code, s.Read(static_cast<uint64_t>(length))});
  }
  return sections;
}

}  // namespace qav
