// The default answers of the map world's links.
#include "player/world/WorldLinks.h"

#include "player/world/LGD_Character.h"

namespace qav {

TPartyPlace TMapParty::Place() {
  const TLcfgCharacter* party = Party();
  return party ? TPartyPlace{party->mapId, party->x, party->y} : TPartyPlace{};
}

}  // namespace qav
