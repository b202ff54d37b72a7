// The field part of the interpreters' host over the world's map, characters and events.
#include "player/data/DataBaseObj.h"
#include "player/events/EventWorld.h"
#include "player/events/GameSources.h"
#include "player/events/LGD_CmnEvent.h"
#include "player/events/LGD_Event.h"
#include "player/events/LGD_Scripter.h"
#include "platform/Errors.h"
#include "player/world/LGD_Map.h"

namespace qav {

// Asks only whether a start was requested, not whether the event can run. The answer may therefore
// be true although the next StartDueEvents pushes nothing for that event.
bool EventStartPending(const TEventWorld& world) {
  if (world.commonEvents.FirstAutorunDue()) return true;
  const TLcfgEvent& events = world.events;
  for (size_t i = 0; i < events.Count(); ++i)
    if (events.ItemAt(i)->started) return true;
  return false;
}

bool TFieldHost::ForcedRoutesRunning() {
  // Without a world there are no characters to wait for, so the answer is false.
  if (!world_) return false;
  const TLcfgMap& map = world_->map;
  for (size_t i = 0; i < map.CharacterCount(); ++i)
    if (const TLcfgCharacter* c = map.Character(i); c && c->forcedActive && !c->forcedFinished) return true;
  return false;
}

void TFieldHost::RefreshEvents() {
  if (world_) world_->events.RefreshAll();
}

// Ends the event's run: both flags are cleared and its facing is brought up to date. A start
// requested during the run is lost with the flag. Without a world, or when the event is gone,
// nothing happens.
void TFieldHost::MapEventListEnded(int32_t eventId) {
  TLcfgEventItem* event = world_ ? world_->events.Find(eventId) : nullptr;
  if (!event) return;
  event->started = false;
  event->halted = false;
  event->UpdateFacing();
}

// Returns whether a frame was pushed. With an autorun common event and a started map event both
// due, two frames are pushed and the map event, pushed last, is on top.
bool TFieldHost::StartDueEvents(TLcfgScripter& scripter) {
  if (!world_) return false;
  bool pushed = false;
  if (const TLcfCommonEventItem* due = world_->commonEvents.FirstAutorunDue()) {
    scripter.PushCall(due->commands, 0).commonEventId = due->ID;
    pushed = true;
  }
  TLcfgEvent& events = world_->events;
  for (size_t i = 0; i < events.Count(); ++i) {
    TLcfgEventItem& event = *events.ItemAt(i);
    if (!event.started) continue;
    // The request is used up even when the event turns out to be inactive or without a page; if no
    // common event was pushed either, the result is then false.
    event.started = false;
    if (event.active && event.Page()) {
      TLcfgScriptData& frame = scripter.PushCall(event.Page()->commands, event.ID, event.startedByKey);
      frame.started = true;
      frame.pageId = event.PageId();
      pushed = true;
    }
    // One map event per call: with events 3 and 7 both started and 3 first in the list, 7 keeps
    // its flag until a later call.
    break;
  }
  return pushed;
}

bool TFieldHost::MapEventActive(int32_t eventId) {
  const TLcfgEventItem* event = world_ ? world_->events.Find(eventId) : nullptr;
  return event && event->active;
}

// The page is found by its id in the event's source record, whatever page is active now. Null
// covers a missing world, event, record and page alike.
const TLcfEventScriptList* TFieldHost::MapEventPage(int32_t eventId, int32_t page) {
  const TLcfgEventItem* event = world_ ? world_->events.Find(eventId) : nullptr;
  const TLcfEventItem* source = event ? event->Source() : nullptr;
  const TLcfEventPageItem* item = source ? source->pages.Find(page) : nullptr;
  return item ? &item->commands : nullptr;
}

// Never hands back a missing target: a code that matches no character throws, which stops the
// command before it touches anything.
TLcfgCharacter& TFieldHost::TargetCharacter(int32_t code, const TLcfgScriptData& frame) {
  TLcfgCharacter* target = FindTargetCharacter(world_, code, frame.eventId);
  if (!target) throw Error(kInvalidEventMessage);
  return *target;
}

// Erasing only clears the active flag and leaves the object in place, so references held during
// the frame stay valid. Ids of 0 or less, such as a common event's frame has, are turned away, and
// an unknown id does nothing.
void TFieldHost::EraseEvent(int32_t eventId) {
  if (eventId <= 0) return;
  if (TLcfgCharacter* event = FindTargetCharacter(world_, eventId, eventId)) event->active = false;
}

// Without a world the caller gets a default-built place instead of an error.
TPartyPlace TFieldHost::PartyPlace() { return world_ ? world_->map.PartyPlace() : TPartyPlace{}; }

}  // namespace qav
