/*
 * Drives the livery editor the way a player would and checks the results: picker colours, the
 * car's material, the base image, the undo stack and the livery file. A fixture builds a world
 * with physics, input, tweens, rendering and UI, loads the scene and keeps the creator and both
 * pickers at hand. Its input helpers queue an event and then step the world, so the next line of a
 * test sees the effect; other steps call the components directly. The persistent data path points
 * at a temporary folder made for each test. The plain table tests need no world and check static
 * functions alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/customisation/livery/LiveryFile.h"
#include "game/customisation/livery_tool/ColorPickers.h"
#include "game/customisation/livery_tool/LiveryCreator.h"
#include "game/customisation/livery_tool/LiveryToolControls.h"
#include "game/framework/profile/ProgressManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::InputEvent;
using engine::KeyCode;

namespace {

// The livery tool scene booted headless, worked with a scripted mouse and keyboard.
class LiveryTool : public gridtown::testing::WorldFixture {
protected:
    std::string dataDir;
    // Non-owning pointers into the loaded scene. SetUp fills them in last, and the fixture never
    // deletes them.
    LiveryCreator* creator = nullptr;
    BodyPaintPicker* body = nullptr;
    DecalPaintPicker* decal = nullptr;

    // The order matters: the data path is set before the scene loads, so that anything read or
    // written during start-up already uses the temporary folder, and the systems are in place
    // before the scene that relies on them. Three frames then run before the components are looked
    // up.
    void SetUp() override {
        WorldFixture::SetUp();
        // mkdtemp replaces the X characters in place, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/livery-tool-XXXXXX";
        dataDir = mkdtemp(tmpl);
        engine::SetPersistentDataPath(dataDir);
        engine::PhysicsWorld::Install(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        engine::Screen::SetSize(1280, 720);
        engine::InstallTweens(World());
        engine::InstallRender(World());
        engine::InstallUi(World());
        ASSERT_NE(World().Scenes().LoadScene("LiveryTool"), nullptr);
        StepFrames(3);
        creator = World().FindObjectOfType<LiveryCreator>(true);
        body = World().FindObjectOfType<BodyPaintPicker>(true);
        decal = World().FindObjectOfType<DecalPaintPicker>(true);
        ASSERT_TRUE(creator && body && decal);
    }
    // The base teardown runs first, so the folder is deleted after the world has gone, together
    // with whatever was still written there on the way out.
    void TearDown() override {
        WorldFixture::TearDown();
        fs::remove_all(dataDir);
    }
    engine::InputSystem& Input() { return *engine::InputSystem::Current(); }
    void MoveTo(glm::vec2 p) {
        Input().Queue(InputEvent::MouseMoveTo(p.x, p.y));
        StepFrames(1);
    }
    // Button down and button up are queued in separate calls with a frame stepped after each, so a
    // click spans two frames and the code under test can see the held state in between.
    void Press(bool down) {
        Input().Queue(InputEvent::Button(0, down));
        StepFrames(1);
    }
    void Key(KeyCode k) {
        Input().Queue(InputEvent::KeyEvent(k, true));
        StepFrames(1);
        Input().Queue(InputEvent::KeyEvent(k, false));
        StepFrames(1);
    }
    // Screen point of the shown car's body centre, facing the camera.
    glm::vec2 CarBody() {
        engine::Camera* cam = engine::Camera::Main();
        EXPECT_TRUE(cam);
        auto* sv = World().FindObjectOfType<SwitchVehicle>(true);
        engine::GameObject* car = sv->vehicles[sv->iterator].Vehicles.Get();
        engine::Transform* b = car->GetTransform().Find("Body");
        // Moves from the body's centre by half its depth towards negative z: a body 4 deep centred
        // at z 0 gives z -2. This takes the local z scale as the world depth, so it holds for a
        // car that is not rotated and has no scaled parent.
        const glm::vec3 front = b->GetPosition() - glm::vec3(0, 0, b->GetLocalScale().z / 2);
        const glm::vec3 s = cam->WorldToScreenPoint(front);
        return {s.x, s.y};
    }
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre of the rectangle. The
    // world coordinates are used directly as mouse coordinates.
    glm::vec2 Middle(const engine::Component& c) {
        auto* rect = c.GetGameObject().GetComponent<engine::RectTransform>();
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        const glm::vec3 m = (corners[0] + corners[2]) * 0.5f;
        return {m.x, m.y};
    }
    // If several buttons share the name, the last one found is clicked. A failed assertion leaves
    // this helper but not the test that called it, so the test runs on without the click.
    void ClickButton(const std::string& name) {
        engine::Button* found = nullptr;
        for (engine::Button* b : World().FindObjectsOfType<engine::Button>())
            if (b->GetGameObject().GetName() == name) found = b;
        ASSERT_TRUE(found) << name;
        MoveTo(Middle(*found));
        Press(true);
        Press(false);
    }
    void Stamp() {
        MoveTo(CarBody());
        Press(true);
        Press(false);
        // Waiting 0.3 s outlasts the 0.2 s in which the cursor stays hidden after a click, so a
        // following Stamp counts again.
        StepSeconds(0.3f);
    }
    // Counts pixels in which at least one of red, green and blue is below 255; each comparison
    // adds 0 or 1. Alpha is ignored, so a transparent white pixel still counts as white.
    static int NonWhite(const engine::Texture2D& img) {
        int n = 0;
        for (const auto& p : img.GetPixels32()) n += (p.r != 255 || p.g != 255 || p.b != 255);
        return n;
    }
};

// Hue is measured in sixths of the colour circle, not in degrees: green is 2, blue 4 and magenta
// 5. For (0.5, 0.25, 0) the largest part is 0.5 and the smallest 0, so hue is 0.25 / 0.5 = 0.5,
// saturation 1 and value 0.5. Greys have no hue and report 0.
TEST(LiveryPicker, RgbToHsvTable) {
    struct Case {
        Color c;
        float h, s, v;
    } cases[] = {
        {{1, 0, 0}, 0, 1, 1},   {{0, 1, 0}, 2, 1, 1},   {{0, 0, 1}, 4, 1, 1},       {{1, 0, 1}, 5, 1, 1},
        {{1, 1, 1}, 0, 0, 1},   {{0, 0, 0}, 0, 0, 0},   {{0.5f, 0.25f, 0}, 0.5f, 1, 0.5f},
    };
    for (const Case& c : cases) {
        // Starting from -1, which no row expects, makes an output that was left unwritten fail.
        float h = -1, s = -1, v = -1;
        ColorPicker::RGBToHSV(c.c.r, c.c.g, c.c.b, 1, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.c.r << "," << c.c.g << "," << c.c.b;
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
    EXPECT_EQ(ColorPicker::Hex(Color(1, 0.5f, 0, 1)), "FF8000FF");
    EXPECT_EQ(ColorPicker::Hex(Color(2, -1, 0.2f, 0)), "FF003300");
}

TEST_F(LiveryTool, PickersStartGreyFollowSetupAndDrag) {
    // White gives the light corner: each picker's own grey.
    EXPECT_NEAR(body->resultColor.r, 0.9f, 1e-5f);
    EXPECT_NEAR(decal->resultColor.r, 0.95f, 1e-5f);
    int changes = 0;
    body->SetOnValueChangeCallback([&](const Color&) { ++changes; });
    // Setting a colour from code reports through the callback once, just as a change by hand would
    // have to.
    body->SetColor(Color(1, 0, 0, 1));
    EXPECT_EQ(body->resultColor, Color(1, 0, 0, 1));
    EXPECT_EQ(changes, 1);
    auto* square = body->GO("SaturationValue")->GetComponent<engine::RectTransform>();
    auto* sqKnob = body->GO("SaturationValue/Knob")->GetComponent<engine::RectTransform>();
    auto* hueKnob = body->GO("Hue/Knob")->GetComponent<engine::RectTransform>();
    // Pure red has saturation 1 and value 1, so the knob sits at the far corner of the square, at
    // its full width and height. Hue 0 puts the other knob at the start of its bar.
    EXPECT_EQ(sqKnob->GetAnchoredPosition(), glm::vec2(square->Width(), square->Height()));
    EXPECT_EQ(hueKnob->GetAnchoredPosition().y, 0);

    // Drag the hue to the very top (past the bar): hue 6 is red again; release outside ends it.
    auto* bar = body->GO("Hue")->GetComponent<engine::RectTransform>();
    MoveTo(Middle(*bar));
    Press(true);
    EXPECT_FALSE(body->IsIdle());
    MoveTo(Middle(*bar) + glm::vec2(0, 400));
    EXPECT_FLOAT_EQ(body->Hue(), 6);
    EXPECT_EQ(body->resultColor, Color(1, 0, 0, 1));
    Press(false);
    EXPECT_FALSE(body->IsIdle()) << "the release frame still reads as a drag";
    StepFrames(1);
    EXPECT_TRUE(body->IsIdle());
    // The square's bottom edge is the dark grey whatever the hue.
    MoveTo(Middle(*square));
    Press(true);
    // Moving 400 units below the middle leaves the square, so the value is held at its lower end.
    // The result is 0.1 grey, which is 25.5 as a byte and rounds to the 26 checked in the base
    // image below.
    MoveTo(Middle(*square) - glm::vec2(0, 400));
    Press(false);
    EXPECT_NEAR(body->resultColor.r, 0.1f, 1e-5f);
    EXPECT_NEAR(body->resultColor.b, 0.1f, 1e-5f);
    // Releasing a body-colour drag commits it into the base image.
    StepFrames(2);
    EXPECT_EQ(creator->BaseImage()->GetPixel32(500, 500), (engine::Color32{26, 26, 26, 255}));
    EXPECT_FALSE(creator->undoTex.empty());
}

// UVSet flips the material between 0 and 1, and UVChanged counts both calls. HQMetal is a toggle
// as well: passing the texture that is already set takes it off again.
TEST_F(LiveryTool, BodyControlsActOnTheCarMaterial) {
    auto mat = creator->canvasMaterial;
    ASSERT_TRUE(mat);
    body->UVSet();
    EXPECT_EQ(mat->GetFloat("_FirstTexUVSet"), 1);
    body->UVSet();
    EXPECT_EQ(mat->GetFloat("_FirstTexUVSet"), 0);
    EXPECT_EQ(body->UVChanged, 2);
    auto tex = std::make_shared<engine::Texture2D>(4, 4);
    body->HQMetal(tex);
    EXPECT_EQ(mat->GetTexture("_SecondTex"), tex);
    body->HQMetal(tex);
    EXPECT_EQ(mat->GetTexture("_SecondTex"), nullptr);
}

TEST_F(LiveryTool, StampsTheDecalUndoesAndSavesToTheProfileCarsFile) {
    ClickButton("Stripes");
    ASSERT_TRUE(creator->Decal);
    const auto before = creator->BaseImage();
    Stamp();
    // The handles are compared, not the pixels: a stamp puts a new image in place of the old one,
    // which is how the earlier image can stay intact for undo.
    ASSERT_NE(creator->BaseImage(), before);
    const int stamped = NonWhite(*creator->BaseImage());
    EXPECT_GT(stamped, 100) << "the stripes are in the base image";
    EXPECT_EQ(creator->undoTex.size(), 1u);

    // Saving writes the edited base to the car's file; reading it back gives the stamp.
    ASSERT_TRUE(creator->SaveLivery());
    const std::string path = creator->GetFilePath();
    EXPECT_EQ(path, *LiveryFile::PathFor("CAR_COMPACT"));
    auto read = LiveryFile::Read(path, "missing: ");
    // The same count of coloured pixels before saving and after reading shows that the file format
    // loses none of them.
    EXPECT_EQ(NonWhite(*read), stamped);

    Key(KeyCode::Z);
    EXPECT_EQ(NonWhite(*creator->BaseImage()), 0) << "undo restores the image before the stamp";
    EXPECT_TRUE(creator->undoTex.empty());
    Key(KeyCode::Z);  // an empty stack does nothing
    EXPECT_EQ(NonWhite(*creator->BaseImage()), 0);
}

TEST_F(LiveryTool, QuickSecondClicksAndShiftDragsNeverStamp) {
    ClickButton("Flames");
    MoveTo(CarBody());
    Press(true);
    Press(false);
    // Within 0.2 s the cursor is hidden: this click is no stamp.
    Press(true);
    Press(false);
    StepSeconds(0.3f);
    // Two clicks but one undo entry: the second click fell into the hidden period.
    EXPECT_EQ(creator->undoTex.size(), 1u);
    const auto after = creator->BaseImage();
    // No frame is stepped between the shift key and the mouse press, so both arrive in the same
    // frame and the press already counts as a size drag.
    Input().Queue(InputEvent::KeyEvent(KeyCode::LeftShift, true));
    Press(true);
    MoveTo(CarBody() + glm::vec2(40, 40));
    Press(false);
    Input().Queue(InputEvent::KeyEvent(KeyCode::LeftShift, false));
    StepSeconds(0.3f);
    EXPECT_EQ(creator->BaseImage(), after) << "a size drag stamps nothing";
    // The drag covers 40 units in x and 40 in y. Their sum of 80 times 0.01 is added to the
    // starting size of 1, giving about 1.8.
    EXPECT_NEAR(creator->sizeSlider, 1 + 0.01f * 80, 0.05f);
}

TEST_F(LiveryTool, BodyColourOverwritesOrReplacesOneColourAndUndoGivesTheOldImage) {
    auto base = std::make_shared<engine::Texture2D>(LiveryCreator::kCanvasSize, LiveryCreator::kCanvasSize);
    base->Fill(Color(1, 1, 1, 1));
    base->SetPixel(10, 10, Color(0, 0, 1, 1));  // a stamped texel
    creator->SetBaseImage(base);
    body->SetColor(Color(1, 0, 0, 1));
    // With overwrite off, the commit recolours the white body texels and leaves the blue one
    // alone. With overwrite on, further down, the blue texel turns red too.
    body->overwrite = false;
    creator->CommitBodyColor();
    EXPECT_EQ(creator->BaseImage()->GetPixel32(500, 500), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(creator->BaseImage()->GetPixel32(10, 10), (engine::Color32{0, 0, 255, 255})) << "stamps keep theirs";
    ASSERT_EQ(creator->undoTex.size(), 1u);
    EXPECT_EQ(creator->undoTex.back()->GetPixel32(500, 500), (engine::Color32{255, 255, 255, 255}))
        << "undo holds the image before the colour";
    body->overwrite = true;
    creator->CommitBodyColor();
    EXPECT_EQ(creator->BaseImage()->GetPixel32(10, 10), (engine::Color32{255, 0, 0, 255}));
    // The stack keeps the newest sixteen.
    for (int i = 0; i < 20; ++i) creator->CommitBodyColor();
    EXPECT_EQ(creator->undoTex.size(), LiveryCreator::kUndoDepth);
}

TEST_F(LiveryTool, PerFrameLinesStayOffTheErrorLog) {
    gridtown::testing::LogCapture log(engine::LogLevel::Warning);
    ClickButton("Stripes");
    // Ten frames give a line that is logged per frame ample chance to show up in the capture.
    StepFrames(10);
    EXPECT_FALSE(log.Contains("update equals Idle"));
    EXPECT_FALSE(log.Contains("Set Decal"));
}

TEST_F(LiveryTool, CarSwitchCyclesAndReusesMaterials) {
    auto* sv = World().FindObjectOfType<SwitchVehicle>(true);
    ASSERT_EQ(sv->vehicles.size(), 3u);
    const auto first = creator->canvasMaterial;
    // From car 0 the switch goes to 1 and 2 and wraps back to 0, with just the current car active
    // at each step.
    for (int expected : {1, 2, 0}) {
        ClickButton("SwitchVehicle");
        EXPECT_EQ(sv->iterator, expected);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sv->vehicles[i].Vehicles->ActiveSelf(), i == expected);
    }
    EXPECT_EQ(sv->carMaterial.at("CAR_COMPACT"), first) << "the starting material is stored first";
    // Coming back to car 0 hands out the same material object as at the start, so edits made to it
    // are not lost by cycling.
    EXPECT_EQ(creator->canvasMaterial, first);
    // The test itself saves nothing, so the file must have appeared while the livery was being
    // read.
    EXPECT_TRUE(fs::exists(*LiveryFile::PathFor("CAR_COMPACT"))) << "the profile car's livery was read";
}

TEST_F(LiveryTool, ASwitchKeepsTheReadLiverySoASaveKeepsItsStickers) {
    auto sticker = LiveryFile::White(engine::TextureFormat::RGB24);
    // Marks 64 texels of row 7. The pixel at (5, 7) lies among them and is followed through the
    // read on switching and the save after it.
    for (int x = 0; x < 64; ++x) sticker->SetPixel32(x, 7, {200, 10, 10, 255});
    ASSERT_TRUE(LiveryFile::Write(*LiveryFile::PathFor("CAR_COMPACT"), *sticker));
    ClickButton("SwitchVehicle");
    EXPECT_EQ(creator->BaseImage()->GetPixel32(5, 7), (engine::Color32{200, 10, 10, 255}));
    ASSERT_TRUE(creator->SaveLivery());
    auto read = LiveryFile::Read(*LiveryFile::PathFor("CAR_COMPACT"), "missing: ");
    EXPECT_EQ(read->GetPixel32(5, 7), (engine::Color32{200, 10, 10, 255}));
}

// The old positions are copied before the swap because the tyre objects themselves are replaced.
// Templates load asynchronously, so six frames pass before the new names and places are checked.
TEST_F(LiveryTool, TyresAreSwappedFromTheBuiltInTemplates) {
    auto* sv = World().FindObjectOfType<SwitchVehicle>(true);
    auto& car = sv->vehicles[0];
    std::vector<glm::vec3> places;
    for (auto& t : car.Tires) places.push_back(t->GetTransform().GetPosition());
    ClickButton("ReplaceTire");
    StepFrames(6);
    ASSERT_EQ(car.Tires.size(), 4u);
    for (int j = 0; j < 4; ++j) {
        ASSERT_TRUE(car.Tires[j]);
        EXPECT_EQ(car.Tires[j]->GetName(), "Tire 01 " + std::to_string(j));
        EXPECT_LT(glm::distance(car.Tires[j]->GetTransform().GetPosition(), places[j]), 1e-4f);
    }
    // No active car: nothing happens.
    for (auto& item : sv->vehicles) item.SetActive(false);
    sv->ReplaceTire();
    StepFrames(6);
    EXPECT_EQ(car.Tires[0]->GetName(), "Tire 01 0");
}

TEST_F(LiveryTool, BadInputIsLoggedAndSkipped) {
    gridtown::testing::LogCapture log(engine::LogLevel::Error);
    const auto material = creator->canvasMaterial;
    const auto base = creator->BaseImage();
    creator->SwitchMaterial(nullptr);  // a body material that did not load
    EXPECT_EQ(creator->canvasMaterial, material);
    EXPECT_EQ(creator->BaseImage(), base);
    auto* sv = World().FindObjectOfType<SwitchVehicle>(true);
    // A copy of the list is kept and put back, so SwitchV meets an empty list while the cars
    // themselves stay in the scene.
    auto cars = sv->vehicles;
    sv->vehicles.clear();
    sv->SwitchV();  // an empty car list
    sv->vehicles = cars;
    // A car whose tyre list is not its four tyres keeps them.
    sv->vehicles[0].Tires.pop_back();
    sv->ReplaceTire();
    // The frames give a swap time to finish, so unchanged tyres show that none was started and not
    // just that one was still loading.
    StepFrames(6);
    EXPECT_EQ(sv->vehicles[0].Tires.size(), 3u);
    EXPECT_EQ(sv->vehicles[0].Tires[0]->GetName(), "Tire0");
    // A decal button without a picture hands nothing over.
    auto* button = CreateObject("NoPicture")->AddComponent<SelectDecal>();
    StepFrames(1);
    button->SendDecal();
    EXPECT_EQ(creator->Decal, nullptr);
    EXPECT_EQ(log.lines.size(), 5u) << "one line per refusal";
    EXPECT_FALSE(fs::exists(*LiveryFile::PathFor("CAR_COMPACT"))) << "nothing stored";
}

// Inner spaces, underscores and hyphens pass. Empty names, slashes of either kind, spaces at the
// ends and a name of 65 characters do not, so a template name cannot walk into another folder.
TEST(LiveryResources, TemplateNamesAreValidated) {
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {{"Tire 01 0", true}, {"", false},  {"../x", false}, {"a/b", false},
                 {"a\\b", false},     {" x", false}, {"x ", false},  {"Tire_01-2", true}};
    for (const Case& c : cases) EXPECT_EQ(engine::Resources::ValidName(c.name), c.ok) << c.name;
    EXPECT_FALSE(engine::Resources::ValidName(std::string(65, 'a')));
}

TEST_F(LiveryTool, ResourceLoadsFinishAFrameLater) {
    auto request = engine::Resources::LoadAsync("Tire 01 2");
    EXPECT_FALSE(request->isDone());
    StepFrames(1);
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->asset().Empty());
    // The capture opens after the good load, so its two lines belong to the two failures: a name
    // with a path in it and a well-formed name with no template. Both still return a request,
    // whose asset is empty.
    gridtown::testing::LogCapture log(engine::LogLevel::Error);
    EXPECT_TRUE(engine::Resources::LoadAsync("../scenes/City")->asset().Empty());
    EXPECT_TRUE(engine::Resources::LoadAsync("Tire 09 0")->asset().Empty());
    EXPECT_EQ(log.lines.size(), 2u);
}

// At 0.5 the forward curve gives 0.5 to the power 8, or 1/256, and the reversed one gives 1 -
// 1/256. Both directions start at 0, so a reversed blend does not begin with a jump.
TEST(LiveryProjection, EaseRunsBothWays) {
    struct Case {
        float t;
        bool reverse;
        float k;
    } cases[] = {{0, false, 0}, {1, false, 1}, {0.5f, false, 1 / 256.0f}, {0.5f, true, 1 - 1 / 256.0f}, {0, true, 0}};
    for (const Case& c : cases) EXPECT_NEAR(MatrixBlender::Ease(c.t, 8, c.reverse), c.k, 1e-6f) << c.t;
}

TEST_F(LiveryTool, OrthoToggleBlendsAndRestartsFromWhereItIs) {
    engine::Camera* cam = engine::Camera::Main();
    auto* p = cam->GetGameObject().GetComponent<Perspective>();
    ASSERT_TRUE(p);
    Key(KeyCode::O);
    EXPECT_TRUE(p->orthoOn);
    StepSeconds(0.2f);
    // After 0.2 s the projection must lie strictly between the two matrices. The later waits of
    // 0.6 s are long enough for a blend to end, and the matrix must then equal its target exactly.
    const glm::mat4 mid = cam->ProjectionMatrix();
    EXPECT_NE(mid, p->ortho);
    EXPECT_NE(mid, p->perspective);
    p->OrthoCubeToggle();  // back, starting from the blend reached so far
    StepFrames(1);
    EXPECT_NE(cam->ProjectionMatrix(), p->perspective);
    StepSeconds(0.6f);
    EXPECT_EQ(cam->ProjectionMatrix(), p->perspective);
    p->OrthoCubeToggle();
    StepSeconds(0.6f);
    EXPECT_EQ(cam->ProjectionMatrix(), p->ortho);
}

TEST_F(LiveryTool, PanelsSlideFor34FramesByTheirDistance) {
    struct Case {
        int panel, presses;
        float d;
    } cases[] = {{0, 1, 250}, {0, 2, -250}, {1, 1, -150}, {1, 2, 150}, {2, 1, 200}, {2, 2, -200}};
    // A panel's odd and even presses have opposite signs, so the second press undoes the first.
    for (const Case& c : cases) EXPECT_EQ(CanvasAnimations::Distance(c.panel, c.presses), c.d);
    auto* anim = World().FindObjectOfType<CanvasAnimations>(true);
    // A straight line makes the share of time equal the share of distance, which lets the test
    // predict positions.
    anim->motion = engine::AnimationCurve::Linear(0, 0, 1, 1);
    auto& bp = *anim->bp->GetComponent<engine::RectTransform>();
    const float y0 = bp.GetAnchoredPosition().y;
    anim->BodyPaintShowUp();
    StepFrames(33);
    // 99 % of 250 is 247.5. The tolerance of 0.5 is narrow enough to tell this from the full 250,
    // and the same value five frames later shows that the panel rests there.
    EXPECT_NEAR(bp.GetAnchoredPosition().y, y0 + 250 * 0.99f, 0.5f);
    StepFrames(5);
    EXPECT_NEAR(bp.GetAnchoredPosition().y, y0 + 250 * 0.99f, 0.5f) << "the slide ends before c reaches 1";
}

}  // namespace
