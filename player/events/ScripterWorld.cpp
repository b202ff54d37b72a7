// The interpreter host's default answers about the world's map events and common events.
#include "player/data/DataBaseObj.h"
#include "player/events/EventWorld.h"
#include "player/events/GameSources.h"
#include "player/events/LGD_CmnEvent.h"
#include "player/events/LGD_Event.h"
#include "player/events/LGD_Scripter.h"
#include "platform/Errors.h"
#include "player/world/LGD_Map.h"

namespace qav {

// Default answers about map events, their pages and forced routes, read from the world's event and
// common event lists. A map event's started flag is the hand-over: it marks an event as waiting,
// this function reports it without changing anything, and StartDueEvents consumes it by pushing
// the event's page onto the interpreter. When that list ends, MapEventListEnded clears the event's
// running state. Without a world the queries answer false or null and the actions do nothing.
bool EventStartPending(const TEventWorld& world) {
  if (world.commonEvents.FirstAutorunDue()) return true;
  const TLcfgEvent& events = world.events;
  for (size_t i = 0; i < events.Count(); ++i)
    if (events.ItemAt(i)->started) return true;
  return false;
}

bool TScripterHost::ForcedRoutesRunning() {
  if (!world_) return false;
  const TLcfgMap& map = world_->map;
  // Character slots may be null and are skipped. A route counts until it is marked finished, even
  // if it is still active.
  for (size_t i = 0; i < map.CharacterCount(); ++i)
    if (const TLcfgCharacter* c = map.Character(i); c && c->forcedActive && !c->forcedFinished) return true;
  return false;
}

void TScripterHost::RefreshEvents() {
  if (world_) world_->events.RefreshAll();
}

void TScripterHost::MapEventListEnded(int32_t eventId) {
  TLcfgEventItem* event = world_ ? world_->events.Find(eventId) : nullptr;
  if (!event) return;
  // Also drops a start flagged while the list was running, so the event does not run again because
  // of it.
  event->started = false;
  event->halted = false;
  event->UpdateFacing();
}

void TScripterHost::StartDueEvents(TLcfgScripter& scripter) {
  if (!world_) return;
  if (const TLcfCommonEventItem* due = world_->commonEvents.FirstAutorunDue()) {
    // Event id 0 marks a frame that belongs to no map event.
    scripter.PushCall(due->commands, 0);
    ClearMessageFace();
  }
  TLcfgEvent& events = world_->events;
  for (size_t i = 0; i < events.Count(); ++i) {
    TLcfgEventItem& event = *events.ItemAt(i);
    if (!event.started) continue;
    // Cleared before the checks, so an event that is inactive or has no page loses its start
    // instead of staying due.
    event.started = false;
    if (event.active && event.Page()) {
      scripter.PushCall(event.Page()->commands, event.ID, event.startedByKey).started = true;
      ClearMessageFace();
    }
    // At most one started map event is taken per call. With the events at index 2 and 5 started, 2
    // is handled and 5 keeps its flag for the next call.
    break;
  }
}

bool TScripterHost::MapEventActive(int32_t eventId) {
  const TLcfgEventItem* event = world_ ? world_->events.Find(eventId) : nullptr;
  return event && event->active;
}

const TLcfEventScriptList* TScripterHost::MapEventPage(int32_t eventId, int32_t page) {
  const TLcfgEventItem* event = world_ ? world_->events.Find(eventId) : nullptr;
  const TLcfEventItem* source = event ? event->Source() : nullptr;
  // Looks in the event's source data, so any of its pages can be fetched, not just the current
  // one.
  const TLcfEventPageItem* item = source ? source->pages.Find(page) : nullptr;
  return item ? &item->commands : nullptr;
}

TLcfgCharacter& TScripterHost::TargetCharacter(int32_t code, const TLcfgScriptData& frame) {
  TLcfgCharacter* target = FindTargetCharacter(world_, code, frame.eventId);
  // Throwing here lets callers use the reference without a null check.
  if (!target) throw Error(kInvalidEventMessage);
  return *target;
}

}  // namespace qav
