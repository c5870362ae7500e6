/*
 * Writes the state of the game as one JSON line per frame. OnFrameEnd calls Sample, which collects
 * the built-in members from the singletons and the local character and then runs the sources other
 * code has registered. During a sample, component searches share one list through a file-wide
 * pointer to the active scope, so the sources must be called inside it.
 */
#include "game/player/FrameTrace.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/characters/InputManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/IVehicleController.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/world/rewards/AmbientSoundItem.h"
#include "game/world/rewards/ItemSpawn.h"

// A local static is built on first use, so sources can register during static initialisation,
// whatever order the source files are initialised in.
std::vector<FrameTrace::Source>& FrameTrace::Sources() {
    static std::vector<Source> sources;
    return sources;
}

// Removing first keeps keys unique; a replaced source moves to the end of the list. An empty
// function just removes the key.
void FrameTrace::AddValue(const std::string& key, ValueSource source) {
    RemoveValue(key);
    if (source) Sources().push_back({key, std::move(source)});
}

void FrameTrace::RemoveValue(const std::string& key) {
    std::erase_if(Sources(), [&](const Source& s) { return s.key == key; });
}

bool FrameTrace::Open(const std::string& path) {
    out_.open(path, std::ios::out | std::ios::trunc);
    GT_FAIL_IF_V(!out_, false, "trace: cannot write '" << path << "'");
    path_ = path;
    return true;
}

namespace {

// Lives on the stack of Sample; gathered tells whether the shared list has been filled for this
// sample.
struct SampleScope {
    const engine::World* world = nullptr;
    bool gathered = false;
};
SampleScope* g_sample = nullptr;

}  // namespace

// The list is static so that its capacity is reused from frame to frame. Its raw pointers are
// meant for the running sample, and a world other than the sampled one gets null, which sends the
// caller to the ordinary search.
const std::vector<FrameTrace::Gathered>* FrameTrace::Gathering(const engine::World& world) {
    static std::vector<Gathered> list;
    if (!g_sample || g_sample->world != &world) return nullptr;
    if (!g_sample->gathered) {
        list.clear();
        // The active flag is stored with the component, so later searches filter on it without
        // walking up the hierarchy again.
        world.ForEachComponent([](engine::Component& c) { list.push_back({&c, c.GetGameObject().ActiveInHierarchy()}); });
        g_sample->gathered = true;
    }
    return &list;
}

engine::Value FrameTrace::Sample(engine::World& world) {
    // The sources only read, so one gathering of the components serves the whole sample.
    SampleScope scope{&world};
    SampleScope* outer = std::exchange(g_sample, &scope);
    // The destructor puts the previous scope back on leaving, also when a source throws; otherwise
    // g_sample would point to a dead stack object.
    struct Restore {
        SampleScope* outer;
        ~Restore() { g_sample = outer; }
    } restore{outer};
    engine::Value v = engine::Value::MakeObject();
    v.Set("frame", engine::Value(world.FrameIndex()));
    v.Set("time", engine::Value(engine::Time::TimeAsDouble()));
    engine::Value scenes = engine::Value::MakeArray();
    for (engine::Scene* s : world.Scenes().LoadedScenes()) scenes.Push(engine::Value(s->Name()));
    v.Set("scenes", std::move(scenes));

    EntityManager* registry = EntityManager::Instance();
    Character* character = registry ? registry->LocalCharacter() : nullptr;
    // A default Value is null. Whatever cannot be found below stays null, so the built-in keys are
    // the same in every line.
    engine::Value position, grounded, health, weapon, magazine, reserve;
    if (character) {
        const glm::vec3 p = character->GetTransform().GetPosition();
        position = engine::Value::MakeArray();
        position.Push(engine::Value(p.x));
        position.Push(engine::Value(p.y));
        position.Push(engine::Value(p.z));
        if (CharacterController* move = character->MoveController())
            grounded = engine::Value(move->IsGrounded());
        if (EntityHealth* hp = character->CharacterHealth()) health = engine::Value(hp->currentHP());
        CharacterInventory* inventory = character->InventoryController();
        // Without an inventory the index is -1, which the range test turns down; with 4 slots, 0
        // to 3 pass.
        const int active = inventory ? inventory->ActiveIndex() : -1;
        if (inventory && active >= 0 && active < static_cast<int>(inventory->InventorySlots.size()))
            weapon = engine::Value(inventory->InventorySlots[static_cast<size_t>(active)].Id);
        if (CharacterCombat* combat = character->CombatController()) {
            magazine = engine::Value(combat->WeaponState().CurrentAttack);
            reserve = engine::Value(combat->WeaponState().TotalAttack);
        }
    }
    v.Set("character", character ? engine::Value(character->id) : engine::Value());
    v.Set("position", std::move(position));
    v.Set("grounded", std::move(grounded));
    v.Set("health", std::move(health));
    InputManager* input = InputManager::Instance();
    IInput* current = input ? input->CurrentInput() : nullptr;
    v.Set("input", current ? engine::Value(EntityInputName(current->EntityType())) : engine::Value());
    // The seated vehicle: its entity id and signed forward speed, while the character sits in
    // or walks to or from a seat.
    engine::Value vehicle, speed;
    CharacterControlEntity* entry = character ? character->GetComponent<CharacterControlEntity>() : nullptr;
    if (entry) {
        // The seat gives the vehicle's id even when it has no controller; just the speed stays
        // null then.
        if (IControlSeat* seat = entry->currentCar()) {
            vehicle = engine::Value(seat->SeatEntity()->id);
            if (const IVehicleController* controller = seat->Controller())
                speed = engine::Value(controller->CurrentSpeed());
        }
    }
    v.Set("vehicle", std::move(vehicle));
    v.Set("speed", std::move(speed));
    v.Set("weapon", std::move(weapon));
    v.Set("magazine", std::move(magazine));
    v.Set("reserve", std::move(reserve));
    engine::Value coins;
    if (ProgressManager* progress = ProgressManager::Instance())
        if (PlayerCurrency* c = progress->CurrentProfile().GetCurrency(ItemSpawn::kCoinCurrency))
            coins = engine::Value(c->Ammount);
    v.Set("coins", std::move(coins));
    int playing = 0;
    for (const AmbientSoundItem* item : FindAll<AmbientSoundItem>(world)) playing += item->IsPlaying() ? 1 : 0;
    v.Set("ambientPlaying", engine::Value(playing));
    // Runs while the scope is still set, so FindAll and FindFirst in the sources reuse the list
    // gathered for the ambient sounds above.
    for (const Source& s : Sources()) v.Set(s.key, s.fn());
    return v;
}

void FrameTrace::OnFrameEnd() {
    // A failed write leaves the stream in its failed state, so later frames skip the work of
    // sampling.
    if (!out_) return;
    engine::World* world = engine::World::Current();
    if (!world) return;
    out_ << Sample(*world).ToJson() << '\n';
    // Flushed each frame, so a crashed run still leaves its tape.
    out_.flush();
}

// The world takes ownership and the returned pointer is just for access. If the file cannot be
// opened, the trace is destroyed here and the world is unchanged.
FrameTrace* InstallFrameTrace(engine::World& world, const std::string& path) {
    auto trace = std::make_unique<FrameTrace>();
    if (!trace->Open(path)) return nullptr;
    return world.AddSystem(std::move(trace));
}
