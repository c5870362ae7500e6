#include "game/npc/police/PoliceResponse.h"

#include "game/npc/NPCConfig.h"

GT_DEFINE_TYPE(PoliceResponse, "PoliceResponse") {
    t.Field("Rating", &PoliceResponse::Rating);
}

GT_DEFINE_TYPE(LowPoliceResponseData, "LowPoliceResponseData") {
    t.Field("GraphicData", &LowPoliceResponseData::GraphicData)
        .Field("numberOfPolicePed", &LowPoliceResponseData::numberOfPolicePed)
        .Field("driverConfig", &LowPoliceResponseData::driverConfig)
        .Field("policeConfigs", &LowPoliceResponseData::policeConfigs)
        .Field("spawnPolicesDirectly", &LowPoliceResponseData::spawnPolicesDirectly)
        .Field("maxHP", &LowPoliceResponseData::maxHP)
        .Field("policeRadius", &LowPoliceResponseData::policeRadius)
        .Field("minDistance", &LowPoliceResponseData::minDistance)
        .Field("maxDistance", &LowPoliceResponseData::maxDistance)
        .Field("newWaveDelay", &LowPoliceResponseData::newWaveDelay)
        .Field("maxVisionDistance", &LowPoliceResponseData::maxVisionDistance)
        .Field("maxCullingDistance", &LowPoliceResponseData::maxCullingDistance)
        .Field("hotspotRadius", &LowPoliceResponseData::hotspotRadius)
        .Field("hotspotTeleportationInterval", &LowPoliceResponseData::hotspotTeleportationInterval)
        .Field("maxVehicle", &LowPoliceResponseData::maxVehicle)
        .Field("distanceToStopTheVehicle", &LowPoliceResponseData::distanceToStopTheVehicle)
        .Field("vehicleRadius", &LowPoliceResponseData::vehicleRadius);
}

void LowPoliceResponseData::Execute(IPoliceObjectHandler&, const PoliceResponseParam&) {}
void LowPoliceResponseData::Execute(IPoliceObjectHandler&, const VehicleResponseParam&) {}
