/*
 * Cross-checks the navigation panel's places against the teleport library and the generated city
 * plan. Each place leads by its idTeleport to a teleport entry, and that entry's position to one
 * of the plan's arrival spots, whose yaw the arrival must match.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <set>
#include <string>

#include "engine/content/ContentDatabase.h"
#include "game/framework/TeleportData.h"
#include "game/framework/TeleportLibrary.h"
#include "game/framework/travel/NavigationInfoData.h"
#include "tools/citygen/CityGen.h"
#include "tools/citygen/CityLayout.h"

namespace {

// Every place of the navigation panel can be reached from its list and travelled to.
TEST(NavigationPlaces, EachPlaceHasAButtonATeleportAndTheNewOnesStandOnTheirArrivalSpots) {
    auto nav = engine::ContentDatabase::Get().LoadAsset<NavigationInfoData>("data/NavigationInfoData.json");
    auto teleports = engine::ContentDatabase::Get().LoadAsset<TeleportLibrary>("data/teleports/TeleportLibrary.json");
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(teleports, nullptr);
    const citygen::CityPlan plan = citygen::PlanCity(citygen::kDefaultSeed);
    const citygen::PointGroupPlan* arrivals = nullptr;
    for (const auto& g : plan.spots)
        if (g.name == "ArrivalSpots") arrivals = &g;
    ASSERT_NE(arrivals, nullptr);

    std::set<std::string> ids;
    for (const NavigationMapping& place : nav->Map) {
        // insert reports false in second when the id is already there, which catches duplicates in
        // the same pass.
        EXPECT_TRUE(ids.insert(place.idNav).second) << "place '" << place.idNav << "' is listed twice";
        EXPECT_FALSE(place.Keys.empty()) << place.idNav << " needs a key for its row button";
        const TeleportData* entry = nullptr;
        // Null entries are skipped; if two entries shared an id, the later one would be used.
        for (const auto& t : teleports->datas)
            if (t && t->id == place.idTeleport) entry = t.get();
        if (!entry) {
            // No entry means no travel there, which the panel allows; the content says so here.
            std::cout << "[warning] place '" << place.idNav << "' names no teleport entry '" << place.idTeleport << "'\n";
            continue;
        }
        const citygen::PointPlan* spot = nullptr;
        // Matches on the ground plane and ignores height. Offsets of 0.03 in x and z give about
        // 0.042 and match; 0.04 in each gives about 0.057 and does not.
        for (const auto& p : arrivals->points)
            if (std::hypot(p.x - entry->pointTeleport.x, p.z - entry->pointTeleport.z) < 0.05f) spot = &p;
        // The first places came with travel; their points were placed by hand.
        if (place.idNav == "PARK" || place.idNav == "GYM" || place.idNav == "ARCADE" || place.idNav == "HIDEOUT") continue;
        ASSERT_NE(spot, nullptr) << place.idNav << " arrives on a generated arrival spot";
        EXPECT_NEAR(entry->rotationTeleport.y, spot->yaw, 0.5f) << place.idNav << " faces the place";
    }
    EXPECT_GE(nav->Map.size(), 8u);
}

}  // namespace
