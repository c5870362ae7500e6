#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/WorldFixture.h"
#include "tools/citygen/CityGen.h"
#include "tools/citygen/CityLayout.h"

namespace fs = std::filesystem;
using citygen::CityLayout;
using citygen::Rect;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first line where two texts differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ga = static_cast<bool>(std::getline(sa, la)), gb = static_cast<bool>(std::getline(sb, lb));
        if (!ga && !gb) return "same lines, different bytes";
        if (ga != gb || la != lb)
            return "line " + std::to_string(line) + ":\n  generated: " + la.substr(0, 200) +
                   "\n  committed: " + lb.substr(0, 200);
    }
}

Rect Footprint(const engine::Bounds& b) {
    return {b.Min().x, b.Min().z, b.Max().x, b.Max().z};
}

bool OnAStreet(const Rect& r) {
    for (const Rect& s : CityLayout::Streets())
        if (s.Overlaps(r)) return true;
    return false;
}

}  // namespace

TEST(CityGen, CommittedContentIsTheGeneratorsOutput) {
    const fs::path temp = fs::temp_directory_path() / ("gridtown-citygen-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(temp, ec);
    std::string error;
    ASSERT_TRUE(citygen::WriteCity(temp, citygen::kDefaultSeed, error)) << error;

    const fs::path committed = engine::ContentDatabase::Get().Root();
    std::set<std::string> generated;
    for (const citygen::GeneratedFile& f : citygen::GenerateCity(citygen::kDefaultSeed)) {
        generated.insert(f.address);
        const std::string ours = ReadBytes(temp / f.address), theirs = ReadBytes(committed / f.address);
        EXPECT_TRUE(ours == theirs) << f.address << " differs from the generator's output (rerun citygen), "
                                    << FirstDifference(ours, theirs);
    }
    // A file the generator no longer writes must not linger in its folders.
    for (const std::string& folder : citygen::kGeneratedFolders)
        for (const auto& entry : fs::recursive_directory_iterator(committed / folder))
            if (entry.is_regular_file())
                EXPECT_TRUE(generated.count(fs::relative(entry.path(), committed).generic_string()))
                    << entry.path() << " is not written by the generator";
    fs::remove_all(temp, ec);
}

TEST(CityGen, AnotherSeedGivesAnotherCityOnTheSameStreets) {
    const auto a = citygen::GenerateCity(1), b = citygen::GenerateCity(2);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].address == citygen::kCityTemplate)
            EXPECT_NE(a[i].text, b[i].text);
        else
            EXPECT_EQ(a[i].text, b[i].text) << a[i].address;
    }
}

// The plan, for several seeds: buildings on their lots, apart, and spawn points on sidewalks.
TEST(CityGen, BuildingsStayOnTheirLotsForAnySeed) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        const citygen::CityPlan plan = citygen::PlanCity(seed);
        for (size_t n = 0; n < plan.buildings.size(); ++n) {
            const citygen::BuildingPlan& b = plan.buildings[n];
            EXPECT_FALSE(CityLayout::IsPark(b.blockX, b.blockZ)) << "seed " << seed;
            EXPECT_TRUE(CityLayout::Lot(b.blockX, b.blockZ).Contains(b.footprint))
                << "seed " << seed << " #" << n;
            EXPECT_FALSE(OnAStreet(b.footprint)) << "seed " << seed << " #" << n;
            EXPECT_GT(b.height, 0);
            for (size_t m = n + 1; m < plan.buildings.size(); ++m)
                EXPECT_FALSE(b.footprint.Overlaps(plan.buildings[m].footprint))
                    << "seed " << seed << " #" << n << "/" << m;
        }
        std::vector<citygen::PointPlan> spawns = plan.spawnPoints;
        spawns.push_back(plan.defaultSpawn);
        for (const citygen::PointPlan& p : spawns) {
            bool onSidewalk = false;
            for (int j = 0; j < CityLayout::kBlocks; ++j)
                for (int i = 0; i < CityLayout::kBlocks; ++i)
                    onSidewalk |= CityLayout::Block(i, j).Contains(p.x, p.z) &&
                                  !CityLayout::Lot(i, j).Contains(p.x, p.z);
            EXPECT_TRUE(onSidewalk) << "seed " << seed << " " << p.name;
        }
    }
}

class CityContent : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::PhysicsWorld::Install(World());
        city = engine::Instantiate(engine::TemplateRef{citygen::kCityTemplate});
        StepFrames(1);
    }

    engine::GameObject* Child(const char* path) const {
        engine::Transform* t = city ? city->GetTransform().Find(path) : nullptr;
        return t ? &t->GetGameObject() : nullptr;
    }

    // Where a ray straight down from `from` lands, on the layer it names.
    void ExpectGroundBelow(const glm::vec3& from, float y, const std::string& what) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(from, {0, -1, 0}, hit, 50)) << what;
        EXPECT_NEAR(hit.point.y, y, 1e-3f) << what;
        EXPECT_EQ(hit.collider->GetGameObject().GetLayer(), engine::Layers::NameToLayer("Ground")) << what;
    }

    engine::GameObject* city = nullptr;
};

TEST_F(CityContent, LoadsWithoutErrors) {
    ASSERT_NE(city, nullptr);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_NE(Child("DeathCameraTrack"), nullptr);
    EXPECT_NE(Child("Spots/ParkingPlaces"), nullptr);
}

TEST_F(CityContent, StreetsAreAtGroundLevelZero) {
    ASSERT_NE(city, nullptr);
    const float mid = CityLayout::Pitch() * 0.5f;
    for (int k : {0, 4, CityLayout::kBlocks})
        for (int l : {0, 3, CityLayout::kBlocks}) {
            const float x = CityLayout::StreetCenter(k), z = CityLayout::StreetCenter(l);
            ExpectGroundBelow({x, 20, z}, 0, "crossing " + std::to_string(k) + "," + std::to_string(l));
            if (l < CityLayout::kBlocks) ExpectGroundBelow({x, 20, z + mid}, 0, "street beside a block");
        }
}

TEST_F(CityContent, SpawnPointsStandOnTheSidewalk) {
    ASSERT_NE(city, nullptr);
    engine::GameObject* root = Child("SpawnPoints");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(Child("SpawnPoints/DefaultSpawnPoint"), nullptr);
    ASSERT_GT(root->GetTransform().ChildCount(), 1u);
    for (engine::Transform* t : root->GetTransform().Children())
        ExpectGroundBelow(t->GetPosition() + glm::vec3(0, 3, 0), CityLayout::kKerbHeight,
                          t->GetGameObject().GetName());
}

TEST_F(CityContent, BuildingsKeepOffTheStreets) {
    ASSERT_NE(city, nullptr);
    engine::GameObject* buildings = Child("Buildings");
    ASSERT_NE(buildings, nullptr);
    const auto renderers = buildings->GetComponentsInChildren<engine::MeshRenderer>();
    ASSERT_FALSE(renderers.empty());
    for (const engine::MeshRenderer* r : renderers) {
        engine::Bounds b;
        ASSERT_TRUE(r->GetWorldBounds(b));
        EXPECT_FALSE(OnAStreet(Footprint(b))) << r->GetGameObject().GetName();
        EXPECT_GE(b.Min().y, CityLayout::kKerbHeight - 1e-3f) << r->GetGameObject().GetName();
        EXPECT_TRUE(CityLayout::Bounds().Contains(Footprint(b))) << r->GetGameObject().GetName();
    }
}
