#pragma once
#include <string>

#include "game/profile/SkinTypes.h"

namespace orvane {

// The character models of the twenty skins, high and low detail, as prefabs "Skins/High/SkinNModel"
// and "Skins/Low/SkinNModel": a rig of parts (Body, Body/Head, Body/Hat, Body/ArmL, Body/ArmR, LegL,
// LegR) built from primitive solids in the skin's own colours and proportions, a SkinnedMeshRenderer
// with four material slots (clothes, skin, hat, trousers) and an Animator with the states "idle",
// "idle2", "run", "dance" and "die" (the die clip raises "Fell" when the body lies down).
void RegisterSkinModels();

// The model prefab name of a skin ("Skin7Model").
std::string SkinModelName(SkinTypes skin);

}  // namespace orvane
