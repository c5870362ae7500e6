/*
 * Makes a UI button hand its own picture to the livery editor: Start prepares the picture once,
 * and each click stores it in the LiveryCreator's Decal.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/customisation/livery/StickerPicture.h"
#include "game/customisation/livery_tool/LiveryCreator.h"

GT_DEFINE_TYPE(SelectDecal, "SelectDecal") {}

void SelectDecal::Start() {
    if (engine::World* world = engine::World::Current()) liveryCreator = world->FindObjectOfType<LiveryCreator>(true);
    // The listener goes on before the picture checks, so a click still arrives after a failed load
    // and SendDecal refuses it for want of Img.
    if (auto* button = GetGameObject().GetComponent<engine::Button>()) button->onClick.AddListener([this] { SendDecal(); });
    auto* image = GetGameObject().GetComponent<engine::Image>();
    GT_CFAIL_IF(!image || !image->sprite, "decal button without a picture");
    auto picture = sticker_picture::Picture(*image->sprite);
    GT_CFAIL_IF(!picture, "the decal button's picture did not load");
    Img = std::move(picture);
}

void SelectDecal::SendDecal() {
    GT_CFAIL_IF(!liveryCreator, "no livery creator in the scene");
    GT_CFAIL_IF(!Img, "no decal picture to hand over");
    liveryCreator->Decal = Img;
    GT_CLOG_DEBUG("Set Decal: " << Img->name);
}
