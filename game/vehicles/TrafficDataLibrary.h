#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

// One traffic model: its traffic car, its drivable copy and its graphic.
struct VehicleData {
    GT_RECORD(VehicleData)
public:
    std::string VehicleID;
    engine::TemplateRef TrafficVehicle;
    engine::TemplateRef DrivingVehicle;
    engine::TemplateRef GraphicVehicle;
};

class TrafficDataLibrary : public engine::Asset {
    GT_TYPE(TrafficDataLibrary, engine::Asset)
public:
    std::vector<VehicleData> vehicleData;
    // The first entry with that id; false and null when none.
    bool TryGetData(const std::string& id, const VehicleData*& targetData) const;
};

// A city vehicle template by number (the taxi job builds its cab from it).
struct CityVehicleData {
    GT_RECORD(CityVehicleData)
public:
    int RuntimeID = 0;
    engine::TemplateRef vehicle;
};

class VehicleDataLibrary : public engine::Asset {
    GT_TYPE(VehicleDataLibrary, engine::Asset)
public:
    std::vector<CityVehicleData> Data;
    // The template of the first entry with that id, else null.
    const engine::TemplateRef* GetVehicle(int id) const;
};
