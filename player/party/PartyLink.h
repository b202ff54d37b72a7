// TPartyLink and TPartyScreen: what the party, the actors and the items ask of the game
// around them (scene, travel permissions, messages, map events, the screen's flash) and
// what they show on the screen (faces, battle popups and poses). The game state installs
// its link, the program and the scenes their screen; the defaults answer as on the field
// of a game without either.
#pragma once
#include <string>

namespace qav {

class TLcfgUnitItem;
class TLcfgPlayerItem;

// Scene numbers the party's rules look at.
inline constexpr int kSceneField = 0, kSceneMenu = 1, kSceneBattle = 2;

class TPartyLink {
public:
  virtual ~TPartyLink() = default;
  virtual int SceneIndex() { return kSceneField; }
  virtual bool TeleportAllowed() { return true; }
  virtual bool EscapeAllowed() { return true; }
  virtual int TeleportTargetCount() { return 0; }
  virtual bool EscapePointSet() { return false; }
  virtual bool AboardVehicle() { return false; }
  // A timer's second passed: the map events choose their pages again.
  virtual void RecheckPages() {}
  // One line for the message window; "" ends the message.
  virtual void QueueMessage(const std::string& /*line*/) {}
  // The members changed: the party's map character shows the new first member.
  virtual void PartyChanged() {}
  // The screen flashes in a colour (0..31 each) at a strength (0..31) for `frames` frames.
  virtual void Flash(int /*red*/, int /*green*/, int /*blue*/, int /*strength*/, int /*frames*/) {}
};

class TPartyScreen {
public:
  virtual ~TPartyScreen() = default;
  // Member `position`'s face: cell `index` of FaceSet picture `file` ("" none).
  virtual void LoadFace(int /*position*/, const std::string& /*file*/, int /*index*/) {}
  virtual void DrawFace(int /*position*/, int /*x*/, int /*y*/) {}
  // A battler's popup number or text changed.
  virtual void PopupChanged(TLcfgUnitItem& /*unit*/) {}
  // An actor's battle pose has to be chosen again (battle only).
  virtual void RecomputePose(TLcfgPlayerItem& /*actor*/) {}
};

// The installed link and screen, or ones answering the defaults. Installing null restores
// the default; the caller keeps what it installs alive while installed.
TPartyLink& PartyLink();
void SetPartyLink(TPartyLink* link);
TPartyScreen& PartyScreen();
void SetPartyScreen(TPartyScreen* screen);

// The link's queries, as the party's rules read them.
inline int CurrentScene() { return PartyLink().SceneIndex(); }
inline bool TeleportAllowed() { return PartyLink().TeleportAllowed(); }
inline bool EscapeAllowed() { return PartyLink().EscapeAllowed(); }
inline int TeleportTargetCount() { return PartyLink().TeleportTargetCount(); }
inline bool EscapePointSet() { return PartyLink().EscapePointSet(); }
inline bool AboardVehicle() { return PartyLink().AboardVehicle(); }

}  // namespace qav
