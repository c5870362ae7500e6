/*
 * Holds the one director shared by sources and blockers; setting another replaces it.
 */
#include "game/framework/IGameEventAuthor.h"

#include "engine/core/Object.h"

engine::Ref<IGameEventAuthor> IGameEventAuthor::instance_;

void IGameEventAuthor::SetInstance(IGameEventAuthor* author) { instance_ = engine::Ref<IGameEventAuthor>(author); }
