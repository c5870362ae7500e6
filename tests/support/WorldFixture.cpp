#include "tests/support/WorldFixture.h"

#include "engine/content/ContentScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"

namespace gridtown::testing {

WorldFixture::WorldFixture() = default;
WorldFixture::~WorldFixture() = default;

void WorldFixture::SetUp() {
    listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
        lines_.emplace_back(line);
        if (level >= engine::LogLevel::Error) errors_.emplace_back(line);
    });
    previousPrefs_ = engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
    world_ = std::make_unique<engine::World>(config);
    engine::InstallContent(*world_);
}

void WorldFixture::TearDown() {
    world_.reset();
    engine::Time::SetLocalClockSource(nullptr);
    engine::Prefs::Install(std::move(previousPrefs_));
    engine::Log::RemoveListener(listener_);
}

engine::Transform* WorldFixture::CreateChildAt(engine::Transform* parent, const glm::vec3& local,
                                              const std::string& name) {
    engine::Transform* t = &CreateObject(name)->GetTransform();
    if (parent) t->SetParent(parent, false);
    t->SetLocalPosition(local);
    return t;
}

bool WorldFixture::Logged(const std::string& text) const {
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void WorldFixture::ClearLog() {
    errors_.clear();
    lines_.clear();
}

}  // namespace gridtown::testing
