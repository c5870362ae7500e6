/*
 * Sets up a door from its teleport entry and, when a character uses it, builds the whole passage
 * as queued commands. OnInteract only prepares the sequence; the move and the unlocking happen
 * when the queue reaches them. Camera flag and building state change directly in that call, so
 * their old values are kept for the case that an interior fails to load. Init must have supplied
 * an entry before the door can be used.
 */
#include "game/framework/TeleportInteractive.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "game/framework/CameraManager.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/commands/Commands.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/render_tools/TransformMarker.h"

GT_DEFINE_TYPE(TeleportInteractive, "TeleportInteractive") {
    t.Field("_isInteractable", &TeleportInteractive::_isInteractable)
        .Field("teleGraphic", &TeleportInteractive::teleGraphic)
        .Field("refMaker", &TeleportInteractive::refMaker)
        .Field("uiPlayerCanvas", &TeleportInteractive::uiPlayerCanvas)
        .Field("lockTele", &TeleportInteractive::lockTele);
}

namespace {
// A missing store or progress record counts as unfinished, so a door set up before the record
// exists is locked.
bool GameplayTutorialFinished() {
    AchievementRewardManager* store = AchievementRewardManager::Instance();
    MissionTutorialProgress* progress = store ? store->SubMissionTutorialProgress() : nullptr;
    return progress && progress->FinishGameplayTutorial;
}
}  // namespace

void TeleportInteractive::Init(std::shared_ptr<TeleportData> data, const std::function<void()>&) {
    _isInteractable = true;
    if (!data) {
        GT_CLOG_ERROR("no teleport data; the door stays locked");
        lockTele = true;
        return;
    }
    // The door stands at position; the player is sent to pointTeleport, a separate point.
    GetTransform().SetPosition(data->position);
    teleportData = std::move(data);
    if (!GameplayTutorialFinished()) {
        if (engine::GameObject* g = teleGraphic.Get()) g->SetActive(false);
        lockTele = true;
    }
    if (teleportData->TransformMakerType != -1) {
        engine::GameObject* graphic = teleGraphic.Get();
        // Under the graphic, the mark is hidden along with it when the door is locked; without a
        // graphic it hangs on the door itself.
        engine::GameObject* mark = engine::Instantiate(refMaker, graphic ? &graphic->GetTransform() : &GetTransform());
        if (TransformMarker* marker = mark ? mark->GetComponent<TransformMarker>() : nullptr)
            marker->type = teleportData->TransformMakerType;
        else
            GT_CLOG_WARNING("the map-mark template has no TransformMarker; door '" << teleportData->id << "' shows no mark");
    }
}

void TeleportInteractive::ShowTele() {
    lockTele = false;
    if (engine::GameObject* g = teleGraphic.Get()) g->SetActive(true);
}

bool TeleportInteractive::TransferID(Entity*) {
    GT_CLOG_ERROR("a door's id cannot be transferred");
    return false;
}

void TeleportInteractive::OnInteract(Interactor* interactor) {
    // Two separate flags close a door: lockTele for the tutorial or missing data, _isInteractable
    // while a passage is under way.
    if (lockTele || !_isInteractable || !teleportData || !interactor) return;
    Character* character = interactor->Entity();
    CharacterComponent* movement = character ? character->_characterController.Get() : nullptr;
    if (!movement || !movement->isInternalUpdate) return;
    CommandManager* queue = CommandManager::Instance();
    // Checked before the door is marked busy, because only a queued command makes it usable again.
    GT_CFAIL_IF(!queue, "no command queue; the door is not used");

    // Stays false until the last action queued below has run, so a second press cannot queue
    // another passage.
    _isInteractable = false;
    const TeleportData& data = *teleportData;

    auto hide = std::make_shared<ActiveFunctionCommand>();
    hide->objectId = uiPlayerCanvas;
    hide->isEnable = false;
    queue->SetupCommand(hide);
    queue->AddCommand(MakeRegisteredCommand("FadeInCommand"));
    queue->SetupCommands(data.commands);

    CameraManager* camera = CameraManager::Instance();
    // Read before the end of this method overwrites them; a failed load puts these values back.
    const CameraClearFlags flagsBefore = camera ? camera->clearFlags : CameraClearFlags::Skybox;
    const bool insideBefore = character->IsAtTheBuilding();

    auto move = std::make_shared<TeleportObjectCommand>();
    move->transform = engine::Ref<engine::Transform>(&character->GetTransform());
    move->position = data.pointTeleport;
    move->rotation = data.rotationTeleport;
    move->PosCamera = data.PosCamera;
    // Moving the player before his interior exists would drop him into the space under the city.
    std::vector<std::shared_ptr<LoadSceneCommand>> loads;
    // Only commands that load a scene can hold the move back; those with isLoad false are left
    // out.
    for (const auto& cmd : data.commands)
        if (auto load = std::dynamic_pointer_cast<LoadSceneCommand>(cmd); load && load->isLoad) loads.push_back(load);
    // The queued callbacks may run after the door or the character is destroyed, so they hold
    // references that can be tested instead of plain pointers.
    engine::Ref<TeleportInteractive> self(this);
    engine::Ref<Character> mover(character);
    // One failed load is enough to refuse the move. With two loads of which the second failed, the
    // first is skipped, the second is logged, the camera flag and building state are restored, and
    // the result is false. An entry without loads always allows the move.
    move->CanMove = [self, mover, loads, flagsBefore, insideBefore]() {
        for (const auto& load : loads) {
            if (!load->LoadFailed()) continue;
            GT_LOG_ERROR("TeleportInteractive: scene '" << load->sceneLoad << "' did not load; the player stays at "
                                                        << (self ? "door '" + self->teleportData->id + "'" : "the door"));
            if (CameraManager* cam = CameraManager::Instance()) cam->SetCameraClearFlag(flagsBefore);
            if (Character* c = mover.Get()) c->SetIsAtTheBuilding(insideBefore);
            return false;
        }
        return true;
    };
    queue->AddCommand(move);

    const std::string part = uiPlayerCanvas;
    // Runs whether or not the move was allowed, so the screen and HUD part come back after a
    // failed load too. The part's name is copied because the door may be gone by then, and the
    // fade-out is still queued in that case.
    queue->AddCommand(std::make_shared<ActionWrapperCommand>([self, part]() {
        if (TeleportInteractive* door = self.Get()) door->_isInteractable = true;
        CommandManager* q = CommandManager::Instance();
        if (!q) return;
        q->AddCommand(MakeRegisteredCommand("FadeOutCommand"));
        auto show = std::make_shared<ActiveFunctionCommand>();
        show->objectId = part;
        show->isEnable = true;
        q->SetupCommand(show);
    }));

    // An entry for an interior sets its camera flag and building state here, without waiting for
    // the move.
    if (camera) camera->SetCameraClearFlag(data.cameraFlag);
    GameWorldEvent::OnTeleportEvent.Raise(data.id);
    EntityManager* registry = EntityManager::Instance();
    if (Character* local = registry ? registry->LocalCharacter() : nullptr) local->SetIsAtTheBuilding(data.InTheBuilding);
}
