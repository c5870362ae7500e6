/*
 * Shared helpers for the framework tests: a scripted time source, a log recorder, minimal health
 * and movement components, and a builder that wires them into a character. ScriptedClock and
 * LogCapture hook into engine-wide state in their constructors and unhook in their destructors, so
 * a test keeps them as locals for as long as it needs them.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/IObjectHealth.h"

// A clock that hands out the listed values, then repeats the last one.
class ScriptedClock {
public:
    // Needs at least one value, because the repeat reads index size() - 1. With {111, 222}
    // successive reads give 111, 222, 222. The installed function holds this pointer, so the
    // object must not be copied or moved.
    explicit ScriptedClock(std::vector<int64_t> values) : values_(std::move(values)) {
        engine::Time::SetLocalClockSource([this] {
            ++reads;
            int64_t v = values_[next_ < values_.size() ? next_ : values_.size() - 1];
            ++next_;
            return v;
        });
    }
    // Resets the source to null and not to an earlier one, so use one clock at a time.
    ~ScriptedClock() { engine::Time::SetLocalClockSource(nullptr); }
    int reads = 0;

private:
    std::vector<int64_t> values_;
    size_t next_ = 0;
};

// Captures log lines at error level and above.
class LogCapture {
public:
    LogCapture() {
        token_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view m) {
            // Keeps lines from Warning upward, copied into strings because the view belongs to the
            // caller.
            if (level >= engine::LogLevel::Warning) lines.emplace_back(m);
        });
    }
    // Without this the log would go on calling into a destroyed object.
    ~LogCapture() { engine::Log::RemoveListener(token_); }
    bool Contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int token_ = 0;
};

// A health that dies on request.
class TestHealth : public engine::Component, public IObjectHealth {
public:
    engine::Event<>& OnDeathEvt() override { return death_; }
    engine::Event<>& OnReset() override { return reset_; }
    engine::Event<int, float, glm::vec3>& OnHitEvent() override { return hit_; }
    int ID() const override { return 0; }
    // Damage is never fatal and leaves alive untouched, so Die is the one way to kill this health.
    void TakeDamage(int, float, const glm::vec3&, int, bool& isFatal) override { isFatal = false; }
    bool IsOnHit() const override { return false; }
    bool IsAlive() const override { return alive; }
    void Die() {
        // Cleared before the event is raised, so subscribers already see IsAlive return false.
        alive = false;
        death_.Raise();
    }
    bool alive = true;

private:
    engine::Event<> death_, reset_;
    engine::Event<int, float, glm::vec3> hit_;
};

// Counts the switches the character's control flags make.
class TestMovement : public CharacterComponent {
public:
    void EnableComponent(bool isEnable) override {
        CharacterComponent::EnableComponent(isEnable);
        // Counts every call, including one that repeats the current state.
        ++switches;
    }
    int switches = 0;
};

// Builds characters the way a template would: components referenced, fields set.
inline Character* MakeCharacter(engine::World& world, const std::string& name,
                                Entity::EntityRole role = Entity::EntityRole::CIVILIAN,
                                TestHealth** health = nullptr) {
    // The world owns the object, and the returned pointers merely refer to it. Initialize is not
    // called here, so the character starts with id 0.
    engine::GameObject* go = world.CreateObject(name);
    auto* c = go->AddComponent<Character>();
    auto* h = go->AddComponent<TestHealth>();
    c->_health = engine::Ref<IObjectHealth>(static_cast<IObjectHealth*>(h));
    c->SetRole(role);
    if (health) *health = h;
    return c;
}
