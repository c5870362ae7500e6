// The main-menu tutorial member of the frame trace:
//   "mainMenuTutorial": {"step": the stored shop progress ("keyUpdateStepTut") or null,
//   "coinsGranted": whether its coins were given, "running": whether a director runs now}.
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/player/FrameTrace.h"
#include "game/tutorials/mainmenu/MainMenuTutorial.h"

namespace {

engine::Value MainMenuTutorialValue() {
    engine::Value v = engine::Value::MakeObject();
    engine::World* world = engine::World::Current();
    const MainMenuTutorial* tutorial = world ? world->FindObjectOfType<MainMenuTutorial>(true) : nullptr;
    const std::string stepKey = tutorial ? tutorial->keyStep : "keyUpdateStepTut";
    const std::string coinKey = tutorial ? tutorial->keyCurrency : "keyUpdateCurrency";
    const bool stored = engine::Prefs::Current().TypeOf(stepKey) == engine::PreferenceStore::Type::Int;
    v.Set("step", stored ? engine::Value(engine::Prefs::GetInt(stepKey)) : engine::Value());
    v.Set("coinsGranted", engine::Value(engine::Prefs::GetInt(coinKey) > 0));
    v.Set("running", engine::Value(tutorial && tutorial->Running()));
    return v;
}

[[maybe_unused]] const bool kRegistered =
    (FrameTrace::AddValue("mainMenuTutorial", MainMenuTutorialValue), true);

}  // namespace
