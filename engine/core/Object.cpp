/*
 * Construction takes the next atomic id, counting from 1; destruction clears the target that
 * handles check.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

Object::Object() : instanceId_(g_nextInstanceId++), life_(std::make_shared<Lifeline>()) { life_->target = this; }

Object::~Object() { life_->target = nullptr; }

}  // namespace engine
