#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/LogCapture.h"

namespace engine::testing {

// A world with an InputSystem on the built-in table, stepped at the fixed 0.02 s, with the log
// lines captured.
class InputFixture : public ::testing::Test {
protected:
    InputFixture() { input = world.AddSystem(std::make_unique<InputSystem>()); }

    void Script(std::string_view json) {
        auto s = std::make_unique<ScriptedInput>();
        std::string error;
        ASSERT_TRUE(s->LoadText(json, "test.json", error)) << error;
        input->SetScript(std::move(s));
    }
    void Step(int n = 1) { world.StepFrames(n); }

    // One letter per frame: H held, D down this frame, U up this frame ("-" for none), e.g. "HD".
    static std::string Flags(bool held, bool down, bool up) {
        std::string s;
        if (held) s += 'H';
        if (down) s += 'D';
        if (up) s += 'U';
        return s.empty() ? "-" : s;
    }
    // Steps n frames and records read() after each.
    std::vector<std::string> Tape(int n, const std::function<std::string()>& read) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            Step();
            out.push_back(read());
        }
        return out;
    }

    World world;
    InputSystem* input = nullptr;
    gridtown::testing::LogCapture logCapture{LogLevel::Warning};
    std::vector<std::string>& logged = logCapture.lines;
};

}  // namespace engine::testing
