/*
 * Streams breakable props in and out around a camera. Awake sizes the arrays and sets up the
 * culling group, then Start fills them from the config, so Awake has to run first. Each fixed step
 * turns the culling query into a band per place and then acts on the places whose band changed,
 * taking props from a pool or giving them back. A prop carries the index of its place as its id,
 * and the callbacks set in CreateProp use that id to free the place and start its respawn wait.
 */
#include "game/world/props/DestructibleObjectSpawner.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

GT_DEFINE_TYPE(DestructibleObjectSpawner, "DestructibleObjectSpawner") {
    using S = DestructibleObjectSpawner;
    t.Field("defaultCamera", &S::defaultCamera)
        .Field("maxSupportElement", &S::maxSupportElement)
        .Field("config", &S::config)
        .Field("defaultDistanceBands", &S::defaultDistanceBands)
        .Field("rootSpawner", &S::rootSpawner);
}

void DestructibleObjectSpawner::Awake() {
    // A negative limit becomes 0; cast directly to size_t it would ask for an enormous array.
    const size_t capacity = static_cast<size_t>(std::max(maxSupportElement, 0));
    elements.assign(capacity, {});
    boundingSpheres.assign(capacity, {});
    queryArray.assign(capacity, 0);
    cullingGroup = std::make_unique<engine::CullingGroup>();
    // Start later writes the spheres into this same storage and passes on only their count, so
    // boundingSpheres must not be resized after this call.
    cullingGroup->SetBoundingSpheres(boundingSpheres.data(), static_cast<int>(capacity));
    cullingGroup->SetBoundingSphereCount(0);
    cullingGroup->SetBoundingDistances(defaultDistanceBands);
    engine::Camera* cam = defaultCamera.Get();
    cullingGroup->SetTargetCamera(cam);
    // Band distances are measured from the camera's transform, when a camera is set.
    cullingGroup->SetDistanceReferencePoint(cam ? &cam->GetTransform() : nullptr);
}

void DestructibleObjectSpawner::Start() {
    profiles.clear();
    // Profiles are keyed by id, so of two entries with the same id the later one wins.
    if (config)
        for (const auto& p : config->profiles) profiles[p.id] = p;
    // Profiles whose template can't make a prop are removed before placements are read, so their
    // groups are skipped below. Each accepted profile starts with one prop in its pool.
    for (auto it = profiles.begin(); it != profiles.end();)
        it = CheckTemplate(it->second) ? std::next(it) : profiles.erase(it);

    count = 0;
    size_t dropped = 0;
    const int capacity = static_cast<int>(elements.size());
    if (config)
        for (const auto& group : config->scenePropByProfiles) {
            auto profile = profiles.find(group.profileId);
            if (profile == profiles.end()) {
                GT_LOG_WARNING("DestructibleObjectSpawner: group '" << group.comment << "' names profile "
                                                                    << group.profileId << ", which does not exist; skipped");
                continue;
            }
            for (const auto& prop : group.sceneProps) {
                // Counting continues past the limit so that one warning can give the total: 2100
                // valid placements with a limit of 2048 report 52 dropped.
                if (count >= capacity) {
                    ++dropped;
                    continue;
                }
                const int i = count++;
                // Spheres and elements share one index, which is how a query result leads back to
                // its place. The offset is added without the prop's rotation: position (10, 0, 5)
                // with offset (0, 2, 0) centres the sphere at (10, 2, 5).
                boundingSpheres[i] = {prop.position + profile->second.cullingLocalPosition, profile->second.cullingRadius};
                elements[i] = {};
                elements[i].typeId = group.profileId;
                elements[i].position = prop.position;
                elements[i].rotation = prop.rotation;
            }
        }
    if (dropped > 0)
        GT_LOG_WARNING("DestructibleObjectSpawner: " << dropped << " placements beyond maxSupportElement ("
                                                     << capacity << ") dropped");
    if (cullingGroup) cullingGroup->SetBoundingSphereCount(count);
}

void DestructibleObjectSpawner::FixedUpdate() {
    CalculateLastResults();
    HandleLODChanges();
}

void DestructibleObjectSpawner::OnDestroy() {
    cullingGroup.reset();
}

// Every place starts the step as out of range, and only those found in a band are given its
// number. The result is then compared with the previous step, so a place that stays in its band
// raises no change.
void DestructibleObjectSpawner::CalculateLastResults() {
    for (int i = 0; i < count; ++i) elements[i].queryLOD = -1;
    if (cullingGroup) {
        const int bands = cullingGroup->BandCount();
        for (int b = 0; b < bands; ++b) {
            // queryArray is as long as elements, so one band can return every place at once.
            const int found = cullingGroup->QueryIndices(b, queryArray.data(), static_cast<int>(queryArray.size()), 0);
            for (int k = 0; k < found; ++k) elements[queryArray[k]].queryLOD = b;
        }
    }
    for (int i = 0; i < count; ++i) {
        DestructibleElement& e = elements[i];
        if (e.lod != e.queryLOD) {
            e.lod = e.queryLOD;
            e.hasChangedLOD = true;
        }
    }
}

// Acts only on a change of band. With distances 40 and 60, a place coming from 70 to 50 stays
// empty, at 30 it gets a prop, back at 50 it keeps it, and at 70 the prop is pooled. The gap
// between the bands stops props from flickering at one border.
void DestructibleObjectSpawner::HandleLODChanges() {
    for (int i = 0; i < count; ++i) {
        DestructibleElement& e = elements[i];
        if (!e.hasChangedLOD) continue;
        // The flag is used up even if nothing can be placed, so an empty place is tried again only
        // after another band change.
        e.hasChangedLOD = false;
        if (e.lod == -1) {
            if (IDestructibleObject* prop = e.dObject.Get()) {
                // isAlive stays as it was: an unbroken prop that went out of range returns without
                // a respawn wait.
                ReturnPoolObject(prop);
                e.dObject.Reset();
            }
            continue;
        }
        if (e.lod != 0) continue;
        if (!e.isAlive) {
            // A prop broken at 100 s with a respawn time of 30 is due after 130 s. Entering the
            // near band at 120 s leaves the place empty; a fresh entry at 140 s fills it.
            if (engine::Time::TimeAsDouble() > e.nextRespawnTime)
                e.isAlive = true;
            else
                continue;
        }
        // The prop is still there when the place only moved to the far band and back.
        if (e.dObject) continue;
        IDestructibleObject* prop = GetPoolObject(e.typeId);
        if (!prop) continue;
        prop->ResetStatus(e.position, e.rotation);
        // The id ties the prop to its place; ProfileOf and OnObjectUnlinked look the element up by
        // it.
        prop->SetId(i);
        e.dObject = prop;
    }
}

// Takes the prop that has waited longest and builds one only when the pool holds no living prop.
IDestructibleObject* DestructibleObjectSpawner::GetPoolObject(int typeId) {
    std::vector<engine::Ref<IDestructibleObject>>& pool = pools[typeId];
    while (!pool.empty()) {
        IDestructibleObject* prop = pool.front().Get();
        pool.erase(pool.begin());
        if (!prop) continue;  // destroyed from outside meanwhile
        prop->SetActive(true);
        return prop;
    }
    auto profile = profiles.find(typeId);
    if (profile == profiles.end()) return nullptr;
    IDestructibleObject* prop = CreateProp(profile->second);
    if (prop) prop->SetActive(true);
    return prop;
}

IDestructibleObject* DestructibleObjectSpawner::CreateProp(const DestructibleObjectSpawnerConfig::Profile& profile) {
    engine::GameObject* go = engine::Instantiate(profile.template_, rootSpawner.Get(), false);
    if (!go) return nullptr;
    IDestructibleObject* prop = go->GetComponent<IDestructibleObject>();
    if (!prop) {
        engine::World::Destroy(go);
        return nullptr;
    }
    // Both callbacks hold Refs, because either the spawner or the prop can be destroyed before a
    // break is reported.
    engine::Ref<DestructibleObjectSpawner> self(this);
    engine::Ref<IDestructibleObject> handle(prop);
    prop->SetOnObjectDestroyed([self, handle] {
        DestructibleObjectSpawner* spawner = self.Get();
        IDestructibleObject* p = handle.Get();
        if (!spawner || !p) return;
        // Unlinking comes first, so the place no longer refers to the prop when it enters the
        // pool.
        spawner->OnObjectUnlinked(p);
        spawner->ReturnPoolObject(p);
    });
    prop->SetOnObjectUnlinked([self, handle] {
        if (DestructibleObjectSpawner* spawner = self.Get())
            if (IDestructibleObject* p = handle.Get()) spawner->OnObjectUnlinked(p);
    });
    return prop;
}

bool DestructibleObjectSpawner::CheckTemplate(const DestructibleObjectSpawnerConfig::Profile& profile) {
    // A prop already in the pool proves the template works, so no second one is made.
    if (!pools[profile.id].empty()) return true;
    IDestructibleObject* prop = CreateProp(profile);
    if (!prop) {
        GT_LOG_WARNING("DestructibleObjectSpawner: profile " << profile.id << " ('" << profile.name << "'): template '"
                                                             << profile.template_.address
                                                             << "' makes no prop; its places are skipped");
        return false;
    }
    pools[profile.id].emplace_back(prop);
    return true;
}

// A pooled prop keeps the id of its last place. That still gives the right profile, since a
// place's typeId doesn't change after Start.
const DestructibleObjectSpawnerConfig::Profile* DestructibleObjectSpawner::ProfileOf(const IDestructibleObject* prop) const {
    const int i = prop->Id();
    if (i < 0 || i >= count) return nullptr;
    auto it = profiles.find(elements[i].typeId);
    return it == profiles.end() ? nullptr : &it->second;
}

void DestructibleObjectSpawner::ReturnPoolObject(IDestructibleObject* prop) {
    if (!prop) return;
    const DestructibleObjectSpawnerConfig::Profile* profile = ProfileOf(prop);
    // Hidden even when no profile is found; such a prop is then left out of the pools.
    prop->SetActive(false);
    if (!profile) return;
    std::vector<engine::Ref<IDestructibleObject>>& pool = pools[profile->id];
    // A break reported twice in one frame must not put the prop in its pool twice.
    for (const auto& pooled : pool)
        if (pooled.Get() == prop) return;
    pool.emplace_back(prop);
}

void DestructibleObjectSpawner::OnObjectUnlinked(IDestructibleObject* prop) {
    if (!prop) return;
    const DestructibleObjectSpawnerConfig::Profile* profile = ProfileOf(prop);
    if (!profile) return;
    DestructibleElement& e = elements[prop->Id()];
    // A prop can unlink early and report its destruction later. By then the place may be empty or
    // hold a newer prop, and the late report must not clear it or restart the wait.
    if (e.dObject.Get() != prop) return;
    e.isAlive = false;
    e.dObject.Reset();
    e.nextRespawnTime = engine::Time::TimeAsDouble() + profile->respawnTime;
}
