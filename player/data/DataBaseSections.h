// The section classes of the database whose records live in their own units
// (actors, classes, skills, items, enemies, troops, terrains, attributes, states,
// battle animations, battle layout, battler animations).
#pragma once
#include "player/data/LD_Animation.h"
#include "player/data/LD_Attrib.h"
#include "player/data/LD_Battle.h"
#include "player/data/LD_BattleMyCharacter.h"
#include "player/data/LD_Ground.h"
#include "player/data/LD_Item.h"
#include "player/data/LD_Job.h"
#include "player/data/LD_MonGroup.h"
#include "player/data/LD_Monster.h"
#include "player/data/LD_Player.h"
#include "player/data/LD_Skill.h"
#include "player/data/LD_Status.h"
