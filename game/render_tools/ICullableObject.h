#pragma once

// What a consumer of culling results reads: two change flags it clears itself, the band and
// the visibility.
class ICullableObject {
public:
    virtual ~ICullableObject() = default;
    virtual bool HasVisibleChanged() const = 0;
    virtual void SetHasVisibleChanged(bool value) = 0;
    virtual bool HasLODChanged() const = 0;
    virtual void SetHasLODChanged(bool value) = 0;
    virtual int LOD() const = 0;
    virtual bool IsVisible() const = 0;
};
