/*
 * Registers the vehicle data types for loading and finds entries by a linear search, by text id in
 * one library and by number in the other. The first match wins when ids repeat.
 */
#include "game/vehicles/TrafficDataLibrary.h"

GT_DEFINE_TYPE(VehicleData, "VehicleData") {
    t.Field("VehicleID", &VehicleData::VehicleID)
        .Field("TrafficVehicle", &VehicleData::TrafficVehicle)
        .Field("DrivingVehicle", &VehicleData::DrivingVehicle)
        .Field("GraphicVehicle", &VehicleData::GraphicVehicle);
}

GT_DEFINE_TYPE(TrafficDataLibrary, "TrafficDataLibrary") {
    t.Field("VehicleData", &TrafficDataLibrary::vehicleData);
}

GT_DEFINE_TYPE(CityVehicleData, "CityVehicleData") {
    t.Field("RuntimeID", &CityVehicleData::RuntimeID).Field("vehicle", &CityVehicleData::vehicle);
}

GT_DEFINE_TYPE(VehicleDataLibrary, "VehicleDataLibrary") {
    t.Field("Data", &VehicleDataLibrary::Data);
}

bool TrafficDataLibrary::TryGetData(const std::string& id, const VehicleData*& targetData) const {
    for (const VehicleData& data : vehicleData)
        if (data.VehicleID == id) {
            // Points into the library's own list, so it must not be kept once that list changes.
            targetData = &data;
            return true;
        }
    // Cleared on a miss so the caller is not left with an earlier result.
    targetData = nullptr;
    return false;
}

const engine::TemplateRef* VehicleDataLibrary::GetVehicle(int id) const {
    for (const CityVehicleData& data : Data)
        if (data.RuntimeID == id) return &data.vehicle;
    return nullptr;
}
