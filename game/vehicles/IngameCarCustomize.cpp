/*
 * Rebuilds a car's look from a saved record: the parts are walked in list order, gathering a main
 * colour and a base texture that the shared generator bakes for this car's slot, and the wheel
 * part's template is then placed on the live mounts. With autoLoad on, Start launches a routine
 * that waits for the progress manager and the item helpers before doing this.
 * LoadVehicleCustomized skips the bake and hands a texture and colours straight to the renderers.
 * Both ways end in MountWheels, and OnDestroy gives the slot back.
 */
#include "game/vehicles/IngameCarCustomize.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/profile/PlayerProfile.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/vehicles/CustomizeVehicleTextureGenerator.h"
#include "game/vehicles/ItemHelpers.h"
#include "game/vehicles/VehicleCustomizePart.h"

GT_DEFINE_TYPE(IngameCarCustomize, "IngameCarCustomize") {
    t.Field("targetMaterial", &IngameCarCustomize::targetMaterial)
        .Field("wheelGraphics", &IngameCarCustomize::wheelGraphics)
        .Field("renderers", &IngameCarCustomize::renderers)
        .Field("autoLoad", &IngameCarCustomize::autoLoad);
}

namespace {
// The value of one hex digit in either case, or -1 for any other character. The cast to unsigned
// char matters because tolower is undefined for negative char values.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

// Text starting with '#' must be hex digits in one of the four accepted lengths; anything else is
// looked up as a colour name, ignoring case. On false, out is left as it was.
bool IngameCarCustomize::TryParseHtmlString(std::string_view text, engine::Color& out) {
    if (!text.empty() && text[0] == '#') {
        std::string_view d = text.substr(1);
        int v[8];
        // Stops at eight digits to stay inside v; longer text is then turned down by the switch on
        // its length.
        for (size_t i = 0; i < d.size() && i < 8; ++i)
            if ((v[i] = Hex(d[i])) < 0) return false;
        // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, so about 0.502.
        auto byte = [&](int i) { return (v[2 * i] * 16 + v[2 * i + 1]) / 255.0f; };
        // Times 17 equals writing the digit twice: "8" gives 136, the same as "88", and "f" gives
        // 255, so exactly 1.
        auto nibble = [&](int i) { return v[i] * 17 / 255.0f; };
        switch (d.size()) {
            case 3:
                out = {nibble(0), nibble(1), nibble(2), 1};
                return true;
            case 4:
                out = {nibble(0), nibble(1), nibble(2), nibble(3)};
                return true;
            case 6:
                out = {byte(0), byte(1), byte(2), 1};
                return true;
            case 8:
                out = {byte(0), byte(1), byte(2), byte(3)};
                return true;
            default:
                return false;
        }
    }
    struct Named {
        const char* name;
        engine::Color color;
    };
    static const Named names[] = {
        {"red", {1, 0, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}},
        {"darkblue", {0, 0, 0.627f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}},
        {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"gray", {0.502f, 0.502f, 0.502f, 1}},
        {"black", {0, 0, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"maroon", {0.502f, 0, 0, 1}},
        {"green", {0, 0.502f, 0, 1}},
        {"olive", {0.502f, 0.502f, 0, 1}},
        {"navy", {0, 0, 0.502f, 1}},
        {"teal", {0, 0.502f, 0.502f, 1}},
        {"aqua", {0, 1, 1, 1}},
    };
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const Named& n : names)
        if (lower == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

void IngameCarCustomize::Start() {
    if (autoLoad) StartRoutine(LoadOnStart());
}

// Polls for the two singletons one after the other, since either may appear later than this
// component.
engine::Routine IngameCarCustomize::LoadOnStart() {
    co_await engine::WaitUntil([] { return ProgressManager::Instance() != nullptr; });
    co_await engine::WaitUntil([] { return ItemHelpers::Instance() != nullptr; });
    ProgressManager* progress = ProgressManager::Instance();
    ItemHelpers* helpers = ItemHelpers::Instance();
    // Both are fetched and checked again because the first may have gone while the second was
    // awaited.
    if (!progress || !helpers) co_return;
    std::optional<std::string> vehicleId = progress->GetCurrentVehicleId();
    // The cast turns a missing id, an unknown item and an item that is not a vehicle all into
    // null, so one check below covers them.
    const auto* vehicle =
        dynamic_cast<const VehicleItemData*>(vehicleId ? helpers->GetData(*vehicleId) : nullptr);
    CarCustomize* car = progress->GetCurrentCar();
    if (!vehicle || !car) {
        GT_LOG_ERROR("IngameCarCustomize on '"
                     << GetGameObject().GetName()
                     << "': no catalogue vehicle or profile record for the selected car '"
                     << vehicleId.value_or("") << "'; the template look stays");
        co_return;
    }
    // The load is finished within this call; if it fails the texture is null and the look is still
    // built from the record.
    std::shared_ptr<engine::Texture2D> texture = helpers->Loads().LoadTexture(vehicle->DefaultTexture);
    LoadFromProfile(*car, texture);
}

bool IngameCarCustomize::LoadFromProfile(const CarCustomize& carCustomize,
                                         const std::shared_ptr<engine::Texture2D>& defaultTexture) {
    ItemHelpers* helpers = ItemHelpers::Instance();
    CustomizeVehicleTextureGenerator* generator = helpers ? helpers->Generator() : nullptr;
    if (!generator) {
        GT_LOG_ERROR("IngameCarCustomize: no item helpers with a paint generator in the scene");
        return false;
    }
    // Holding a share of the generator lets OnDestroy free the slot even when the helpers are
    // destroyed before this car.
    generator_ = helpers->textureGenerator;
    // White stands until a colour part is met: a red colour part followed by a decal bakes the
    // decal with red, while the reverse order bakes it with white.
    engine::Color mainColor = engine::Color::White();
    std::shared_ptr<engine::Texture2D> baseTexture = defaultTexture;
    std::shared_ptr<engine::Texture2D> result;
    const VehiclePart* wheel = nullptr;
    // In list order: a colour listed after a decal changes the main colour too late to be baked.
    for (const VehiclePart& part : carCustomize.CurrentParts) {
        if (part.type == "Wheel") {
            // Only the first wheel part counts. The pointer refers into the record's own list,
            // which stays unchanged during the walk.
            if (!wheel) wheel = &part;
            continue;
        }
        // A part without an id bakes the texture and main colour gathered so far, with no decal
        // colours.
        if (part.id.empty()) {
            result = generator->CreateTexture(id, baseTexture, mainColor);
            continue;
        }
        ItemData* item = helpers->GetData(part.id);
        if (!item) continue;  // logged by the lookup
        engine::Color parsed;
        // A colour part carries its colour in the item's name. If that name does not parse, the
        // item goes on to the decal check below.
        if (part.type == "Color" && TryParseHtmlString(item->ItemName, parsed)) {
            mainColor = parsed;
            continue;
        }
        auto* decal = dynamic_cast<ColorDecalData*>(item);
        if (!decal) {
            GT_LOG_ERROR("IngameCarCustomize: part '" << part.id << "' of type '" << part.type
                                                      << "' is not a colour decal; the look is not applied");
            return false;
        }
        // A decal whose texture fails to load is still baked, over the base texture reached so
        // far.
        if (std::shared_ptr<engine::Texture2D> tex = helpers->Loads().LoadTexture(decal->AssetRef))
            baseTexture = tex;
        else
            GT_LOG_ERROR("IngameCarCustomize: decal texture '" << decal->AssetRef << "' does not load");
        result = generator->CreateTexture(id, baseTexture, mainColor, decal->ColorFirst, decal->ColorSecond);
        if (result) gent = result;
    }
    if (!wheel) return true;  // nothing is applied without wheels, not even the paint
    engine::TemplateRef wheelTemplate;
    if (!helpers->GetIngameObject(wheel->id, wheelTemplate)) return true;
    LoadVehicle(result, wheelTemplate);
    return true;
}

// Sets the paint on the material itself, so everything drawn with that material shows it. A null
// texture keeps the paint already there, and the wheels are mounted either way.
void IngameCarCustomize::LoadVehicle(const std::shared_ptr<engine::Texture2D>& targetText,
                                     const engine::TemplateRef& wheelObject) {
    if (targetText && targetMaterial)
        targetMaterial->SetTexture(VehicleCustomizePart::S_MAIN_TEXTURE(), targetText);
    MountWheels(wheelObject);
}

// Works through each renderer's property block instead of the material, so targetMaterial is left
// untouched.
void IngameCarCustomize::LoadVehicleCustomized(const std::shared_ptr<engine::Texture2D>& texture,
                                               const engine::TemplateRef& wheelObject,
                                               const engine::Color& mainColor,
                                               std::optional<engine::Color> secondaryColor,
                                               std::optional<engine::Color> teriartyColor) {
    // Written for a colour that is not given, so one set by an earlier call does not linger.
    const engine::Color none(0, 0, 0, 0);
    engine::MaterialPropertyBlock block;
    for (auto& r : renderers) {
        if (!r) continue;
        // The block is reused across renderers: it is cleared so nothing carries over from the
        // previous one, then filled from the renderer so that its other overrides survive the
        // write back.
        block.Clear();
        r->GetPropertyBlock(block);
        block.SetColor(VehicleCustomizePart::S_PRIMARY_COLOR(), mainColor);
        block.SetColor(VehicleCustomizePart::S_SECONDARY_COLOR(), secondaryColor.value_or(none));
        block.SetColor(VehicleCustomizePart::S_TERIARTY_COLOR(), teriartyColor.value_or(none));
        block.SetTexture(VehicleCustomizePart::S_MAIN_TEXTURE(), texture);
        r->SetPropertyBlock(block);
    }
    MountWheels(wheelObject);
}

// An empty template returns before anything is destroyed, so the wheels already mounted stay.
void IngameCarCustomize::MountWheels(const engine::TemplateRef& wheelObject) {
    if (wheelObject.Empty()) return;
    // A look applied again swaps the wheels rather than stacking a second set.
    for (auto& old : mountedWheels_)
        if (engine::GameObject* wheel = old.Get()) engine::World::Destroy(wheel);
    mountedWheels_.clear();
    for (auto& mount : wheelGraphics) {
        engine::Transform* m = mount.Get();
        if (!m) continue;
        engine::GameObject* wheel = engine::Instantiate(wheelObject, m);
        if (!wheel) continue;  // logged by Instantiate
        // Puts the wheel exactly on its mount with no turn of its own; the quaternion is given w
        // first, so this is the identity.
        wheel->GetTransform().SetLocalPosition(glm::vec3(0));
        wheel->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        mountedWheels_.emplace_back(wheel);
    }
}

// An id of 0 means no bake ever took a slot, so there is nothing to free.
void IngameCarCustomize::OnDestroy() {
    // Only this car's slot: other cars keep their paint.
    if (generator_ && id != 0) generator_->RemoveTexture(id);
}
