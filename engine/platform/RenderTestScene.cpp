/*
 * Builds a small demo scene entirely in code. RegisterRenderTestScene hands the Build function to
 * the world's scene registry, and Build fills the Scene it is given with a camera, two lights, a
 * set of shapes and the sprite, line, trail and particle objects. Two helpers carry the repeated
 * work: MakeMaterial makes a tinted material for a shader, and Shape joins a primitive mesh and a
 * material into an object. After that, motion comes from components: OrbitCamera moves the view
 * and Circler moves the trail's object.
 */
#include "engine/platform/RenderTestScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/OrbitCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Circles its object so the trail has something to follow.
class Circler : public Component {
public:
    glm::vec3 centre{0};
    // Scene units and radians per second: at speed 1 a lap takes 2 pi, about 6.3 seconds.
    float radius = 3, speed = 1;

protected:
    void Update() override {
        // The angle comes from the running time, not from a per-frame sum, so the path does not
        // depend on the frame rate. With the trail's centre (0, 2.5, 0), angle 0 gives (3, 2.5, 0)
        // and a quarter turn gives (0, 2.5, 3).
        float a = Time::TimeSinceStart() * speed;
        GetTransform().SetPosition(centre + glm::vec3(std::cos(a) * radius, 0, std::sin(a) * radius));
    }
};

// Each call makes a new material, so later settings on it touch no other shape unless the caller
// passes the same pointer on.
std::shared_ptr<Material> MakeMaterial(const char* shader, Color c) {
    auto m = std::make_shared<Material>(Shader::Find(shader));
    m->SetMainColor(c);
    return m;
}

GameObject* Shape(Scene& s, const char* name, PrimitiveType type, glm::vec3 pos, std::shared_ptr<Material> m,
                  glm::vec3 scale = glm::vec3(1)) {
    GameObject* go = s.CreateObject(name);
    go->GetTransform().SetPosition(pos);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::GetPrimitive(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
    return go;
}

void Build(Scene& s) {
    RenderSettings& rs = RenderSettings::Get();
    // The crates, the farthest shapes, lie about 9 units from the orbit target, so from the
    // starting distance of 14 they are nearer than the fog start. Zooming out toward OrbitCamera's
    // limit of 200 passes the fog end.
    rs.fog = true;
    rs.fogStartDistance = 30;
    rs.fogEndDistance = 120;

    GameObject* cam = s.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    // Beyond the orbit camera's maxDistance of 200, so the target is not clipped when fully zoomed
    // out.
    cam->AddComponent<Camera>()->farClipPlane = 500;
    auto* orbit = cam->AddComponent<OrbitCamera>();
    orbit->distance = 14;

    GameObject* sun = s.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->intensity = 1.0f;

    GameObject* lamp = s.CreateObject("Lamp");
    lamp->GetTransform().SetPosition({3, 1.5f, -2});
    auto* point = lamp->AddComponent<Light>();
    point->type = LightType::Point;
    point->color = Color(1, 0.6f, 0.2f, 1);
    point->intensity = 2;
    // Reaches the cube, about 3.7 units away, but not the car body at about 7.9 or the crates
    // behind it.
    point->range = 6;

    auto ground = MakeMaterial("Gridtown/Lit", Color::White());
    ground->SetMainTexture(Texture2D::Load("textures/Checker.png"));
    ground->SetVector("_MainTex_ST", {8, 8, 0, 0});
    Shape(s, "Ground", PrimitiveType::Plane, {0, 0, 0}, ground, {4, 1, 4});

    Shape(s, "Cube", PrimitiveType::Cube, {0, 0.5f, 0}, MakeMaterial("Gridtown/Lit", {0.85f, 0.2f, 0.15f}));
    Shape(s, "Sphere", PrimitiveType::Sphere, {-2.5f, 0.5f, 0},
          MakeMaterial("Gridtown/Lit", {0.2f, 0.45f, 0.9f}));
    Shape(s, "Capsule", PrimitiveType::Capsule, {2.5f, 1, 0},
          MakeMaterial("Gridtown/Lit", {0.9f, 0.8f, 0.2f}));
    Shape(s, "Cylinder", PrimitiveType::Cylinder, {0, 1, 3},
          MakeMaterial("Gridtown/Unlit", {0.3f, 0.8f, 0.4f}));

    auto body = MakeMaterial("Gridtown/VehicleBody", {0.9f, 0.9f, 0.95f});
    body->SetColor("_DecalPColor", Color(0.1f, 0.2f, 0.8f, 1));
    body->SetTexture("_DecalTex", Texture2D::Load("textures/Checker.png"));
    body->SetFloat("_Metallic", 0.6f);
    body->SetFloat("_Glossiness", 0.8f);
    Shape(s, "Car body", PrimitiveType::Cube, {-3, 0.5f, 3}, body, {2, 0.8f, 1});

    auto hair = MakeMaterial("Gridtown/HairTint", {0.6f, 0.35f, 0.15f});
    hair->SetFloat("_HueShift", 0.5f);
    Shape(s, "Hair", PrimitiveType::Sphere, {3, 0.5f, 3}, hair, {0.8f, 0.8f, 0.8f});

    Shape(s, "Glass", PrimitiveType::Cube, {0, 1, -2.5f},
          MakeMaterial("Gridtown/Transparent", {0.5f, 0.8f, 1, 0.4f}), {3, 2, 0.1f});

    // A row of instanced boxes.
    auto crate = MakeMaterial("Gridtown/Lit", {0.6f, 0.45f, 0.3f});
    // All twelve boxes take the same material pointer; calling MakeMaterial inside the loop would
    // give each its own and end the sharing. Their x runs from -6 to 5 in steps of 1.
    for (int i = 0; i < 12; ++i)
        Shape(s, "Crate", PrimitiveType::Cube, {-6.0f + i, 0.25f, 7}, crate, glm::vec3(0.5f));

    GameObject* sprite = s.CreateObject("Sprite");
    sprite->GetTransform().SetPosition({-5, 1.5f, 0});
    auto* sr = sprite->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(Texture2D::Load("textures/Checker.png"), 48);
    sr->color = Color(1, 1, 1, 0.9f);

    GameObject* line = s.CreateObject("Line");
    auto* lr = line->AddComponent<LineRenderer>();
    lr->positions = {{-6, 0.1f, -4}, {-3, 2, -4}, {0, 0.1f, -5}, {3, 2, -4}, {6, 0.1f, -4}};
    lr->startWidth = 0.15f;
    lr->endWidth = 0.05f;
    lr->startColor = Color(1, 0.2f, 0.2f, 1);
    lr->endColor = Color(0.2f, 0.2f, 1, 1);

    GameObject* runner = s.CreateObject("Trail");
    runner->AddComponent<Circler>()->centre = {0, 2.5f, 0};
    auto* trail = runner->AddComponent<TrailRenderer>();
    trail->startColor = Color(1, 1, 0.3f, 1);

    GameObject* fountain = s.CreateObject("Particles");
    fountain->GetTransform().SetPosition({5, 0.2f, -3});
    fountain->GetTransform().SetEulerAngles({-90, 0, 0});
    auto* ps = fountain->AddComponent<ParticleSystem>();
    ps->startColor = Color(1, 0.7f, 0.3f, 1);
    ps->emissionRate = 40;
    ps->gravityModifier = 0.3f;
    ps->startSize = 0.25f;
    ps->endSizeMultiplier = 0.2f;
}

}  // namespace

void RegisterRenderTestScene(World& world) {
    world.Scenes().RegisterCodeScene(kRenderTestScene, Build);
}

}  // namespace engine
