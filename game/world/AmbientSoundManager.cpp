#include "game/world/AmbientSoundManager.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/world/AudioListenerFollow.h"

namespace {
engine::Ref<AmbientSoundManager>& CurrentManager() {
    static engine::Ref<AmbientSoundManager> current;
    return current;
}
}  // namespace

GT_DEFINE_TYPE(AmbientSoundManager, "AmbientSoundManager") {
    t.Field("ambientSoundLibrary", &AmbientSoundManager::ambientSoundLibrary)
        .Field("itemTemplate", &AmbientSoundManager::itemTemplate)
        .Field("radius", &AmbientSoundManager::radius);
}

AmbientSoundManager* AmbientSoundManager::Instance() {
    return CurrentManager().Get();
}

void AmbientSoundManager::Awake() {
    CurrentManager() = this;
}

void AmbientSoundManager::Start() {
    StartRoutine(MakeItems());
}

engine::Routine AmbientSoundManager::MakeItems() {
    co_await engine::WaitUntil([] { return AudioListenerFollow::Instance() != nullptr; });
    if (!ambientSoundLibrary) co_return;
    for (const std::shared_ptr<AmbientSoundKey>& key : ambientSoundLibrary->ambientSounds) {
        AudioListenerFollow* listener = AudioListenerFollow::Instance();
        engine::GameObject* made = engine::Instantiate(itemTemplate, &GetTransform());
        AmbientSoundItem* item = made ? made->GetComponent<AmbientSoundItem>() : nullptr;
        if (!item) {
            GT_CLOG_ERROR("the item template '" << itemTemplate.address << "' gave no AmbientSoundItem");
            co_return;
        }
        item->Init(key, listener ? &listener->GetTransform() : nullptr);
        ambientSoundParents.push_back(item);
    }
}

void AmbientSoundManager::PauseAmbient(bool isPause) {
    for (const engine::Ref<AmbientSoundItem>& item : ambientSoundParents)
        if (AmbientSoundItem* i = item.Get()) i->PauseAmbientSound(isPause);
}
