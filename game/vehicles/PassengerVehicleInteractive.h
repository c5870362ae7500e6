#pragma once
#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/spatial/KdTree.h"
#include "game/framework/entity/Interactive.h"

// One NPC passenger seat: its number (also its door's), where the passenger sits and where it
// stands outside the door.
struct SeatProfile {
    GT_RECORD(SeatProfile)
public:
    int SeatIndex = 0;
    engine::Ref<engine::Transform> SitPoint;
    engine::Ref<engine::Transform> EnterPos;
    // The door is on the other side: the mirrored clips play.
    bool IsReversed = false;
};

struct SeatStatus {
    int EntityId = -1;
    bool Status = false;
};

// A car's NPC-only passenger seats, the ring of walk points around it and the door events.
class PassengerVehicleInteractive : public Interactive {
    GT_TYPE(PassengerVehicleInteractive, Interactive)
public:
    static constexpr size_t kQueryCapacity = 2048;

    // In the order free seats are searched.
    std::vector<SeatProfile> seatProfiles;
    float interactTime = 0;
    // Direct children of the car, in ring order.
    std::vector<engine::Ref<engine::Transform>> navigations;
    // Keyed by seat index; filled when the car starts.
    std::map<int, SeatStatus> SeatMap;
    engine::Event<int> OnOpenDoorEvt;
    engine::Event<int> OnCloseDoorEvt;

    // The first profile with that seat index; null when none.
    const SeatProfile* GetSeatProfile(int seatIndex) const;
    // The first seat in profile order not taken; reserves nothing.
    bool TryGetSeatIndex(int& seatIndex) const;
    // The walk points in world space; builds the tree TryFindClosest asks. False without points.
    bool TryGetSurroundingPath(std::vector<glm::vec3>& paths);
    bool TryFindClosest(const glm::vec3& position, int& index);
    void ClearVehicleSeat(int id);
    void OpenDoor(int seatIndex) { OnOpenDoorEvt.Raise(seatIndex); }
    void CloseDoor(int seatIndex) { OnCloseDoorEvt.Raise(seatIndex); }

    float InteractTime() const override { return interactTime; }
    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    bool TransferID(Entity* targetEntity) override;
    void OnSpawned(int) override {}
    // Reserves a free seat for an NPC and starts its entry; anyone else is ignored.
    void OnInteract(Interactor* interactor) override;

protected:
    void Start() override;

private:
    engine::Event<int> onRemoveRequestEvt_;
    engine::KdTree tree_{engine::KdTree::kDefaultLeafSize};
    engine::KdTree::Query query_{kQueryCapacity};
    std::vector<size_t> found_;
};
