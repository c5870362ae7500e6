/*
 * Supplies the assets, records and components that fixture content names, and a test fixture that
 * gives a test its own content folder. Loaders fill the bound members, and plain counters and
 * flags on the same classes then show when Awake or OnLoaded ran and how many movers exist.
 * ContentFixture points the process-wide ContentDatabase at a temporary copy in SetUp and undoes
 * that in TearDown. A derived fixture that overrides either must still call the base version.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

// Types the fixture content under tests/engine/content/fixtures/ names.
namespace contenttest {

class TestWeapon : public engine::Asset {
    GT_TYPE(TestWeapon, engine::Asset)
public:
    std::string displayName;
    int damage = 0;
    // Counts OnLoaded calls, so a test can tell whether an asset was loaded once or again.
    int loadedCalls = 0;
    void OnLoaded() override { ++loadedCalls; }
};

class TestArsenal : public engine::Asset {
    GT_TYPE(TestArsenal, engine::Asset)
public:
    std::vector<std::shared_ptr<TestWeapon>> weapons;
    std::shared_ptr<TestWeapon> favourite;
    engine::TemplateRef pickup;
};

class TestLink : public engine::Asset {
    GT_TYPE(TestLink, engine::Asset)
public:
    std::shared_ptr<TestLink> next;
};

// Abstract base for polymorphic list entries: Describe tells which concrete record was built,
// while delay is inherited by them all.
class TestOrder : public engine::Record {
    GT_TYPE(TestOrder, engine::Record)
public:
    virtual std::string Describe() const = 0;
    float delay = 0;
};

class TestGoTo : public TestOrder {
    GT_TYPE(TestGoTo, TestOrder)
public:
    std::string Describe() const override { return "goto"; }
    glm::vec3 to{0};
};

class TestHonk : public TestOrder {
    GT_TYPE(TestHonk, TestOrder)
public:
    std::string Describe() const override { return "honk"; }
    int times = 1;
};

class TestMover : public engine::Component {
    GT_TYPE(TestMover, engine::Component)
public:
    float speed = 1;
    int lane = 0;
    std::string label;
    engine::Ref<engine::GameObject> target;
    engine::Ref<TestMover> buddy;
    engine::Ref<engine::Transform> anchor;
    std::shared_ptr<TestArsenal> arsenal;
    engine::TemplateRef spawn;
    // The mover owns its orders, so two movers can never share one; a clone needs new order
    // objects.
    std::vector<std::unique_ptr<TestOrder>> orders;

    // live rises here and falls in the destructor, so zero means no mover is left. It needs no
    // reset between tests as long as their movers are destroyed.
    TestMover() { ++live; }
    ~TestMover() override { --live; }

    // What Awake saw: fields are read before anything wakes up.
    bool awoke = false;
    // Starts at -1, which differs from the default speed of 1, so a mover that never woke can be
    // told from one that woke with defaults.
    float speedAtAwake = -1;
    bool hadTargetAtAwake = false;
    static inline int awakeCount = 0;
    static inline int live = 0;

protected:
    void Awake() override {
        awoke = true;
        ++awakeCount;
        speedAtAwake = speed;
        // Records whether the reference already led to an object at this moment; reading target
        // later would not show that.
        hadTargetAtAwake = target.Get() != nullptr;
    }
};

class TestWheel : public engine::Component {
    GT_TYPE(TestWheel, engine::Component)
public:
    float radius = 0.3f;
    engine::Ref<TestMover> car;
};

class TestPart : public engine::Component {
    GT_TYPE(TestPart, engine::Component)
public:
    virtual void Spin() = 0;
};

// A component class that does not declare a type of its own.
class UntypedPart : public engine::Component {};

// The fixture content folder next to this file; the build passes its absolute path, since
// __FILE__ is relative when the compiler cache rewrites paths.
inline std::filesystem::path FixtureRoot() {
    // GRIDTOWN_CONTENT_FIXTURES must be defined by the build as a path string, or this does not
    // compile.
    return std::filesystem::path(GRIDTOWN_CONTENT_FIXTURES);
}

// Collects error lines while it lives.
class ErrorLog {
public:
    ErrorLog() {
        // The listener captures this, so the destructor has to remove it before the object goes
        // away. The line is a view, so its text is copied into lines.
        token_ = engine::Log::AddListener([this](engine::LogLevel l, std::string_view line) {
            if (l >= engine::LogLevel::Error) lines.emplace_back(line);
        });
    }
    ~ErrorLog() { engine::Log::RemoveListener(token_); }
    std::string Text() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
    std::vector<std::string> lines;

private:
    int token_ = 0;
};

// Each test reads a fresh copy of the fixture content, so it may add (broken) files of its own.
class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together keep tests that run at the same time in
        // separate folders.
        root_ = std::filesystem::temp_directory_path() / ("gridtown-content-" + std::to_string(getpid()) +
                                                          "-" + info->test_suite_name() + "-" + info->name());
        // A folder left by an earlier run with the same process id would make the copy fail, since
        // existing files are not overwritten by default.
        std::filesystem::remove_all(root_);
        std::filesystem::copy(FixtureRoot(), root_, std::filesystem::copy_options::recursive);
        engine::ContentDatabase::Get().SetRoot(root_.string());
        // The counter is static and outlives a test, so it starts from zero here.
        TestMover::awakeCount = 0;
    }
    void TearDown() override {
        // The database is moved off the folder before the folder is deleted. Layers are
        // process-wide too, so changes a test or its content made to them must not reach the next
        // test.
        engine::ContentDatabase::Get().SetRoot("");
        engine::Layers::ResetToDefaults();
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& address, const std::string& text) {
        const std::filesystem::path path = root_ / address;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps line ends as written, so line and column numbers in parse errors match
        // the text in the test. The temporary stream closes at the end of the statement, so the
        // file is complete when Write returns.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path root_;
};

}  // namespace contenttest
