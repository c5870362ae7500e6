#pragma once
// The headless world the tests share: a fixed frame delta, a seeded random generator, an
// in-memory preference store, content installed, and a capture of the error lines logged.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

namespace engine {
class PreferenceStore;
class Transform;
}

namespace gridtown::testing {

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture();
    ~WorldFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Seed and step length for the next SetUp; change in the test's constructor.
    engine::WorldConfig config;

    engine::World& World() { return *world_; }
    void StepFrames(int n) { world_->StepFrames(n); }
    void StepSeconds(float seconds) { world_->StepSeconds(seconds); }
    engine::GameObject* CreateObject(const std::string& name) { return world_->CreateObject(name); }
    // A new object under `parent` (none: at the root) at the local position `local`.
    engine::Transform* CreateChildAt(engine::Transform* parent, const glm::vec3& local,
                                     const std::string& name = "point");

    // Lines logged at error level since SetUp (or the last ClearLog).
    const std::vector<std::string>& Errors() const;
    // True when some logged line (any level) contains the text.
    bool Logged(const std::string& text) const;
    void ClearLog();

    std::unique_ptr<engine::World> world_;

private:
    std::unique_ptr<engine::PreferenceStore> previousPrefs_;
    std::optional<LogCapture> errors_;
    std::optional<LogCapture> lines_;
};

}  // namespace gridtown::testing
