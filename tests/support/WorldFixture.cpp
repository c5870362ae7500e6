/*
 * Builds the headless world a test runs in and takes it down again. SetUp puts the log captures,
 * an in-memory preference store and a fixed clock in place before the world is made, so the world
 * starts on them; TearDown undoes them in roughly the reverse order once the world is gone.
 */
#include "tests/support/WorldFixture.h"

#include "engine/content/ContentScenes.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"

namespace gridtown::testing {

WorldFixture::WorldFixture() = default;
WorldFixture::~WorldFixture() = default;

void WorldFixture::SetUp() {
    lines_.emplace(engine::LogLevel::Debug);
    errors_.emplace(engine::LogLevel::Error);
    previousPrefs_ = engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
    // Never the wall clock: a fixed local noon that runs on with frame time.
    engine::Clock::StartAt(engine::LocalDateTime::FromLocal(2026, 3, 5, 12, 0, 0, 60));
    world_ = std::make_unique<engine::World>(config);
    engine::InstallContent(*world_);
}

void WorldFixture::TearDown() {
    // The world goes first, while the test's clock, preferences and log captures are still there
    // for whatever its objects do as they are destroyed.
    world_.reset();
    engine::Time::SetLocalClockSource(nullptr);
    engine::Clock::SetSource(nullptr);
    engine::Prefs::Install(std::move(previousPrefs_));
    errors_.reset();
    lines_.reset();
}

engine::Transform* WorldFixture::CreateChildAt(engine::Transform* parent, const glm::vec3& local,
                                              const std::string& name) {
    engine::Transform* t = &CreateObject(name)->GetTransform();
    if (parent) t->SetParent(parent, false);
    t->SetLocalPosition(local);
    return t;
}

const std::vector<std::string>& WorldFixture::Errors() const {
    // Returned by reference, so the empty list has to outlive the call.
    static const std::vector<std::string> kNone;
    return errors_ ? errors_->lines : kNone;
}

bool WorldFixture::Logged(const std::string& text) const {
    return lines_ && lines_->Contains(text);
}

void WorldFixture::ClearLog() {
    if (errors_) errors_->Clear();
    if (lines_) lines_->Clear();
}

}  // namespace gridtown::testing
