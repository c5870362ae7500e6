#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// A body mask: the bones a layer may move. Bones outside it keep what the layers below gave.
class AvatarMask : public Asset {
    GT_TYPE(AvatarMask, Asset)
public:
    std::vector<std::string> bones;

    AvatarMask() = default;
    explicit AvatarMask(std::vector<std::string> names);
    void OnLoaded() override { Rebuild(); }
    // Call after changing bones in code.
    void Rebuild();
    bool Contains(const std::string& bone) const { return set_.count(bone) > 0; }
    // By address (".json" may be left out); a missing file logs once and gives null.
    static std::shared_ptr<AvatarMask> Load(const std::string& address);

    // The built-in masks of the mannequin (content/anim/masks holds the same sets).
    static std::shared_ptr<AvatarMask> UpperBody();
    static std::shared_ptr<AvatarMask> Hit();

private:
    std::set<std::string> set_;
};

}  // namespace engine
