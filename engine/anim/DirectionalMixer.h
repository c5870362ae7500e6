#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"

namespace engine {

class AnimationClip;

struct MixerChild {
    GT_RECORD(MixerChild)
public:
    std::string clip;  // address
    glm::vec2 position{0};
};

// A 2D directional mixer definition: child clips in order, each at a point of the parameter
// plane (x sideways, y forward). Children are kept in the order given.
class DirectionalMixer : public Asset {
    GT_TYPE(DirectionalMixer, Asset)
public:
    std::vector<MixerChild> children;

    // The children's clips in order (null where a clip is missing); loaded on first use.
    const std::vector<std::shared_ptr<AnimationClip>>& Clips() const;
    std::vector<glm::vec2> Positions() const;

    // A definition is also handy built in code.
    static std::shared_ptr<DirectionalMixer> Load(const std::string& address);

private:
    mutable bool loaded_ = false;
    mutable std::vector<std::shared_ptr<AnimationClip>> clips_;
};

// Polar gradient-band weights of points for a parameter: the weights sum to 1, a parameter on
// a point gives that point all the weight, and the centre point (0, 0) takes the share left by
// a parameter's distance from the rim.
std::vector<float> DirectionalWeights(const std::vector<glm::vec2>& points, glm::vec2 parameter);

}  // namespace engine
