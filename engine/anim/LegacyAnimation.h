#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationClip;
class AnimationPlayer;

// A single-clip player in the legacy style: clips registered by name, one plays at a time on
// layer 0 of the AnimationPlayer on this object (added when missing).
class LegacyAnimation : public Component {
    GT_TYPE(LegacyAnimation, Component)
public:
    std::string clip;                // address of the default clip
    std::vector<std::string> clips;  // addresses, registered under the file name without ".json"
    bool playAutomatically = true;

    void AddClip(std::shared_ptr<AnimationClip> c, const std::string& name);
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(named_.size()); }
    // The state of a registered clip, or null.
    AnimationStatePtr GetState(const std::string& name);

    // The default clip when name is empty; false (logged) for an unknown name.
    bool Play(const std::string& name = "");
    bool CrossFade(const std::string& name, float fadeLength = 0.3f);
    void Stop();
    void Stop(const std::string& name);
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name);

protected:
    void Awake() override;
    void Start() override;

private:
    AnimationPlayer* PlayerOrNull();
    std::string DefaultName() const;

    Ref<AnimationPlayer> player_;
    std::map<std::string, std::shared_ptr<AnimationClip>> named_;
};

}  // namespace engine
