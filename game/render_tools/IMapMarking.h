#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Geometry.h"

// The registry of world marks the minimap, HUD and 3D views draw. Ids start at 0 per registry,
// are never reused, and -1 means no mark. Queries walk every slot in order and stop once the
// caller's array is full.
class IMapMarking {
public:
    struct MarkPoint {
        int64_t id = -1;
        glm::vec3 position{0};
        int32_t type = 0;
        std::optional<float> timeOut;
    };

    virtual ~IMapMarking() = default;

    // The registry in use; reads null once it is destroyed.
    static IMapMarking* I() { return instance_.Get(); }
    static void SetI(IMapMarking* registry) { instance_ = engine::Ref<IMapMarking>(registry); }

    virtual bool AddMark(const glm::vec3& position, int32_t type, int64_t& id,
                         std::optional<float> timeOut = std::nullopt) = 0;
    virtual bool ChangeProperties(int64_t id, std::optional<glm::vec3> position, std::optional<float> timeOut,
                                  bool removeTimeout) = 0;
    virtual bool RemoveMark(int64_t id) = 0;
    virtual int32_t GetAllMarks(std::span<MarkPoint> marks) = 0;
    virtual int32_t GetAllMarksWithinSphere(std::span<MarkPoint> marks, const glm::vec3& position,
                                            float radius) = 0;
    virtual int32_t GetAllMarksWithinBounds(std::span<MarkPoint> marks, const engine::Bounds& bounds) = 0;
    virtual int32_t GetAllMarksWithPredicate(std::span<MarkPoint> marks,
                                             const std::function<bool(const MarkPoint&)>& pred) = 0;

private:
    static inline engine::Ref<IMapMarking> instance_;
};
