#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tutorials/cutscenes/IDestinationIntro.h"

// Runs the destination intros the phone's places panel asks for, one after another, and tells
// the game when a request's intros start (OnIntroPlaying true, once they have started) and stop
// (OnStopIntro, then OnIntroPlaying false, exactly once per true). A request while one runs
// first stops the running one.
class DestinationIntroController : public engine::Component {
    GT_TYPE(DestinationIntroController, engine::Component)
public:
    std::vector<IDestinationIntro*> destinationIntroArr;  // valid while their components live
    IDestinationIntro* currentIntro = nullptr;
    std::vector<IDestinationIntro*> sequence;
    int sequenceIndex = -1;
    std::string currentLoadedScene;
    std::string cacheNavId;

    void OnPlayIntroEventCallback(const std::vector<std::string>& targetIds, const std::string& id);
    void OnLoadAddictiveSceneCallback(const std::string& scene);
    void OnIntroPlaying(bool isPlaying);

    void PlayIntro(const std::string& id);
    void PlaySequence(const std::vector<IDestinationIntro*>& intros);
    // The night club's outside and interior.
    void PlayIntro();
    IDestinationIntro* GetIntro(const std::string& id) const;
    void StopIntro();

    bool IntroPlaying() const { return introPlaying_; }

protected:
    void Start() override;
    void Update() override;

private:
    void OnEnd();
    // False once the intro's component is gone (intros are held by plain pointers).
    bool Alive(const IDestinationIntro* intro) const;
    std::vector<engine::Ref<engine::Component>> lives_;  // the intros' components, to drop dead ones
    bool introPlaying_ = false;
};
