/*
 * Runs the scene side of the livery tool: which car, tyres and background are shown, how the
 * camera projects, and where the picker panels sit. At start the bindings component looks up the
 * other components by type and hooks the buttons to their methods, so a press goes straight to the
 * component that does the work. Switching cars is the step that touches the editor, since it hands
 * the creator the next car's body material and resets the UV set choice. Tyre loading, projection
 * blending and panel slides are routines spread over several frames, so they work on copied values
 * or look at their objects again after a wait.
 */
#include "game/customisation/livery_tool/LiveryToolControls.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/customisation/livery/CarTexturePainter.h"
#include "game/customisation/livery_tool/ColorPickers.h"
#include "game/customisation/livery_tool/LiveryCreator.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"

GT_DEFINE_TYPE(SwitchVehicle::Item, "SwitchVehicle.Item") {
    t.Field("Id", &SwitchVehicle::Item::Id)
        .Field("Vehicles", &SwitchVehicle::Item::Vehicles)
        .Field("Tires", &SwitchVehicle::Item::Tires);
}
// Only the car list and the index are registered as fields. The creator and picker pointers are
// looked up in Start, and carMaterial fills up as cars are switched.
GT_DEFINE_TYPE(SwitchVehicle, "SwitchVehicle") {
    t.Field("vehicles", &SwitchVehicle::vehicles).Field("iterator", &SwitchVehicle::iterator);
}
GT_DEFINE_TYPE(SwitchBackground, "SwitchBackground") {
    t.Field("background", &SwitchBackground::background).Field("iterator", &SwitchBackground::iterator);
}
GT_DEFINE_TYPE(MatrixBlender, "MatrixBlender") {}
GT_DEFINE_TYPE(Perspective, "Perspective") {
    t.Field("fov", &Perspective::fov)
        .Field("near", &Perspective::near)
        .Field("far", &Perspective::far)
        .Field("orthographicSize", &Perspective::orthographicSize);
}
GT_DEFINE_TYPE(CanvasAnimations, "CanvasAnimations") {
    t.Field("bp", &CanvasAnimations::bp)
        .Field("dp", &CanvasAnimations::dp)
        .Field("dpp", &CanvasAnimations::dpp)
        .Field("animationSpeed", &CanvasAnimations::animationSpeed)
        .Field("motion", &CanvasAnimations::motion);
}
GT_DEFINE_TYPE(LiveryToolBindings, "LiveryToolBindings") {
    t.Field("switchVehicle", &LiveryToolBindings::switchVehicle)
        .Field("replaceTire", &LiveryToolBindings::replaceTire)
        .Field("switchBackground", &LiveryToolBindings::switchBackground)
        .Field("orthoToggle", &LiveryToolBindings::orthoToggle)
        .Field("saveLivery", &LiveryToolBindings::saveLivery)
        .Field("bodyPanel", &LiveryToolBindings::bodyPanel)
        .Field("decalPanel", &LiveryToolBindings::decalPanel)
        .Field("decalPickerPanel", &LiveryToolBindings::decalPickerPanel)
        .Field("overwrite", &LiveryToolBindings::overwrite)
        .Field("hflip", &LiveryToolBindings::hflip)
        .Field("vflip", &LiveryToolBindings::vflip)
        .Field("uvSet", &LiveryToolBindings::uvSet)
        .Field("hqMetal", &LiveryToolBindings::hqMetal)
        .Field("hqMetalTexture", &LiveryToolBindings::hqMetalTexture);
}

namespace {
// Gives null when there is no current world or no such object, so callers must test the result.
template <typename T>
T* Find() {
    engine::World* world = engine::World::Current();
    return world ? world->FindObjectOfType<T>(true) : nullptr;
}

// The car's body takes the stamps: it needs a collider reporting texture coordinates.
void EnsureBodyCollider(engine::GameObject* car) {
    if (!car) return;
    // The body is found by the child name "Body". A car without that child, or whose child has no
    // renderer, is skipped silently.
    engine::Transform* body = car->GetTransform().Find("Body");
    auto* renderer = body ? body->GetGameObject().GetComponent<engine::Renderer>() : nullptr;
    if (renderer) CarTexturePainter::EnsureUvCollider(*renderer);
}
}  // namespace

// An entry whose object reference is empty is ignored, so loops over the list need no check of
// their own.
void SwitchVehicle::Item::SetActive(bool active) const {
    if (engine::GameObject* go = Vehicles.Get()) go->SetActive(active);
}

void SwitchVehicle::Start() {
    liveryCreator = Find<LiveryCreator>();
    bodyPaintPicker = Find<BodyPaintPicker>();
    for (const Item& item : vehicles) EnsureBodyCollider(item.Vehicles.Get());
}

// Returns a new canvas-sized image of white with zero alpha. It is attached to nothing until the
// caller uses it.
std::shared_ptr<engine::Texture2D> SwitchVehicle::ResetColor() {
    auto img = std::make_shared<engine::Texture2D>(LiveryCreator::kCanvasSize, LiveryCreator::kCanvasSize);
    img->Fill(engine::Color(1, 1, 1, 0));
    img->Apply();
    return img;
}

void SwitchVehicle::SwitchV() {
    GT_CFAIL_IF(vehicles.empty(), "no cars to switch between");
    GT_CFAIL_IF(!liveryCreator, "no livery creator in the scene");
    // The index is a registered field and may not fit the list, so it is brought into range before
    // it is used as a subscript. With 3 cars, an index of 7 becomes 2, and the step below then
    // wraps it to 0.
    iterator = std::clamp(iterator, 0, static_cast<int>(vehicles.size()) - 1);
    const std::string& shownId = vehicles[iterator].Id;
    // Remembers the material of the car being left, so that coming back to it reuses this same
    // object instead of loading by address. The key here is the entry's Id while the lookup below
    // uses the shop item's ItemId, so the two must be equal for this entry to be found.
    if (!carMaterial.count(shownId) && liveryCreator->canvasMaterial) carMaterial[shownId] = liveryCreator->canvasMaterial;
    iterator = (iterator + 1) % static_cast<int>(vehicles.size());
    for (const Item& item : vehicles) item.SetActive(false);
    vehicles[iterator].SetActive(true);
    EnsureBodyCollider(vehicles[iterator].Vehicles.Get());
    ShopItemManager* shop = ShopItemManager::Instance();
    ItemData* item = shop ? shop->GetItem(vehicles[iterator].Id) : nullptr;
    GT_CFAIL_IF(!item, "no shop item '" << vehicles[iterator].Id << "'; the body material stays");
    std::shared_ptr<engine::Material> material;
    if (auto found = carMaterial.find(item->ItemId); found != carMaterial.end()) {
        material = found->second;
    } else {
        // A vehicle's body material is its CarMaterial; its AssetRef is the car template.
        auto* car = dynamic_cast<VehicleItemData*>(item);
        const std::string address = car && !car->CarMaterial.empty() ? car->CarMaterial : item->AssetRef;
        material = engine::LoadAsset<engine::Material>(address);
        // Checked before the map is written, so a failed load is not remembered and the next visit
        // to this car tries again.
        GT_CFAIL_IF(!material, "the body material '" << address << "' of '" << item->ItemId << "' did not load");
        carMaterial[item->ItemId] = material;
    }
    // The livery just read stays the base: clearing it would make the next save drop the car's
    // stickers from its file.
    liveryCreator->SwitchMaterial(material);
    // The picker's UV state and the shader's UV set are reset together so that they agree. This
    // comes after SwitchMaterial because it must act on the canvasMaterial in place once that call
    // is done.
    if (bodyPaintPicker) bodyPaintPicker->UVChanged = 0;
    if (liveryCreator->canvasMaterial) liveryCreator->canvasMaterial->SetFloat("_FirstTexUVSet", 0);
}

void SwitchVehicle::ReplaceTire() { StartRoutine(ReplaceTireRoutine()); }

engine::Routine SwitchVehicle::ReplaceTireRoutine() {
    ShopItemManager* shop = ShopItemManager::Instance();
    ItemData* tire = shop ? shop->GetItem("Tire 01") : nullptr;
    if (!tire) {
        GT_CLOG_ERROR("no shop item 'Tire 01'; the tyres stay");
        co_return;
    }
    // Copied so that the addresses built after each wait do not depend on the shop item still
    // being there.
    const std::string tireId = tire->ItemId;
    Item* car = nullptr;
    for (Item& item : vehicles)
        if (item.Vehicles && item.Vehicles->ActiveInHierarchy()) {
            car = &item;
            break;
        }
    if (!car) co_return;
    // The loop below reads entries 0 to 3 directly, so any other count is refused before anything
    // is changed.
    if (car->Tires.size() != 4) {
        GT_CLOG_ERROR("car '" << car->Id << "' lists " << car->Tires.size() << " tyres, not 4; the tyres stay");
        co_return;
    }
    std::vector<engine::Ref<engine::GameObject>> kept;
    for (int j = 0; j < 4; ++j) {
        // Each wheel has its own template, addressed as the item id, a space and the index 0 to 3.
        auto request = engine::Resources::LoadAsync(tireId + " " + std::to_string(j));
        auto done = [request] { return request->isDone(); };
        co_await engine::WaitUntil(done);
        // Read after the wait, because the old tyre may have gone while its template was loading.
        engine::GameObject* old = car->Tires[j].Get();
        if (request->asset().Empty() || !old) {
            GT_CLOG_ERROR("tyre " << j << " of '" << car->Id << "' has no template or object; it stays");
            kept.push_back(car->Tires[j]);
            continue;
        }
        engine::GameObject* copy = engine::Instantiate(request->asset(), old->GetTransform().GetParent());
        if (!copy) {
            kept.push_back(car->Tires[j]);
            continue;
        }
        // Only the position is carried over from the old tyre, so it has to be read before that
        // tyre is destroyed.
        copy->GetTransform().SetPosition(old->GetTransform().GetPosition());
        // Appended rather than written in place, so indices 0 to 3 keep meaning the original tyres
        // until the loop ends.
        car->Tires.push_back(copy);
        engine::World::Destroy(old);
    }
    // The first four entries are the replaced tyres; a tyre that could not be replaced stays.
    std::vector<engine::Ref<engine::GameObject>> fresh(car->Tires.begin() + 4, car->Tires.end());
    // Each pass adds one entry either to kept or to the end of the list, so the total is four
    // again. If one tyre fails, 1 kept and 3 fresh make 4, and the count check passes on the next
    // press.
    car->Tires = kept;
    car->Tires.insert(car->Tires.end(), fresh.begin(), fresh.end());
}

void SwitchBackground::Start() {
    for (size_t i = 0; i < background.size(); ++i)
        if (background[i]) background[i]->SetActive(i == 0);
}

void SwitchBackground::SwitchBg() {
    GT_CFAIL_IF(background.empty(), "no backgrounds to switch between");
    // Wraps after the last entry: with 3 backgrounds, index 2 goes to 0. An empty entry still
    // takes its turn and shows no background.
    iterator = (iterator + 1) % static_cast<int>(background.size());
    for (auto& bg : background)
        if (bg) bg->SetActive(false);
    if (background[iterator]) background[iterator]->SetActive(true);
}

void MatrixBlender::Start() { m_camera = GetGameObject().GetComponent<engine::Camera>(); }

// Reverse starts fast and settles slowly, while forward does the opposite. With ease 8 at t = 0.5,
// forward gives about 0.004 and reverse about 0.996.
float MatrixBlender::Ease(float t, float ease, bool reverse) {
    const float k = reverse ? 1 - std::pow(1 - t, ease) : std::pow(t, ease);
    return std::clamp(k, 0.0f, 1.0f);
}

engine::RoutineHandle MatrixBlender::BlendToMatrix(const glm::mat4& target, float duration, float ease, bool reverse) {
    // A running blend is stopped first, or two routines would write the matrix in the same frame.
    // The source is then read from the camera, so an interrupted blend carries on from where it
    // stood.
    StopAllRoutines();
    if (!m_camera) m_camera = GetGameObject().GetComponent<engine::Camera>();
    const glm::mat4 src = m_camera ? m_camera->ProjectionMatrix() : glm::mat4(1);
    return StartRoutine(LerpFromTo(src, target, duration, ease, reverse));
}

// The matrices are taken by value because the routine outlives the call that started it.
engine::Routine MatrixBlender::LerpFromTo(glm::mat4 src, glm::mat4 dest, float duration, float ease, bool reverse) {
    const float start = engine::Time::TimeSinceStart();
    while (m_camera) {
        const float e = engine::Time::TimeSinceStart() - start;
        // The end writes the target itself, leaving no rounding from the blend. Testing this
        // before the division also means a zero duration jumps straight to the target without
        // dividing by zero.
        if (e >= duration) {
            m_camera->SetProjectionMatrix(dest);
            co_return;
        }
        const float k = Ease(e / duration, ease, reverse);
        glm::mat4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) m[c][r] = src[c][r] + (dest[c][r] - src[c][r]) * k;
        m_camera->SetProjectionMatrix(m);
        co_await engine::WaitForFrame();
    }
}

void Perspective::Start() {
    m_camera = GetGameObject().GetComponent<engine::Camera>();
    blender = GetGameObject().GetComponent<MatrixBlender>();
    // The height is held to at least 1 to avoid dividing by zero. Both matrices are built from
    // this one reading, so a 1920 by 1080 screen with size 50 gives an orthographic half width of
    // about 88.9.
    aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(std::max(engine::Screen::Height(), 1));
    ortho = engine::Camera::Orthographic(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                                         orthographicSize, near, far);
    perspective = engine::Camera::Perspective(fov, aspect, near, far);
    orthoOn = false;
}

void Perspective::OrthoCubeToggle() {
    orthoOn = !orthoOn;
    GT_CFAIL_IF(!blender, "no matrix blender on the camera; the projection stays");
    // The two curves mirror each other, so a full blend back retraces the way out. Halfway through
    // the 0.5 seconds, the orthographic share is about 0.996 in both directions.
    if (orthoOn)
        blender->BlendToMatrix(ortho, 0.5f, 8, true);
    else
        blender->BlendToMatrix(perspective, 0.5f, 8, false);
}

void Perspective::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::O)) OrthoCubeToggle();
}

// Odd presses move one way and even presses move back by the same amount. Panel 0 goes +250 then
// -250, and panel 1 goes -150 then +150. A panel number outside 0 to 2 is clamped to the nearest
// one.
float CanvasAnimations::Distance(int panel, int presses) {
    static constexpr float kDistance[3] = {250, -150, 200};
    const float d = kDistance[std::clamp(panel, 0, 2)];
    return presses % 2 == 1 ? d : -d;
}

// The counter is raised before use, so the first press counts as 1. Each panel has its own counter
// and so keeps its own direction.
void CanvasAnimations::BodyPaintShowUp() { StartRoutine(Slide(bp.Get(), Distance(0, ++toggle))); }
void CanvasAnimations::DecalPaintShowUp() { StartRoutine(Slide(dp.Get(), Distance(1, ++toggle2))); }
void CanvasAnimations::DecalPaintPickerShowUp() { StartRoutine(Slide(dpp.Get(), Distance(2, ++toggle3))); }

engine::Routine CanvasAnimations::Slide(engine::GameObject* panel, float distance) {
    if (!panel) {
        GT_CLOG_ERROR("no panel to slide");
        co_return;
    }
    // Held as a reference because the panel can be destroyed between frames; the loop tests it
    // before each move.
    engine::Ref<engine::GameObject> ref(panel);
    // A UI panel's local position is its anchored position; the layout rewrites the transform's.
    auto get = [&ref]() -> glm::vec2 {
        if (auto* rt = ref->GetComponent<engine::RectTransform>()) return rt->GetAnchoredPosition();
        return glm::vec2(ref->GetTransform().GetLocalPosition());
    };
    auto set = [&ref](glm::vec2 p) {
        if (auto* rt = ref->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition(p);
        else
            ref->GetTransform().SetLocalPosition({p.x, p.y, 0});
    };
    // The start height is read once and each step is an offset from it, so steps do not add up. X
    // is read again each frame and left as it is.
    const float y0 = get().y;
    // Progress advances per frame, not per second. At 0.03 the slide takes 34 steps, from 0 to
    // about 0.99.
    for (float c = 0; c < 1; c += animationSpeed) {
        if (!ref) co_return;
        set({get().x, y0 + distance * std::clamp(motion.Evaluate(c), 0.0f, 1.0f)});
        co_await engine::WaitForFrame();
    }
}

void LiveryToolBindings::Start() {
    // Buttons left unassigned are skipped, so a screen may leave some out. The handlers capture
    // plain pointers, so the found components must live as long as the buttons can be pressed.
    auto bind = [](engine::Ref<engine::Button>& button, std::function<void()> fn) {
        if (engine::Button* b = button.Get()) b->onClick.AddListener(std::move(fn));
    };
    if (auto* sv = Find<SwitchVehicle>()) {
        bind(switchVehicle, [sv] { sv->SwitchV(); });
        bind(replaceTire, [sv] { sv->ReplaceTire(); });
    }
    if (auto* bg = Find<SwitchBackground>()) bind(switchBackground, [bg] { bg->SwitchBg(); });
    if (auto* p = Find<Perspective>()) bind(orthoToggle, [p] { p->OrthoCubeToggle(); });
    if (auto* creator = Find<LiveryCreator>()) bind(saveLivery, [creator] { creator->SaveLivery(); });
    if (auto* anim = Find<CanvasAnimations>()) {
        bind(bodyPanel, [anim] { anim->BodyPaintShowUp(); });
        bind(decalPanel, [anim] { anim->DecalPaintShowUp(); });
        bind(decalPickerPanel, [anim] { anim->DecalPaintPickerShowUp(); });
    }
    if (auto* body = Find<BodyPaintPicker>()) {
        bind(overwrite, [body] { body->Overwrite(); });
        bind(hflip, [body] { body->HFlip(); });
        bind(vflip, [body] { body->VFlip(); });
        bind(uvSet, [body] { body->UVSet(); });
        // The texture is loaded once here and kept in the handler, so presses share it. With no
        // address set, the button gets no handler.
        if (!hqMetalTexture.empty())
            bind(hqMetal, [body, tex = engine::Texture2D::Load(hqMetalTexture)] { body->HQMetal(tex); });
        // Sliders are told apart only by their place in this list: the first drives metallic, the
        // second smoothness. Reordering them under the picker would swap their roles.
        auto sliders = body->GetGameObject().GetComponentsInChildren<engine::Slider>(true);
        if (sliders.size() > 0) sliders[0]->onValueChanged.AddListener([body](float v) { body->MetallicChange(v); });
        if (sliders.size() > 1) sliders[1]->onValueChanged.AddListener([body](float v) { body->SmoothnessChange(v); });
    }
}
