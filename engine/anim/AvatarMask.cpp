/*
 * Keeps a mask's bone names twice: as the registered list and as a set that answers Contains. Both
 * the list constructor and OnLoaded end in Rebuild, which brings the set in line with the list.
 * Load and the two built-in masks hand out shared pointers.
 */
#include "engine/anim/AvatarMask.h"

#include <set>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Skeleton.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"

namespace engine {

GT_DEFINE_TYPE(AvatarMask, "AvatarMask") {
    t.Field("bones", &AvatarMask::bones);
}

AvatarMask::AvatarMask(std::vector<std::string> names) : bones(std::move(names)) {
    Rebuild();
}

std::shared_ptr<AvatarMask> AvatarMask::Load(const std::string& address) {
    if (address.empty()) return nullptr;
    static std::set<std::string> reported;
    const std::string file = ResolveAnimAddress(address);
    std::shared_ptr<AvatarMask> mask;
    // Filled in beforehand because an address that resolves to nothing never reaches LoadAsset.
    std::string error = address + ": no such mask";
    if (!file.empty())
        mask = std::dynamic_pointer_cast<AvatarMask>(
            ContentDatabase::Get().LoadAsset(file, StaticType(), error));
    if (!mask && reported.insert(address).second) GT_LOG_ERROR(error);
    return mask;
}

void AvatarMask::Rebuild() {
    set_ = std::set<std::string>(bones.begin(), bones.end());
}

std::shared_ptr<AvatarMask> AvatarMask::UpperBody() {
    using namespace bones;
    // Built once and shared by all callers, so a change to its bones would show everywhere it is
    // used.
    static const auto mask = std::make_shared<AvatarMask>(std::vector<std::string>{
        Spine, Chest, Head, LeftUpperArm, LeftLowerArm, LeftHand, RightUpperArm, RightLowerArm, RightHand});
    return mask;
}

std::shared_ptr<AvatarMask> AvatarMask::Hit() {
    using namespace bones;
    static const auto mask = std::make_shared<AvatarMask>(
        std::vector<std::string>{Spine, Chest, Head, LeftUpperArm, RightUpperArm});
    return mask;
}

}  // namespace engine
