/*
 * Walks the list in order and stops at the first address that resolves to nothing, so each call
 * reports one error.
 */
#include "game/characters/AnimClipList.h"

#include "engine/anim/AnimationClip.h"

std::string CheckClipAddresses(const std::vector<std::string>& clips, const std::string& path) {
    for (size_t i = 0; i < clips.size(); ++i)
        if (engine::ResolveAnimAddress(clips[i]).empty())
            return path + "[" + std::to_string(i) + "]: no animation clip '" + clips[i] + "'";
    return {};
}
