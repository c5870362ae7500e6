// The tutorial member of the frame trace:
//   "tutorial": {"lesson": the overlay lesson on show or null, "codeStep": the stored big step or
//   null, "gameplayDone" and "mainMenuDone": the two flags of the tutorial record, null before
//   it is loaded}.
#include "engine/core/Value.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/player/FrameTrace.h"
#include "game/tutorials/overlay/TutorialSystem.h"

namespace {

engine::Value TutorialValue() {
    engine::Value v = engine::Value::MakeObject();
    const TutorialSystem* overlay = TutorialSystem::Instance();
    const std::string lesson = overlay ? overlay->ActiveLessonId() : std::string();
    v.Set("lesson", lesson.empty() ? engine::Value() : engine::Value(lesson));
    const bool stored = engine::Prefs::Current().TypeOf("codeStep") == engine::PreferenceStore::Type::Int;
    v.Set("codeStep", stored ? engine::Value(engine::Prefs::GetInt("codeStep")) : engine::Value());
    AchievementRewardManager* store = AchievementRewardManager::Instance();
    const MissionTutorialProgress* record = store ? store->SubMissionTutorialProgress() : nullptr;
    v.Set("gameplayDone", record ? engine::Value(record->FinishGameplayTutorial) : engine::Value());
    v.Set("mainMenuDone", record ? engine::Value(record->FinishMainMenuTutorial) : engine::Value());
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("tutorial", TutorialValue), true);

}  // namespace
