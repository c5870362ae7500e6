#pragma once
// The lookups every story mission component repeats.
class MissionSystem;
class CharacterControlEntity;
class Character;

namespace StoryService {
// The scene's service through ActivitySystem::Instance, or null.
MissionSystem* Find();
// The service's player character and its vehicle entry, or null.
Character* PlayerCharacter(const MissionSystem* service);
CharacterControlEntity* PlayerControl(const MissionSystem* service);
}  // namespace StoryService
