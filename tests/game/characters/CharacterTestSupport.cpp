/*
 * Builds the world that the character tests share. SetUp writes a weapon template to a temporary
 * content folder, then creates the entity registry, the weapon data and the physics world.
 * MakePerson assembles and wires a full character by hand, and GiveRifle arms it. TearDown ends
 * the world before the folder is deleted.
 */
#include "CharacterTestSupport.h"

#include "engine/core/Routine.h"

GT_DEFINE_TYPE(chars_test::CountingMechanic, "chars_test::CountingMechanic") {}
GT_DEFINE_TYPE(chars_test::TestHands, "chars_test::TestHands") {}
GT_DEFINE_TYPE(chars_test::TestRagdoll, "chars_test::TestRagdoll") {}

namespace chars_test {

namespace {
std::shared_ptr<WeaponData> Weapon(const std::string& id, bool melee, int mag, float rate, float reload,
                                   const std::string& tmpl) {
    auto w = std::make_shared<WeaponData>();
    w->Id = id;
    w->IsMelee = melee;
    w->MagSize = mag;
    w->TotalAttack = 60;
    w->AtkRate = rate;
    w->RechargeRate = reload;
    // Tests compare against the firearm's damage of 18 and distance of 60, so changing them here
    // breaks those checks.
    w->DmgPerAttack = melee ? 10 : 18;
    w->AttackDistance = melee ? 1.2f : 60;
    w->WeaponTemplate.address = tmpl;
    return w;
}
}  // namespace

void CharacterWorld::SetUp() {
    WorldFixture::SetUp();
    // A content root of its own, holding the weapon templates the test weapons name.
    root_ = std::filesystem::temp_directory_path() /
            ("gridtown-chars-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder must exist before the file is opened, because an ofstream doesn't create
    // directories. The running test's name is part of the path, which keeps different tests apart.
    std::filesystem::create_directories(root_ / "templates");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the content database is pointed at the folder.
    std::ofstream(root_ / "templates/TestWeapon.json")
        << R"({"root":{"name":"Weapon","components":[{"type":"chars_test::CountingMechanic"}]}})";
    engine::ContentDatabase::Get().SetRoot(root_.string());

    registry = CreateObject("Registry")->AddComponent<EntityManager>();
    library = std::make_shared<WeaponDataLibrary>();
    // The combat tests' timings rest on the rifle's row: magazine 10, attack rate 0.1 and reload
    // time 1.0. NO_TEMPLATE names no template, which gives a weapon without an object or a
    // mechanic.
    library->Data = {Weapon("", true, 0, 0.6f, 0, "templates/TestWeapon.json"),
                     Weapon("BAT", true, 0, 0.5f, 0, "templates/TestWeapon.json"),
                     Weapon("RIFLE", false, 10, 0.1f, 1.0f, "templates/TestWeapon.json"),
                     Weapon("NO_TEMPLATE", false, 10, 0.1f, 1.0f, "")};
    CreateObject("Data")->AddComponent<DataManager>()->Library = library;
    engine::PhysicsWorld::Install(World());
}

void CharacterWorld::TearDown() {
    WorldFixture::TearDown();
    engine::ContentDatabase::Get().SetRoot("");
    // With the error code overload a folder that can't be removed doesn't throw, and ec is
    // deliberately left unread.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

engine::GameObject* CharacterWorld::Floor(const glm::vec3& center, const glm::vec3& size) {
    engine::GameObject* go = CreateObject("Floor");
    go->GetTransform().SetPosition(center);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

Person CharacterWorld::MakePerson(const glm::vec3& feet, int slots, const std::string& name) {
    Person p;
    {
        // The batch spans both the creation and the wiring below, and its scope closes before the
        // Initialize calls, which therefore find all references set.
        engine::CreationBatch batch(World());
        p.go = CreateObject(name);
        p.go->GetTransform().SetPosition(feet);
        p.motor = p.go->AddComponent<engine::CharacterMotor>();
        p.character = p.go->AddComponent<Character>();
        p.move = p.go->AddComponent<CharacterController>();
        p.health = p.go->AddComponent<EntityHealth>();
        p.inventory = p.go->AddComponent<CharacterInventory>();
        p.combat = p.go->AddComponent<CharacterCombat>();
        p.detection = p.go->AddComponent<CharacterDetection>();
        p.interactor = p.go->AddComponent<CharacterInteractor>();
        p.go->AddComponent<CharacterEnvironmentEffector>();
        p.ragdoll = p.go->AddComponent<TestRagdoll>();
        engine::GameObject* model = CreateObject("Model");
        model->GetTransform().SetParent(&p.go->GetTransform(), false);
        engine::GameObject* hand = CreateObject("RightHand");
        hand->GetTransform().SetParent(&model->GetTransform(), false);
        // TestHands returns this one transform for both hands, so weapon objects appear as
        // children of p.hand.
        model->AddComponent<TestHands>()->hand = &hand->GetTransform();
        p.hand = &hand->GetTransform();

        p.character->_characterController = p.move;
        p.character->_characterCombat = p.combat;
        p.character->_characterInventory = p.inventory;
        p.character->_characterDetection = p.detection;
        p.character->_characterInteractor = p.interactor;
        p.character->_health = engine::Ref<IObjectHealth>(p.health);
        p.health->MaxHP = 100;
        p.health->HitInterval = 0.5f;
        p.health->activator = p.ragdoll;
        // GiveRifle uses slot 1, so a person who is to get a rifle needs at least two slots.
        p.inventory->InventorySlots.resize(static_cast<size_t>(slots));
        p.detection->maximumDetect = 8;
        p.combat->IdleWeaponTime = 3;
        p.character->detectionType = DetectionType::CHARACTER;
    }
    p.character->Initialize();
    p.inventory->Initialize();
    return p;
}

void CharacterWorld::GiveRifle(Person& p, int magazine, int reserve) {
    // The fourth argument is all the ammunition, magazine included: a magazine of 4 and a reserve
    // of 3 pass 7, and the weapon state then holds 4 and 3 separately.
    p.inventory->EquipWeapon(1, "RIFLE", magazine, magazine + reserve, false);
    p.inventory->SwitchIndex(1);
}

}  // namespace chars_test
