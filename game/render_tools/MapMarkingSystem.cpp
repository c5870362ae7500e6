/*
 * Keeps timed and untimed map marks in a fixed array of slots and answers queries about them.
 * AddMark hands out an id and fills the lowest free slot, while markMapping_ leads from the id
 * back to the slot for ChangeProperties and RemoveMark. The GetAll methods all go through Query,
 * differing only in their test. LateUpdate counts the time-outs down in steps of the check
 * interval and removes expired marks through RemoveMark. Init must come first, because until then
 * the capacity is zero and AddMark fails.
 */
#include "game/render_tools/MapMarkingSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/render_tools/MapMarkingConfiguration.h"

GT_DEFINE_TYPE(MapMarkingSystem, "MapMarkingSystem") {}

void MapMarkingSystem::Init(const MapMarkingConfiguration& conf) {
    int32_t capacity = conf.maxTrackPoint;
    if (capacity < 0) {
        GT_CLOG_ERROR("maxTrackPoint " << capacity << " is negative; no marks can be added");
        capacity = 0;
    }
    markMapping_.clear();
    // Every earlier mark is dropped here, but generatedId_ runs on, so an id from before a second
    // Init never matches a new mark.
    marks_.assign(capacity, {});
    lastEmptyIndex_ = 0;
    checkEverySeconds_ = conf.detectInterval;
    if (checkEverySeconds_ <= 0) {
        // A zero interval would check every frame and never count a time-out down.
        GT_CLOG_ERROR("detectInterval " << conf.detectInterval << " is not positive; using 1 s");
        checkEverySeconds_ = 1;
    }
    maxPoints_ = capacity;
}

// A free slot is returned too, with its last owner's data, so callers must look at hasOccupied.
const MapMarkingSystem::Mark* MapMarkingSystem::Slot(int32_t index) const {
    return index >= 0 && index < Capacity() ? &marks_[index] : nullptr;
}

bool MapMarkingSystem::AddMark(const glm::vec3& position, int32_t type, int64_t& id,
                               std::optional<float> timeOut) {
    // The index equals Capacity() exactly when no slot is free; the caller then gets id -1.
    if (lastEmptyIndex_ >= Capacity()) {
        id = -1;
        return false;
    }
    id = generatedId_++;
    const int32_t slot = lastEmptyIndex_;
    Mark& m = marks_[slot];
    m.hasOccupied = true;
    m.id = id;
    m.position = position;
    m.type = type;
    m.hasTimeout = timeOut.has_value();
    // An untimed mark leaves the slot's old timeOut in place; hasTimeout decides whether the
    // number counts.
    if (timeOut) m.timeOut = *timeOut;
    markMapping_[id] = slot;
    // Slots below this one are all taken, so the search can start here. With 4 slots and only slot
    // 2 free, adding a mark moves the index past 3 to 4, which means full.
    int32_t next = slot;
    while (next < Capacity() && marks_[next].hasOccupied) ++next;
    lastEmptyIndex_ = next;
    return true;
}

bool MapMarkingSystem::ChangeProperties(int64_t id, std::optional<glm::vec3> position,
                                        std::optional<float> timeOut, bool removeTimeout) {
    auto it = markMapping_.find(id);
    if (it == markMapping_.end()) return false;
    Mark& m = marks_[it->second];
    if (position) m.position = *position;
    // removeTimeout wins when both it and a new time-out are given.
    if (removeTimeout)
        m.hasTimeout = false;
    else if (timeOut)
        m.timeOut = *timeOut;
    return true;
}

bool MapMarkingSystem::RemoveMark(int64_t id) {
    auto it = markMapping_.find(id);
    if (it == markMapping_.end()) return false;
    const int32_t slot = it->second;
    markMapping_.erase(it);
    marks_[slot].hasOccupied = false;
    // Keeps the index on the lowest free slot: with 3 stored, freeing slot 1 makes it 1, while
    // freeing slot 5 leaves it at 3.
    lastEmptyIndex_ = std::min(lastEmptyIndex_, slot);
    return true;
}

// Copies matching marks in slot order and returns how many were written. It stops once out is
// full, so a result equal to its size may mean that more marks match.
template <class Pred>
int32_t MapMarkingSystem::Query(std::span<MarkPoint> out, Pred&& pred) {
    int32_t n = 0;
    const auto room = static_cast<int32_t>(out.size());
    for (int32_t i = 0; i < Capacity() && n < room; ++i) {
        const Mark& m = marks_[i];
        if (!m.hasOccupied) continue;
        MarkPoint p{m.id, m.position, m.type, std::nullopt};
        if (m.hasTimeout) p.timeOut = static_cast<float>(m.timeOut);
        if (!pred(p)) continue;
        out[n++] = p;
    }
    return n;
}

int32_t MapMarkingSystem::GetAllMarks(std::span<MarkPoint> marks) {
    return Query(marks, [](const MarkPoint&) { return true; });
}

int32_t MapMarkingSystem::GetAllMarksWithinSphere(std::span<MarkPoint> marks, const glm::vec3& position,
                                                  float radius) {
    // Squared lengths avoid a square root, and the border counts as inside: with radius 5, an
    // offset of (3, 0, 4) gives 25 <= 25 and matches.
    const float r2 = radius * radius;
    return Query(marks, [&](const MarkPoint& p) {
        const glm::vec3 d = p.position - position;
        return glm::dot(d, d) <= r2;
    });
}

int32_t MapMarkingSystem::GetAllMarksWithinBounds(std::span<MarkPoint> marks, const engine::Bounds& bounds) {
    const glm::vec3 lo = bounds.Min(), hi = bounds.Max();
    return Query(marks, [&](const MarkPoint& p) {
        return p.position.x >= lo.x && p.position.y >= lo.y && p.position.z >= lo.z && p.position.x <= hi.x &&
               p.position.y <= hi.y && p.position.z <= hi.z;
    });
}

int32_t MapMarkingSystem::GetAllMarksWithPredicate(std::span<MarkPoint> marks,
                                                   const std::function<bool(const MarkPoint&)>& pred) {
    // Calling an empty std::function would throw, so it yields no marks instead.
    if (!pred) return 0;
    return Query(marks, pred);
}

void MapMarkingSystem::LateUpdate() {
    checkTimer_ += engine::Time::DeltaTime();
    if (checkTimer_ <= checkEverySeconds_) return;
    // Subtracting instead of resetting keeps the remainder. With a 1 s interval and 0.4 s frames
    // the timer reaches 1.2, a check runs and 0.2 carries over; after one long frame the backlog
    // is worked off one check per frame.
    checkTimer_ -= checkEverySeconds_;
    for (int32_t i = 0; i < std::min(maxPoints_, Capacity()); ++i) {
        Mark& m = marks_[i];
        if (!m.hasOccupied || !m.hasTimeout) continue;
        // Marks lose the whole interval however recently they were added. At 1 s, a time-out of
        // 2.5 goes to 1.5, 0.5 and -0.5 and ends at the third check, so a mark may go up to an
        // interval early.
        m.timeOut -= checkEverySeconds_;
        // RemoveMark clears the flag and the id entry without resizing marks_, so the loop index
        // and the reference stay valid.
        if (m.timeOut <= 0) RemoveMark(m.id);
    }
}
