/*
 * Start launches a routine that waits, loads the named scene beside the current one and records
 * the outcome in loaded; an empty name skips it. Spinner is independent of this.
 */
#include "app/demo/BootDemo.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace gridtown {

GT_DEFINE_TYPE(BootDemo, "BootDemo") {
    t.Field("additiveScene", &BootDemo::additiveScene);
    t.Field("delaySeconds", &BootDemo::delaySeconds);
}

GT_DEFINE_TYPE(Spinner, "Spinner") { t.Field("degreesPerSecond", &Spinner::degreesPerSecond); }

void BootDemo::Start() {
    engine::Log::Info("boot: started");
    if (!additiveScene.empty()) StartRoutine(LoadAdditive());
}

engine::Routine BootDemo::LoadAdditive() {
    co_await engine::WaitForSeconds(delaySeconds);
    auto op = engine::World::Get().Scenes().LoadSceneAsync(additiveScene, engine::LoadSceneMode::Additive);
    // The lambda holds its own copy of op for the polling. Being done doesn't mean success, hence
    // the Failed check afterwards.
    auto done = [op] { return op->IsDone(); };
    co_await engine::WaitUntil(done);
    loaded = !op->Failed();
    if (loaded) GT_LOG_INFO("boot: scene '" << additiveScene << "' loaded additively");
}

void Spinner::Update() {
    GetTransform().Rotate({0, degreesPerSecond * engine::Time::DeltaTime(), 0});
}

}  // namespace gridtown
