// The events layer's long-lived objects: the main interpreter, the current map's events
// and the common events' records (saved as the main interpreter's section, inside the
// map state, and as the common events' section).
//
// How the field uses them each frame: EventObjects().commonEvents.RunParallel() before
// the characters update, the characters (the map events are the map state's event list),
// EventObjects().scripter.RunFrame(), and at the very end of the update
// EventObjects().events.Purge(), which frees the events of a map left during the frame.
#pragma once
#include "player/events/LGD_CmnEvent.h"
#include "player/events/LGD_Event.h"
#include "player/events/LGD_Scripter.h"

namespace qav {

struct TEventObjects {
  TLcfgScripter scripter;
  TLcfgEvent events;
  TLcfgCommonEvent commonEvents;
};

// Created and connected (ConnectEventObjects) on first use.
TEventObjects& EventObjects();

// Connects the objects to the map world: the event list becomes the map state's
// (WorldObjects().map), and WorldLinks() eventRunning, eventStartPending and refreshPages
// and the party's page recheck answer from them. Safe to call again (tests that clear
// the links call it after).
void ConnectEventObjects();

// A new game or a load starts here: the main interpreter empty, one common event record
// per database common event, no map events (entering a map makes them), and connected.
void ResetEventObjects();

// True while an autorun common event is due or a started map event waits to run.
bool EventStartPending();

}  // namespace qav
