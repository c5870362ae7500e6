#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace citygen {

inline constexpr uint64_t kDefaultSeed = 1;
// The generated city, instanced from the hand-written gameplay scene.
inline constexpr const char* kCityTemplate = "templates/city/City.json";
// The folders under content/ that hold nothing but generated files.
inline const std::vector<std::string> kGeneratedFolders = {"templates/city", "materials/city", "meshes/city",
                                                          "navigation/city", "data/city", "data/ambient",
                                                          "textures/city"};
// The ambient sound spots: one key per spot and the library of the scene's ambient manager.
inline constexpr const char* kAmbientFolder = "data/ambient";
// Ground and sidewalk surfaces for baking navigation, as a mesh file.
inline constexpr const char* kWalkableMesh = "meshes/city/Walkable.json";
// Sidewalk corners and crossings, two-way links.
inline constexpr const char* kPedestrianGraph = "navigation/city/PedestrianGraph.json";
// The pedestrians' walking loops, one per block.
inline constexpr const char* kPedestrianPaths = "navigation/city/PedestrianPaths.json";
// The streamed pedestrians' paths: sidewalk lanes both ways round each block, crossing loops.
inline constexpr const char* kPedestrianPathConfig = "data/city/PedestrianPathConfig.json";
// One lane per direction along every street, one-way links through the intersections.
inline constexpr const char* kTrafficLanes = "navigation/city/TrafficLanes.json";

// The breakable props' places, by profile, for the prop spawner.
// The minimap's top-down picture, one pixel per metre, centred on the origin.
inline constexpr const char* kMapPicture = "textures/city/MapPicture.png";
inline constexpr const char* kSpecialAttackEvent = "data/events/SpecialAttackEvent.json";
inline constexpr const char* kWeaponChestEvent = "data/events/WeaponChestEvent.json";
// Map mark types of the named places (content/data/MapMarkingConfiguration.json has their rows).
inline constexpr std::pair<const char*, int> kMapMarkTypes[] = {{"Doors", 1},       {"TaxiStands", 2},
                                                                  {"ShopFronts", 3},  {"ArcadeSpots", 4},
                                                                  {"GymSpots", 5},    {"MissionPoints", 6}};
inline constexpr const char* kPropSpawnerConfig = "data/city/DestructibleObjectSpawnerConfig.json";
// The anti-stuck reset's street route and the tutorial's parked cars, by the first start.
inline constexpr const char* kAntiStuckRoute = "templates/city/AntiStuckRoute.json";
inline constexpr const char* kTutorialCars = "templates/city/TutorialCars.json";
// The story missions' zones and map posts, and their two mission scenes, by the first start.
inline constexpr const char* kStoryMissionPlaces = "templates/city/StoryMissionPlaces.json";
inline constexpr const char* kMissionRobCarScene = "scenes/Mission_RobCar.json";
inline constexpr const char* kMissionGoToScene = "scenes/Mission_GoToDestination.json";
// The mission-module missions' zones, and their scenes, round the block across from the start.
inline constexpr const char* kStoryModulePlaces = "templates/city/StoryModulePlaces.json";
inline constexpr const char* kMissionWaveDefenceScene = "scenes/Mission_WaveDefence.json";
inline constexpr const char* kMissionWaveHoldoutScene = "scenes/Mission_WaveHoldout.json";
inline constexpr const char* kMissionTakeDownScene = "scenes/Mission_TakeDown.json";
inline constexpr const char* kMissionEscortScene = "scenes/Mission_Escort.json";
inline constexpr const char* kMissionFollowCarScene = "scenes/Mission_FollowCar.json";
inline constexpr const char* kMissionEscapeCopScene = "scenes/Mission_EscapeCop.json";
// The tutorial's fight by the first hideout and its route on to the nearest hideout.
inline constexpr const char* kMissionLetsSurvivalScene = "scenes/Mission_LetsSurvival.json";
inline constexpr const char* kMissionGoToHideoutScene = "scenes/Mission_GoToHideout.json";

// The side missions' points in the city, and the mission asset each point offers.
inline constexpr const char* kSideMissionPoints = "templates/city/SideMissionPoints.json";
inline constexpr const char* kSideMissionAssetDir = "data/missions/points/";

// The road-works site's cones.
inline constexpr const char* kConeTemplate = "templates/props/Cone.json";

struct GeneratedFile {
    std::string address;  // under content/
    std::string text;
};

// The city's content for a seed: the template, its materials and meshes, the walking and driving
// networks, and data/Layers.json.
std::vector<GeneratedFile> GenerateCity(uint64_t seed);

// Writes GenerateCity(seed) under contentDir; false with a message when a file cannot be written.
bool WriteCity(const std::filesystem::path& contentDir, uint64_t seed, std::string& error);

}  // namespace citygen
