// The events layer's objects, their links into the map world, and the interpreter host's
// default answers about map events and common events.
#include "player/events/EventObjects.h"

#include "player/data/DataBaseObj.h"
#include "player/events/GameSources.h"
#include "platform/Errors.h"
#include "player/party/BattleState.h"
#include "player/world/LGD_Map.h"
#include "player/world/WorldLinks.h"
#include "player/world/WorldObjects.h"

namespace qav {

// The flag is set before connecting because ConnectEventObjects calls this function again. With
// the flag still false, that inner call would connect once more and recurse without end.
TEventObjects& EventObjects() {
  static TEventObjects objects;
  static bool connected = false;
  if (!connected) {
    connected = true;
    ConnectEventObjects();
  }
  return objects;
}

void ConnectEventObjects() {
  TEventObjects& objects = EventObjects();
  TLcfgMap& map = WorldObjects().map;
  // The link goes both ways: the events know their map, and the map knows its event list.
  objects.events.SetMapState(&map);
  map.SetEventList(&objects.events);
  // The callbacks capture nothing and look the objects up when called, so connecting again merely
  // replaces them with equal ones.
  objects.events.leftMap = [] { EventObjects().scripter.DetachFrames(); };
  TWorldLinks& links = WorldLinks();
  links.eventRunning = [] { return EventObjects().scripter.IsRunning(); };
  links.eventStartPending = [] { return EventStartPending(); };
  links.refreshPages = [] { EventObjects().events.RefreshAll(); };
  PartyHooks().recheckPages = [] { EventObjects().events.RefreshAll(); };
}

void ResetEventObjects() {
  TEventObjects& objects = EventObjects();
  ConnectEventObjects();
  objects.scripter.Reset();
  objects.commonEvents.Reset();
  // The old events are retired here, not freed on the spot; Purge does the freeing at the end of
  // the update.
  objects.events.RetireAll();
}

// Only the started flag counts here. A started event that is inactive or has no page still reads
// as pending until StartDueEvents drops its request.
bool EventStartPending() {
  if (TLcfgCommonEvent::FirstAutorunDue()) return true;
  const TLcfgEvent& events = EventObjects().events;
  for (size_t i = 0; i < events.Count(); ++i)
    if (events.ItemAt(i)->started) return true;
  return false;
}

// The interpreter host's defaults over the game's own events.

bool TScripterHost::ForcedRoutesRunning() {
  const TLcfgMap& map = WorldObjects().map;
  // A route counts as running while it is forced and not yet finished; empty character slots are
  // passed over.
  for (size_t i = 0; i < map.CharacterCount(); ++i)
    if (const TLcfgCharacter* c = map.Character(i); c && c->forcedActive && !c->forcedFinished) return true;
  return false;
}

void TScripterHost::RefreshEvents() { EventObjects().events.RefreshAll(); }

// Clearing started also drops a start requested while the list was still running. An id with no
// event on the current map is ignored.
void TScripterHost::MapEventListEnded(int32_t eventId) {
  TLcfgEventItem* event = EventObjects().events.Find(eventId);
  if (!event) return;
  event->started = false;
  event->halted = false;
  event->UpdateFacing();
}

// Pushes at most one common event and one map event per call. The common event goes first, so when
// both are due the map event's frame lies on top and runs before it.
void TScripterHost::StartDueEvents(TLcfgScripter& scripter) {
  if (const TLcfCommonEventItem* due = TLcfgCommonEvent::FirstAutorunDue()) {
    scripter.PushCall(due->commands, 0).commonEventId = due->ID;
    ClearMessageFace();
  }
  TLcfgEvent& events = EventObjects().events;
  for (size_t i = 0; i < events.Count(); ++i) {
    TLcfgEventItem& event = *events.ItemAt(i);
    if (!event.started) continue;
    // Cleared before the checks, so an event that is inactive or has no page loses its request
    // instead of being found again on each call. The break below leaves further started events for
    // a later call.
    event.started = false;
    if (event.active && event.Page()) {
      TLcfgScriptData& frame = scripter.PushCall(event.Page()->commands, event.ID, event.startedByKey);
      frame.started = true;
      frame.pageId = event.PageId();
      ClearMessageFace();
    }
    break;
  }
}

bool TScripterHost::MapEventActive(int32_t eventId) {
  const TLcfgEventItem* event = EventObjects().events.Find(eventId);
  return event && event->active;
}

// Looks in the event's database record, not at its active page, so a call can reach a page whose
// conditions do not hold. A missing event, record or page gives null, which the caller must check.
const TLcfEventScriptList* TScripterHost::MapEventPage(int32_t eventId, int32_t page) {
  const TLcfgEventItem* event = EventObjects().events.Find(eventId);
  const TLcfEventItem* source = event ? event->Source() : nullptr;
  const TLcfEventPageItem* item = source ? source->pages.Find(page) : nullptr;
  return item ? &item->commands : nullptr;
}

// The result is a reference and cannot express a missing character, so that case throws and
// callers need no null check.
TLcfgCharacter& TScripterHost::TargetCharacter(int32_t code, const TLcfgScriptData& frame) {
  TLcfgCharacter* target = FindTargetCharacter(code, frame.eventId);
  if (!target) throw Error(kInvalidEventMessage);
  return *target;
}

}  // namespace qav
