/*
 * Exercises the sticker customisation screen and the car texture painter in isolation from the
 * full garage. The screen fixture instantiates a UI template and subscribes a tape to three of the
 * screen's events, so a test drives buttons or handlers, steps the world and compares the recorded
 * strings in order. The painter fixture instead builds its own camera and quad, writes the cursor
 * straight into the painter and reads back the UV it hits. Stepping matters in both: hold events
 * and the hit test are checked after frames have run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/customisation/ShowRoomController.h"
#include "game/customisation/livery/CarTexturePainter.h"
#include "game/customisation/livery/StickerCustomizeSection.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

using gridtown::testing::EventTape;
using Profile = ShowRoomController::CameraProfileEnum;

// The sticker screen from its garage template, driven through its hold buttons' pointer calls.
class StickerScreen : public gridtown::testing::WorldFixture {
protected:
    StickerCustomizeSection* screen = nullptr;
    EventTape tape;

    void SetUp() override {
        WorldFixture::SetUp();
        engine::GameObject* go = engine::Instantiate(engine::TemplateRef{"ui/livery/StickerScreen.json"}, nullptr, true);
        ASSERT_TRUE(go);
        screen = go->GetComponent<StickerCustomizeSection>();
        ASSERT_TRUE(screen);
        screen->Initialize();
        go->SetActive(true);
        // The tape turns each event into a short string, so order and content can be compared
        // together. The casts to int drop fractions, which means a move of 0.9 would be recorded
        // as 0.
        tape.Watch(screen->OnMoveSticker, [](const glm::vec3& d) {
            return "move " + std::to_string(int(d.x)) + "," + std::to_string(int(d.y));
        });
        tape.Watch(screen->OnObitEvt, [](bool on) { return std::string(on ? "orbit on" : "orbit off"); });
        tape.Watch(screen->OnSetCamera, [](Profile p) { return "camera " + std::to_string(int(p)); });
    }
    // Calls the pointer handlers directly with a default event, so no raycast or real input is
    // involved. A press stays held until the matching call with false.
    static void Press(HoldButton& b, bool down) {
        engine::PointerEventData e;
        down ? b.OnPointerDown(e) : b.OnPointerUp(e);
    }
};

TEST_F(StickerScreen, HoldingRaisesOncePerPhysicsStepAndATapWithinAStepRaisesNothing) {
    HoldButton& up = *screen->moveStickerSection->UpHoldBtn;
    gridtown::testing::LogCapture log(engine::LogLevel::Debug);
    Press(up, true);
    // One second of holding is expected to give about 50 moves, one per physics step of 0.02 s.
    // The tolerance of 1 absorbs a step that falls on either edge of the hold.
    StepSeconds(1.0f);
    Press(up, false);
    // Half a second more would add about 25 entries if the release did not stop the repeat, far
    // outside the tolerance below.
    StepSeconds(0.5f);
    EXPECT_NEAR(double(tape.entries.size()), 50, 1);
    ASSERT_FALSE(tape.entries.empty());
    EXPECT_EQ(tape.entries.front(), "move 0,1");
    size_t holds = 0;
    for (const std::string& l : log.lines) holds += l.find("HOLD") != std::string::npos;
    EXPECT_EQ(holds, tape.entries.size()) << "one debug line per step";

    tape.entries.clear();
    // Down and up arrive with no step between them, so no physics step ever sees the button held
    // and the three frames that follow record nothing.
    Press(up, true);
    Press(up, false);
    StepFrames(3);
    EXPECT_TRUE(tape.entries.empty());
}

TEST_F(StickerScreen, ModeTabsOrbitToggleAndTheOpeningCameraAngle) {
    // The handler is called with a null argument, so switching the mode must not depend on which
    // object was clicked.
    screen->OnRotateBtnSectionClicked(nullptr);
    EXPECT_TRUE(screen->rotateStickerSection->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen->moveStickerSection->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen->scaleStickerSection->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->rotateBtn->IsSelected());
    EXPECT_FALSE(screen->moveBtn->IsSelected());

    // Another angle chosen, then the screen opens: it goes back to the third button's angle.
    auto& cams = screen->moveStickerSection->camPositionBtns;
    ASSERT_EQ(cams.size(), 3u);
    // Choosing the first angle records "camera 1" and opening records "camera 3", while the
    // selected mark stays on the first button. The angle raised and the button marked can
    // therefore differ after opening.
    screen->moveStickerSection->OnCamPositionBtnClicked(cams[0].Get());
    screen->Open();
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"camera 1", "camera 3"}));
    EXPECT_TRUE(cams[0]->IsSelected()) << "opening leaves the marks";

    tape.entries.clear();
    screen->SetCameraObit();
    EXPECT_FALSE(screen->ActionSetion->ActiveSelf());
    // Opened between the two toggles, while orbiting is on. The tape ends up with just the two
    // orbit entries, so this call raised no "camera 3" as the earlier one did.
    screen->Open();
    screen->SetCameraObit();
    EXPECT_TRUE(screen->ActionSetion->ActiveSelf());
    EXPECT_EQ(tape.entries, (std::vector<std::string>{"orbit on", "orbit off"})) << "no camera change while orbiting";
}

// The painter over a UV-reporting quad in front of a camera, without the garage.
class PainterTest : public gridtown::testing::WorldFixture {
protected:
    CarTexturePainter* painter = nullptr;
    // Captured when the fixture is constructed, before a test body resizes the screen. The screen
    // size is static state, so TearDown puts these values back for the tests that run afterwards.
    const int w0 = engine::Screen::Width(), h0 = engine::Screen::Height();
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        painter = CreateObject("Painter")->AddComponent<CarTexturePainter>();
    }
    void TearDown() override {
        engine::Screen::SetSize(w0, h0);
        WorldFixture::TearDown();
    }
};

TEST_F(PainterTest, CursorStartsAtTheScreenCentreAndResetsAHundredPixelsLower) {
    engine::Screen::SetSize(1080, 2340);
    gridtown::testing::LogCapture log(engine::LogLevel::Error);
    // Initialize reports failure here, yet the cursor must already be centred: half of 1080 by
    // 2340 is (540, 1170). The reset then lands on 1170 - 100 = 1070.
    EXPECT_FALSE(painter->Initialize()) << "no car, no body material";
    EXPECT_EQ(painter->_currentpos, glm::vec3(540, 1170, 0));
    painter->ResetCursorPosition();
    EXPECT_EQ(painter->_currentpos, glm::vec3(540, 1070, 0));
    painter->ChangeSheerXY(-0.3f);
    painter->SetBrushSize();
    EXPECT_NEAR(painter->_sheerX, -0.1f, 1e-6f) << "no floor: the sticker mirrors";
}

TEST_F(PainterTest, HitTestGivesTheUvLessHalfTheCanvasCameraSize) {
    engine::Screen::SetSize(200, 200);
    engine::GameObject* camGo = CreateObject("Cam");
    camGo->GetTransform().SetPosition({0, 0, -5});
    auto* cam = camGo->AddComponent<engine::Camera>();
    auto* canvasCam = CreateObject("CanvasCam")->AddComponent<engine::Camera>();
    canvasCam->orthographic = true;
    canvasCam->orthographicSize = 0.5f;
    engine::GameObject* quad = CreateObject("Quad");
    // The UVs run from (0,0) at the lower left corner to (1,1) at the upper right, so the middle
    // of the quad maps to (0.5, 0.5).
    quad->AddComponent<engine::MeshCollider>()->SetMesh({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}, {0, 2, 1, 1, 2, 3},
                                                        {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    painter->sceneCamera = cam;
    painter->canvasCamera = canvasCam;
    StepFrames(2);
    struct Case {
        glm::vec3 screen;
        bool hit;
    };
    // On a 200 by 200 screen the first point is the exact centre, the second is off centre but
    // still on the quad, and the third is near the corner, where the ray passes the quad.
    for (Case c : {Case{{100, 100, 0}, true}, Case{{130, 80, 0}, true}, Case{{199, 199, 0}, false}}) {
        painter->_currentpos = c.screen;
        // Fills all three components with 7, a value no hit on this quad can produce, so an
        // untouched output is recognisable after a miss.
        glm::vec3 pos(7);
        ASSERT_EQ(painter->HitTestUVPosition(pos), c.hit) << c.screen.x;
        if (!c.hit) {
            EXPECT_EQ(pos, glm::vec3(7)) << "a miss leaves the position";
            continue;
        }
        // The 0.5 subtracted is the canvas camera's orthographicSize. A hit at UV 0.5 therefore
        // gives position 0, the middle of the canvas.
        EXPECT_NEAR(pos.x, painter->_pixelUV.x - 0.5f, 1e-5f);
        EXPECT_NEAR(pos.y, painter->_pixelUV.y - 0.5f, 1e-5f);
        EXPECT_EQ(pos.z, 0);
    }
    painter->_currentpos = {100, 100, 0};
    glm::vec3 pos;
    painter->HitTestUVPosition(pos);
    EXPECT_NEAR(painter->_pixelUV.x, 0.5f, 0.01f);
    EXPECT_NEAR(painter->_pixelUV.y, 0.5f, 0.01f);
}

}  // namespace
