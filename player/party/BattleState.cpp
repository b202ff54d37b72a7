// The default battle state, and the installed party link and screen.
#include "player/party/BattleState.h"

namespace qav {

namespace {
// Keeps three replaceable objects, the battle state, the party link and the party screen, each as
// an unowned pointer backed by a static default. The getters therefore never lack an object to
// return, and setting null brings the default back. A setter forgets what was installed before.
TBattleState defaultState;
TBattleState* installed = nullptr;
}  // namespace

bool TBattleState::InBattle() const { return CurrentScene() == kSceneBattle; }

TBattleState& BattleState() { return installed ? *installed : defaultState; }
void SetBattleState(TBattleState* state) { installed = state; }

namespace {
TPartyLink defaultLink;
TPartyLink* installedLink = nullptr;
TPartyScreen defaultScreen;
TPartyScreen* installedScreen = nullptr;
}  // namespace

TPartyLink& PartyLink() { return installedLink ? *installedLink : defaultLink; }
void SetPartyLink(TPartyLink* link) { installedLink = link; }
TPartyScreen& PartyScreen() { return installedScreen ? *installedScreen : defaultScreen; }
void SetPartyScreen(TPartyScreen* screen) { installedScreen = screen; }

}  // namespace qav
