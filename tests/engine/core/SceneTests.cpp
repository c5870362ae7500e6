/*
 * Checks how scenes load, replace one another and unload, both through calls that take effect at
 * once and through async operations that advance as the world steps. Three scenes built in code
 * each make one root object with a Marker, whose static Awake count shows when a scene's contents
 * came to life. Ref handles show when objects and scenes are really gone, which for objects can be
 * later than the call that removed them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct Marker : Component {
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is static and would otherwise carry over from the test before.
        Marker::awakes = 0;
        auto& sm = world.Scenes();
        for (const char* name : {"A", "B", "C"}) {
            std::string n = name;
            // The name is captured by value because the builder runs long after this loop's string
            // is gone.
            sm.RegisterCodeScene(n, [n](Scene& s) { s.CreateObject(n + "-root")->AddComponent<Marker>(); });
        }
    }
    World world;
};

TEST_F(SceneTest, AsyncLoadStopsAtNinetyPercentUntilActivation) {
    auto op = world.Scenes().LoadSceneAsync("A");
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    world.StepFrames(5);
    // Progress holds at 0.9 however many frames pass, and nothing has woken yet; the last tenth
    // comes with activation.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(Marker::awakes, 0);
    op->allowSceneActivation = true;
    world.StepFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(Marker::awakes, 1);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "A");
}

TEST_F(SceneTest, SingleReplacesAdditiveKeeps) {
    world.Scenes().LoadScene("A");
    world.Scenes().LoadScene("B", LoadSceneMode::Additive);
    EXPECT_EQ(world.Scenes().SceneCount(), 2u);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "A");
    std::vector<std::string> unloaded;
    // Added after A and B are in, so it records just what loading C removes, in load order.
    world.Scenes().SceneUnloaded.Add([&](const std::string& n) { unloaded.push_back(n); });
    world.Scenes().LoadScene("C");
    EXPECT_EQ(world.Scenes().SceneCount(), 1u);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "C");
    EXPECT_EQ(unloaded, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(world.FindObjectByName("A-root"), nullptr);
}

TEST_F(SceneTest, UnloadInvalidatesTheHandleAtOnceAndReportsTheName) {
    Scene* a = world.Scenes().LoadScene("A");
    world.Scenes().LoadScene("B", LoadSceneMode::Additive);
    Ref<Scene> handle(a);
    Ref<GameObject> root(world.FindObjectByName("A-root"));
    std::string unloaded;
    world.Scenes().SceneUnloaded.Add([&](const std::string& n) { unloaded = n; });
    auto op = world.Scenes().UnloadSceneAsync("A");
    EXPECT_FALSE(handle);
    EXPECT_TRUE(root);  // objects go over the next frame
    world.StepFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(unloaded, "A");
    EXPECT_FALSE(root);
}

TEST_F(SceneTest, KeptObjectsSurviveASingleLoad) {
    world.Scenes().LoadScene("A");
    GameObject* keeper = world.CreateObject("keeper");
    World::DontDestroyOnLoad(keeper);
    Ref<GameObject> ref(keeper);
    world.Scenes().LoadScene("B");
    // Gives destruction that is put off to the frame a chance to happen before the keeper is
    // checked.
    world.StepFrames(1);
    EXPECT_TRUE(ref);
    EXPECT_EQ(world.FindObjectByName("keeper"), keeper);
}

TEST_F(SceneTest, UnknownSceneFailsCleanly) {
    EXPECT_EQ(world.Scenes().LoadScene("Nope"), nullptr);
    auto op = world.Scenes().LoadSceneAsync("Nope");
    world.StepFrames(1);
    // A failed operation still counts as done, so code polling IsDone does not wait forever.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_EQ(world.Scenes().UnloadSceneAsync("Nope")->Failed(), true);
}

TEST_F(SceneTest, ScenesLoadOneAfterAnother) {
    auto a = world.Scenes().LoadSceneAsync("A");
    auto b = world.Scenes().LoadSceneAsync("B", LoadSceneMode::Additive);
    // Enough frames for A alone: B waits its turn and needs two more.
    world.StepFrames(2);
    EXPECT_TRUE(a->IsDone());
    EXPECT_FALSE(b->IsDone());
    world.StepFrames(2);
    EXPECT_TRUE(b->IsDone());
    EXPECT_EQ(world.Scenes().SceneCount(), 2u);
}

TEST_F(SceneTest, LoadFromInsideAnUpdateDestroysTheCallerSafelyAtFrameEnd) {
    struct Loader : Component {
        bool done = false;
        void Update() override {
            // Update must start the load just once.
            if (done) return;
            done = true;
            World::Get().Scenes().LoadScene("B");
            GetGameObject().SetName("still-alive");  // the caller must still exist here
        }
    };
    world.Scenes().LoadScene("A");
    Ref<Loader> loader(world.CreateObject("loader")->AddComponent<Loader>());
    world.StepFrames(1);
    EXPECT_FALSE(loader);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "B");
}

}  // namespace
