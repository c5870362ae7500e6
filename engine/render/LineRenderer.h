#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

// Builds a camera-facing ribbon through points, width and colour blended from start to end.
void BuildRibbon(const std::vector<glm::vec3>& points, const std::vector<float>& widths,
                 const std::vector<Color>& colors, const glm::vec3& cameraPosition, bool loop, Mesh& out);

// A polyline drawn as a camera-facing ribbon.
class LineRenderer : public Renderer {
    GT_TYPE(LineRenderer, Renderer)
public:
    LineRenderer();
    ~LineRenderer() override;

    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();

    void SetPositions(std::vector<glm::vec3> p) { positions = std::move(p); }
    int PositionCount() const { return static_cast<int>(positions.size()); }

    bool GetWorldBounds(Bounds& out) const override;
    void CollectDraws(const Camera& camera, std::vector<RenderItem>& out) override;

private:
    std::vector<glm::vec3> WorldPoints() const;
    std::shared_ptr<Mesh> mesh_;
};

// Leaves a fading ribbon behind its moving object.
class TrailRenderer : public Renderer {
    GT_TYPE(TrailRenderer, Renderer)
public:
    TrailRenderer();
    ~TrailRenderer() override;

    float time = 1;  // seconds a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 0.3f, endWidth = 0;
    Color startColor = Color::White(), endColor{1, 1, 1, 0};
    bool emitting = true;

    void Clear() { points_.clear(); }
    // Adds a point by hand (a tracer's start), as if the object had passed there now.
    void AddPosition(const glm::vec3& position);
    int PositionCount() const { return static_cast<int>(points_.size()); }

    bool GetWorldBounds(Bounds& out) const override;
    void CollectDraws(const Camera& camera, std::vector<RenderItem>& out) override;

protected:
    void LateUpdate() override;

private:
    struct Point {
        glm::vec3 position;
        float born;
    };
    std::vector<Point> points_;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
