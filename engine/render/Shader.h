#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Texture;

enum class ShaderKind { Lit, Unlit, Transparent, VehicleBody, HairTint, Sprite, Particle, Line, Blit };
enum class BlendMode { Opaque, Alpha, Additive };

// The engine's own shaders, found by name ("Gridtown/Lit", "Gridtown/Unlit",
// "Gridtown/Transparent", "Gridtown/VehicleBody", "Gridtown/HairTint", "Gridtown/Sprite",
// "Gridtown/Particle", "Gridtown/Line", "Gridtown/Blit"). Lit shaders take one directional light,
// up to four point lights, ambient light and distance fog.
class Shader {
public:
    static const Shader* Find(std::string_view name);
    static const Shader* Get(ShaderKind kind);
    static const std::vector<const Shader*>& All();

    // Property names to ids; the same name always gives the same id.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& Name() const { return name_; }
    ShaderKind Kind() const { return kind_; }
    BlendMode Blend() const { return blend_; }
    int RenderQueue() const { return queue_; }
    bool Lit() const {
        return kind_ == ShaderKind::Lit || kind_ == ShaderKind::VehicleBody || kind_ == ShaderKind::HairTint;
    }

    Shader(std::string name, ShaderKind kind, BlendMode blend, int queue)
        : name_(std::move(name)), kind_(kind), blend_(blend), queue_(queue) {}

private:
    std::string name_;
    ShaderKind kind_;
    BlendMode blend_;
    int queue_;
};

// Ids of the properties the shaders read.
namespace ShaderIds {
extern const int MainTex, Color, MainTexST, DecalTex, DecalPColor, DecalSColor, HueShift, Saturation,
    Brightness, Metallic, Glossiness, EmissionColor, Cutoff, Stencil, StencilComp, StencilOp, ColorMask;
}

// Named values shared by materials and property blocks.
class PropertySheet {
public:
    enum class Type { Float, Vector, Texture, Matrix };
    struct Entry {
        int id = 0;
        Type type = Type::Float;
        glm::vec4 vector{0};
        glm::mat4 matrix{1};
        std::shared_ptr<Texture> texture;
    };

    void SetFloat(int id, float v);
    void SetVector(int id, const glm::vec4& v);
    void SetTexture(int id, std::shared_ptr<Texture> t);
    void SetMatrix(int id, const glm::mat4& m);
    const Entry* Find(int id) const;
    bool GetFloat(int id, float& out) const;
    bool GetVector(int id, glm::vec4& out) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    bool Remove(int id);
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    bool operator==(const PropertySheet& o) const;

private:
    Entry& Slot(int id, Type type);
    std::vector<Entry> entries_;  // sorted by id
};

}  // namespace engine
