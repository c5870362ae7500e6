#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace engine {

// Advances the running root tweens at their update points. Added to the World on the first
// tween created (or by InstallTweens at start-up); destroying it ends every tween silently.
class TweenSystem : public WorldSystem {
public:
    TweenSystem() = default;
    ~TweenSystem() override;

    void OnFixedStep(float dt) override;
    void OnAfterUpdate() override;
    void OnAfterLateUpdate() override;

    void Add(std::shared_ptr<detail::TweenCore> core);
    // Hands a tween over to a sequence.
    void Remove(const detail::TweenCore* core);
    const std::vector<std::shared_ptr<detail::TweenCore>>& Tweens() const { return tweens_; }

    // The current World's system, or null when there is no World.
    static TweenSystem* Current();

private:
    void Run(UpdateType type, float scaledDelta, float unscaledDelta);

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

// Adds the tween system to a World (once); returns it.
TweenSystem* InstallTweens(World& world);

}  // namespace engine
