/*
 * Holds the state the tutorial chapters share and the calls that drive them. Inspector data
 * arrives as lists, which setup turns into maps keyed by id; references to the player and traffic
 * are found at run time. A caller starts SetupTutorial, waits for SetupDone and then calls
 * PlayTutorial. Finished chapters are announced through static events.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Character;
class CharacterControlEntity;
class CinematicManager;
class EntityHealth;
class PopupReceivedController;
class SubData;
class SubUIController;
class TutorialNewPlayerSteps;

// A track id of the tutorial timeline with its track index.
struct IdMapping {
    GT_RECORD(IdMapping)
public:
    std::string id;
    int index = 0;
};

// Leads a new player through the city's opening chapters (cutscenes, story missions and lessons)
// and stores the last finished chapter under "codeStep".
class CutsceneAndTutorialManager : public engine::Component {
    GT_TYPE(CutsceneAndTutorialManager, engine::Component)
public:
    static constexpr float kTutorialMaxHP = 10000;

    engine::Ref<CinematicManager> _cinematicManager;
    engine::Ref<SubUIController> _subUIController;
    engine::Ref<PopupReceivedController> _popupReceivedController;
    engine::Ref<engine::GameObject> UIObj;
    // Hidden during cutscenes. The director appends the traffic holder at run time, so the list
    // grows beyond what was configured.
    std::vector<engine::Ref<engine::GameObject>> MustTurnOffObj;
    std::vector<std::shared_ptr<SubData>> listLogData;
    std::vector<IdMapping> listIdTrackCutscene;
    std::string idSurival = "lets_suvirval_mission";
    std::string idGotoHideOut = "go_to_hideout_mission";
    std::string keyName = "codeStep";

    // Both maps stay empty until setup has run; lookups before that find nothing.
    std::map<std::string, int> idTrackMapping;
    std::map<std::string, std::shared_ptr<SubData>> listLog;
    engine::Ref<TutorialNewPlayerSteps> _tutorialNewPlayerSteps;
    engine::Ref<CharacterControlEntity> player;
    engine::Ref<Character> characterPlayer;
    engine::Ref<engine::GameObject> trafficHolder;
    engine::Ref<EntityHealth> playerHP;
    // Stays 0 until setup finds the player's health.
    float cacheMaxHP = 0;
    // Tracks the current run: PlayTutorial clears it even if the stored record says finished.
    bool isCompletedTutorial = false;
    // True during a cutscene or a lesson; chapters wait for it to turn false.
    bool isPlaying = false;
    bool step1 = false;

    // Static, so listeners can subscribe before a director exists and remain subscribed after it
    // is gone. The argument is the step id just stored, 1 or 4 from the director.
    static inline engine::Event<int> OnCutSceneCompleteBigStep;
    static inline engine::Event<> OnTutorialCompleted;

    // Both flags of the stored tutorial record.
    static bool BothTutorialsFinished();

    void SetupTutorial();
    void PlayTutorial();
    // Reads the stored record on each call, so it can differ from statusTutorial(), which returns
    // this run's flag.
    bool IsCompletedTutorial() const { return BothTutorialsFinished(); }
    bool statusTutorial() const { return isCompletedTutorial; }
    int GetIndexBigStep() const;
    void SetOnCompleteTutorial();
    bool TryPlayingLog(const std::string& logId);
    void Test02();
    bool SetupDone() const { return setupDone_; }

    void FinishStep(int stepId);
    void SetCurrentStatus(bool value) { isPlaying = value; }
    void SetActiveObjsOnCutscenePlaying(bool value);
    void SetStatusInput(bool value);
    void ButtonTutorialStep1(bool active);

private:
    engine::Routine SetupRoutine();
    engine::Routine DirectorRoutine();
    engine::Routine IntroChapter();
    engine::Routine DestroyAllEnemyChapter();
    engine::Routine FadeOut();
    void FadeIn();
    void StopCutscene();
    void PlayTrack(const std::string& track, const std::string& log);
    // Lessons call this with true while they run and false when they are done.
    void OnCallback(bool value) { SetCurrentStatus(value); }
    bool CutscenePlaying() const;
    void EquipFightWeapon();
    void RegisterStoryMission(const std::string& id, bool closesSceneItself);

    engine::RoutineHandle setup_;
    bool setupDone_ = false;
};
