/*
 * Declares the slot-based store behind the IMapMarking interface. Callers hold ids, never slot
 * numbers, and markMapping_ joins the two. Three things must change together: a slot's hasOccupied
 * flag, its id entry and lastEmptyIndex_.
 */
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "game/render_tools/IMapMarking.h"

class MapMarkingConfiguration;

// Fixed slots sized by the configuration; the lowest free slot is reused, ids are not. Timed
// marks lose the interval at each check, at most one check per frame after the updates.
class MapMarkingSystem : public engine::Component, public IMapMarking {
    GT_TYPE(MapMarkingSystem, engine::Component)
public:
    // The other members mean something only while hasOccupied is set, and timeOut only while
    // hasTimeout is set too.
    struct Mark {
        bool hasOccupied = false;
        int64_t id = -1;
        glm::vec3 position{0};
        int32_t type = 0;
        bool hasTimeout = false;
        double timeOut = 0;
    };

    void Init(const MapMarkingConfiguration& conf);
    void Dispose() {}

    bool AddMark(const glm::vec3& position, int32_t type, int64_t& id,
                 std::optional<float> timeOut = std::nullopt) override;
    bool ChangeProperties(int64_t id, std::optional<glm::vec3> position, std::optional<float> timeOut,
                          bool removeTimeout) override;
    bool RemoveMark(int64_t id) override;
    int32_t GetAllMarks(std::span<MarkPoint> marks) override;
    int32_t GetAllMarksWithinSphere(std::span<MarkPoint> marks, const glm::vec3& position,
                                    float radius) override;
    int32_t GetAllMarksWithinBounds(std::span<MarkPoint> marks, const engine::Bounds& bounds) override;
    int32_t GetAllMarksWithPredicate(std::span<MarkPoint> marks,
                                     const std::function<bool(const MarkPoint&)>& pred) override;

    int32_t Capacity() const { return static_cast<int32_t>(marks_.size()); }
    // The pointer refers into marks_, so a later Init can invalidate it.
    const Mark* Slot(int32_t index) const;
    int32_t LastEmptyIndex() const { return lastEmptyIndex_; }

protected:
    void LateUpdate() override;

private:
    template <class Pred>
    int32_t Query(std::span<MarkPoint> out, Pred&& pred);

    // Seconds gathered since the last check, including what that check left over.
    double checkTimer_ = 0;
    // The next id to give out; it only goes up.
    int64_t generatedId_ = 0;
    std::vector<Mark> marks_;
    std::unordered_map<int64_t, int32_t> markMapping_;
    // The lowest free slot, or Capacity() when all are taken.
    int32_t lastEmptyIndex_ = 0;
    double checkEverySeconds_ = 0;
    int32_t maxPoints_ = 0;
};
