/*
 * Drives the garage's sticker screen the way a player would, mostly with queued mouse events, and
 * checks the result in the painter's live state, in the active flags of the screen's objects and
 * in the livery picture stored on disk. The fixture boots the game over a throwaway data folder
 * and keeps the decal context, from which Painter() and Screen() are reached. Tests ask for the
 * screen by raising the static OnOpenSticker event with a decal id, then step frames before
 * looking. Screen size and data path are process-wide, so teardown has to put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/DataFolder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/customisation/CarCustomizeContext.h"
#include "game/customisation/livery/LiveryFile.h"
#include "game/customisation/livery/VehicleDecalContext.h"
#include "game/framework/SceneLoaderUI.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/ui/TopBar.h"
#include "tests/support/BootToCity.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"
#include "game/customisation/ItemUIElementData.h"
#include "game/framework/items/CarCustomizeItemManager.h"
#include "tests/support/SkipMainMenuTutorial.h"
#include "tests/support/WorldFixture.h"

namespace fs = std::filesystem;

namespace {

// A returning player in the garage: the car-part screen's sticker button opens the sticker
// screen, and the player works it with the mouse.
class StickerScenario : public gridtown::testing::WorldFixture {
protected:
    // Captured when the fixture object is built, before SetUp changes the size to 1280 by 720, so
    // TearDown can restore what was there.
    const int screenWidth_ = engine::Screen::Width();
    const int screenHeight_ = engine::Screen::Height();
    std::string dataDir;
    // Found at the end of BootToGarage and not owned. Painter() and Screen() dereference it
    // without a check, relying on the assertion there: a fatal failure in SetUp keeps the test
    // body from running.
    VehicleDecalContext* context = nullptr;

    // Installs the systems first and loads the scene last. The two waits, each capped at 600
    // frames, let the top bar appear and then the loading screen go. Running out of frames fails
    // nothing by itself; the final assertion on the context catches a boot that never arrived.
    void BootToGarage() {
        engine::PhysicsWorld::Install(World());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        engine::Screen::SetSize(1280, 720);
        engine::InstallTweens(World());
        engine::InstallRender(World());
        engine::InstallUi(World());
        ASSERT_NE(World().Scenes().LoadScene("Boot"), nullptr);
        for (int frame = 0; frame < 600 && !World().FindObjectOfType<TopBar>(); ++frame) StepFrames(1);
        for (int frame = 0; frame < 600 && World().FindObjectOfType<SceneLoaderUI>(); ++frame) StepFrames(1);
        gridtown::testing::SkipMainMenuTutorial(World());
        StepFrames(2);
        context = World().FindObjectOfType<VehicleDecalContext>(true);
        ASSERT_TRUE(context && context->ShopVehicleDecal() && context->carTexturePainter);
    }
    // The data path is switched before the tutorial record is seeded and the scenes boot, so
    // anything resolved against it from then on uses the throwaway folder.
    void SetUp() override {
        WorldFixture::SetUp();
        // A writable array, not a string literal, because mkdtemp replaces the six X characters in
        // place.
        char tmpl[] = "/tmp/sticker-XXXXXX";
        dataDir = mkdtemp(tmpl);
        engine::SetPersistentDataPath(dataDir);
        gridtown::testing::SeedTutorialRecord(false, true);
        BootToGarage();
    }
    // The world goes down while the data path still points at the temporary folder, so anything
    // written on the way out lands there. The folder is deleted last for the same reason.
    void TearDown() override {
        WorldFixture::TearDown();
        engine::Screen::SetSize(screenWidth_, screenHeight_);
        engine::SetPersistentDataPath("");
        fs::remove_all(dataDir);
    }
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre whatever the
    // control's size. Hold uses x and y of it directly as the mouse position.
    static glm::vec3 Middle(engine::Component& c) {
        auto* rect = c.GetGameObject().GetComponent<engine::RectTransform>();
        EXPECT_TRUE(rect);
        glm::vec3 corners[4];
        if (rect) rect->GetWorldCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    // Holds the mouse on the control for a while, as a player would.
    void Hold(engine::Component& c, float seconds) {
        // The position is taken once, before the press. The frame stepped after the release lets
        // the UI see the button go up before the caller checks anything.
        const glm::vec3 at = Middle(c);
        engine::InputSystem* input = engine::InputSystem::Current();
        input->Queue(engine::InputEvent::MouseMoveTo(at.x, at.y));
        input->Queue(engine::InputEvent::Button(0, true));
        StepSeconds(seconds);
        input->Queue(engine::InputEvent::Button(0, false));
        StepFrames(1);
    }
    void Click(engine::Component& c) { Hold(c, 0); }
    CarTexturePainter& Painter() { return *context->carTexturePainter; }
    StickerCustomizeSection& Screen() { return *context->ShopVehicleDecal(); }
    // Texels of the stored livery that are not white.
    static int Tinted(const engine::Texture2D& img, int cx, int cy, int radius) {
        // Scans a square of side 2 * radius + 1, so radius 60 covers 121 * 121 = 14641 texels.
        // Alpha is ignored; the caller must keep the square inside the picture.
        int n = 0;
        for (int y = cy - radius; y <= cy + radius; ++y)
            for (int x = cx - radius; x <= cx + radius; ++x) {
                engine::Color32 c = img.GetPixel32(x, y);
                n += !(c.r == 255 && c.g == 255 && c.b == 255);
            }
        return n;
    }
};

// One long run, since each step works on the state the one before left: the moved, scaled and
// turned sticker is what gets saved, found again after reopening and finally wiped by the reset.
TEST_F(StickerScenario, PlaceMoveScaleTurnSaveFindItAgainAndReset) {
    gridtown::testing::EventTape tape;
    // Both events go on one tape. Nothing has been closed by the time the entries are counted, so
    // that count is of moves alone.
    tape.Watch(CarCustomizeContext::OnStickerClosed, "closed");
    tape.Watch(Screen().OnMoveSticker, "move");
    ProgressManager* progress = ProgressManager::Instance();
    ASSERT_TRUE(progress);
    const std::string car = progress->GetCurrentVehicleId().value_or("");
    const std::string file = LiveryFile::Folder() + "/" + car + ".png";

    CarCustomizeContext::OnOpenSticker.Raise("DECAL_STRIPES");
    StepSeconds(1.5f);  // the camera blend to the customise view
    ASSERT_TRUE(Screen().GetGameObject().ActiveSelf());
    EXPECT_EQ(Painter().GetFilePath(), file);
    EXPECT_TRUE(fs::exists(file)) << "first use creates the white file";
    ASSERT_TRUE(Painter().CursorObject()->ActiveSelf()) << "the sticker shows on the car";

    // A copy, so the difference after the hold is the distance moved.
    const glm::vec3 aim = Painter()._currentpos;
    Hold(*Screen().moveStickerSection->UpHoldBtn, 1.0f);
    // One second at 50 physics steps and one pixel a step gives 50. The tolerance covers a step
    // more or less at the press or release.
    EXPECT_NEAR(Painter()._currentpos.y - aim.y, 50, 1) << "a pixel per physics step";
    EXPECT_NEAR(static_cast<float>(tape.entries.size()), 51, 1);

    Click(*Screen().scaleBtn);
    EXPECT_FALSE(Screen().moveStickerSection->GetGameObject().ActiveSelf());
    Hold(*Screen().scaleStickerSection->AddScaleBtn, 0.5f);
    // Half a second at one per second adds 0.5, so 0.7 means the scale started at 0.2.
    EXPECT_NEAR(Painter()._sheerX, 0.7f, 0.03f) << "one per second of holding";
    Click(*Screen().rotateBtn);
    Hold(*Screen().rotateStickerSection->RotateStickerLeftBtn, 0.2f);
    // 10 degrees in 0.2 s is 50 a second, or one degree for each physics step at the rate seen in
    // the move check.
    EXPECT_NEAR(Painter().CursorObject()->GetTransform().GetEulerAngles().z, 10, 1.5f);

    ASSERT_TRUE(Painter().CursorObject()->ActiveSelf());
    // Kept from before the save, because the checks on the stored file and on the reopened livery
    // both need the spot that was stamped.
    const glm::vec2 uv = Painter()._pixelUV;
    Click(*Screen().saveBtn);
    {
        auto stored = LiveryFile::Read(file, "missing: ");
        ASSERT_EQ(stored->Width(), 2048);
        // Turns the 0 to 1 coordinate into a texel: 0.25 becomes 512.
        const int cx = static_cast<int>(uv.x * 2048), cy = static_cast<int>(uv.y * 2048);
        EXPECT_GT(Tinted(*stored, cx, cy, 60), 500) << "the sticker at the aimed texels " << cx << ", " << cy;
        // The spot half a picture away on both axes, wrapped round the edge: 1500 becomes 2524 %
        // 2048 = 476. It is the point furthest from the stamp.
        const int fx = (cx + 1024) % 2048, fy = (cy + 1024) % 2048;
        EXPECT_EQ(Tinted(*stored, fx, fy, 20), 0) << "and nowhere else";
    }

    Click(*Screen().backBtn);
    EXPECT_FALSE(Screen().GetGameObject().ActiveSelf());
    EXPECT_EQ(tape.entries.back(), "closed");
    EXPECT_FALSE(Painter().CursorObject()->ActiveSelf());

    // Opening again reads the stamp back from the file.
    CarCustomizeContext::OnOpenSticker.Raise("DECAL_STRIPES");
    StepFrames(2);
    ASSERT_TRUE(Painter().Livery());
    EXPECT_GT(Tinted(*Painter().Livery(), static_cast<int>(uv.x * 2048), static_cast<int>(uv.y * 2048), 60), 500);

    Click(*Screen().resetBtn);
    auto white = LiveryFile::Read(file, "missing: ");
    // Centre 1024 with radius 1023 covers texels 1 to 2047, so all but the first row and column
    // are checked without leaving the picture.
    EXPECT_EQ(Tinted(*white, 1024, 1024, 1023), 0) << "reset stores plain white";

    // Read before the click, so the check holds for any starting balance.
    const float coins = progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount;
    Click(*Screen().CoinUI.BtnAdd.button);
    EXPECT_EQ(progress->CurrentProfile().GetCurrency("COIN_TYPE")->Ammount, coins + 500);
}

// Two refusals: an unknown decal id leaves the painter without a picture, and an unusable car id
// makes OpenVehicleDecal return false with the screen closed and no file added.
TEST_F(StickerScenario, UnknownDecalsAndCarsLeaveThePainterAlone) {
    CarCustomizeContext::OnOpenSticker.Raise("NOT_A_DECAL");
    StepFrames(2);
    EXPECT_FALSE(Painter().HasDecal()) << "no picture for an unknown decal";
    // Closed here so that the later check for an inactive screen says something about the refused
    // car and not about this first attempt.
    Screen().Close();
    ProgressManager* progress = ProgressManager::Instance();
    ASSERT_TRUE(progress);
    PlayerCustomize* carEntry = progress->CurrentProfile().GetPlayerCustomize("Car");
    ASSERT_TRUE(carEntry);
    // Joined into a path the way the livery file name is built above, this id would step out of
    // the livery folder.
    carEntry->Id = "../escape";
    // Counts every entry below the data folder, subfolders included; a default-built iterator
    // marks the end.
    const size_t before = std::distance(fs::recursive_directory_iterator(dataDir), fs::recursive_directory_iterator());
    EXPECT_FALSE(context->OpenVehicleDecal("DECAL_STRIPES"));
    EXPECT_FALSE(Screen().GetGameObject().ActiveSelf()) << "no sticker screen for a car without a livery name";
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dataDir), fs::recursive_directory_iterator()), before);
}

// One icon per decal family serves both screens: the car-part cell shows it as a sprite and the
// sticker screen stamps its picture.
TEST_F(StickerScenario, DecalIconsShowOnTheCarPartCellsAndOnTheSticker) {
    for (const char* id : {"DECAL_STRIPES", "DECAL_FLAMES"}) {
        CarCustomizeItemManager* parts = CarCustomizeItemManager::Instance();
        ASSERT_TRUE(parts);
        ItemData* decal = parts->GetItem(id);
        ASSERT_TRUE(decal) << id;
        // Made before the cell and anew for each decal, so a line logged while its icon is fetched
        // is caught and charged to the right id.
        gridtown::testing::LogCapture log;
        // Pairs an empty owner with the raw pointer, which gives a shared_ptr that owns nothing:
        // destroying the cell does not delete the item.
        ItemUIElementData cell(std::shared_ptr<ItemData>(std::shared_ptr<ItemData>(), decal));
        auto icon = cell.Icon();
        ASSERT_TRUE(icon) << id;
        // A non-null icon is not enough, since it could still carry the placeholder texture.
        EXPECT_NE(icon->GetTexture(), engine::Texture2D::Placeholder()) << id;
        EXPECT_TRUE(log.lines.empty()) << id << ": " << (log.lines.empty() ? "" : log.lines[0]);
        CarCustomizeContext::OnOpenSticker.Raise(id);
        StepFrames(2);
        EXPECT_TRUE(Painter().HasDecal()) << id;
        // The next decal has to start from a closed screen.
        Screen().Close();
        StepFrames(1);
    }
}

}  // namespace
