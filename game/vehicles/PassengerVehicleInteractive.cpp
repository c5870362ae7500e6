/*
 * Keeps track of which passenger seats are taken and gives NPCs a free one. Start fills SeatMap
 * from the usable seat profiles; OnInteract picks a free seat, marks it with the interactor's id
 * and hands the entry to the passenger, and ClearVehicleSeat frees it by that same id. The walk
 * points are a separate matter: TryGetSurroundingPath must run first, since it builds the tree
 * that TryFindClosest searches.
 */
#include "game/vehicles/PassengerVehicleInteractive.h"

#include "engine/core/Log.h"
#include "game/framework/entity/Interactor.h"
#include "game/vehicles/INPCPassenger.h"

GT_DEFINE_TYPE(SeatProfile, "SeatProfile") {
    t.Field("SeatIndex", &SeatProfile::SeatIndex)
        .Field("SitPoint", &SeatProfile::SitPoint)
        .Field("EnterPos", &SeatProfile::EnterPos)
        .Field("IsReversed", &SeatProfile::IsReversed);
}

GT_DEFINE_TYPE(PassengerVehicleInteractive, "PassengerVehicleInteractive") {
    t.Field("seatProfiles", &PassengerVehicleInteractive::seatProfiles)
        .Field("interactTime", &PassengerVehicleInteractive::interactTime)
        .Field("navigations", &PassengerVehicleInteractive::navigations);
}

void PassengerVehicleInteractive::Start() {
    SeatMap.clear();
    for (const SeatProfile& seat : seatProfiles) {
        // A seat the map cannot key, or that has nowhere to sit or stand, would trap its passenger.
        if (SeatMap.contains(seat.SeatIndex)) {
            GT_CLOG_ERROR("seat " << seat.SeatIndex << " is listed twice; the first is kept");
            continue;
        }
        if (!seat.SitPoint || !seat.EnterPos) {
            GT_CLOG_ERROR("seat " << seat.SeatIndex << " has no SitPoint or EnterPos; it is left out");
            continue;
        }
        SeatMap[seat.SeatIndex] = SeatStatus{};
    }
}

const SeatProfile* PassengerVehicleInteractive::GetSeatProfile(int seatIndex) const {
    for (const SeatProfile& seat : seatProfiles)
        if (seat.SeatIndex == seatIndex) return &seat;
    return nullptr;
}

bool PassengerVehicleInteractive::TryGetSeatIndex(int& seatIndex) const {
    seatIndex = -1;
    for (const SeatProfile& seat : seatProfiles) {
        auto it = SeatMap.find(seat.SeatIndex);
        // A seat that Start left out has no map entry, so it is passed over here although its
        // profile is still listed.
        if (it == SeatMap.end() || it->second.Status) continue;
        seatIndex = seat.SeatIndex;
        return true;
    }
    return false;
}

bool PassengerVehicleInteractive::TryGetSurroundingPath(std::vector<glm::vec3>& paths) {
    paths.clear();
    const engine::Transform& car = GetTransform();
    // Empty references are dropped, so indices count the returned points, not the entries of
    // navigations: with the second of four missing, index 1 is the third entry.
    for (const auto& point : navigations)
        if (const engine::Transform* t = point.Get()) paths.push_back(car.TransformPoint(t->GetLocalPosition()));
    if (paths.empty()) return false;
    tree_.Build(paths);
    return true;
}

bool PassengerVehicleInteractive::TryFindClosest(const glm::vec3& position, int& index) {
    // The index is 0 on failure too, so callers must go by the return value.
    index = 0;
    tree_.Nearest(position, 1, query_, found_);
    if (found_.empty()) return false;
    index = static_cast<int>(found_[0]);
    return true;
}

void PassengerVehicleInteractive::ClearVehicleSeat(int entityId) {
    for (auto& [seat, status] : SeatMap)
        if (status.EntityId == entityId) {
            // Frees at most one seat. An id of -1 matches a seat holding the default status, which
            // resetting leaves unchanged.
            status = SeatStatus{};
            return;
        }
}

bool PassengerVehicleInteractive::TransferID(Entity* targetEntity) {
    if (!targetEntity) return false;
    // The car takes over the other entity's id, so both then carry the same one.
    id = targetEntity->id;
    return true;
}

void PassengerVehicleInteractive::OnInteract(Interactor* interactor) {
    auto* npc = dynamic_cast<INPCInteractor*>(interactor);
    if (!npc) return;
    INPCPassenger* passenger = npc->Passenger();
    GT_CFAIL_IF(!passenger, "the interacting NPC has no passenger logic");
    // A second sequence would fight the running one over the pose, and the seat would leak.
    GT_CFAIL_IF(passenger->IsInSequence(), "an NPC already getting in or out cannot take a seat");
    int seat = -1;
    if (!TryGetSeatIndex(seat)) {
        GT_LOG_ERROR("cannot interact because the vehicle is already full");
        return;
    }
    // Marked before EnterEntity, so the seat already counts as taken while the entry runs and the
    // next NPC is given another.
    SeatMap[seat] = SeatStatus{interactor->Id(), true};
    passenger->EnterEntity(seat, this);
}
