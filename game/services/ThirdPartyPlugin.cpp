/*
 * Connects the game to its outside services in two steps. Awake lets the service set add its
 * components, binds each of the five interface slots, and fills what is left with a
 * DummyThirdParty. Start then maps the IThirdparty components by concrete type and initialises
 * them. The slots and the map are static, so callers reach them without holding the component.
 */
#include "game/services/ThirdPartyPlugin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/DummyThirdParty.h"

GT_DEFINE_TYPE(ThirdPartyPlugin, "ThirdPartyPlugin") {}

namespace {
// With preferSet the first implementer that is not a DummyThirdParty wins, even when a fallback
// sits earlier on the object; if there is no other, the plain first match stands. Names of unbound
// interfaces collect in missing as "IAds, IAnalytics".
template <class I>
void Bind(engine::GameObject& go, engine::Ref<I>& slot, const char* name, std::string& missing,
          bool preferSet) {
    I* found = go.GetComponent<I>();
    if (preferSet)
        for (I* c : go.GetComponents<I>())
            if (!dynamic_cast<DummyThirdParty*>(c)) {
                found = c;
                break;
            }
    slot = engine::Ref<I>(found);
    if (!found) missing += missing.empty() ? name : std::string(", ") + name;
}
}  // namespace

void ThirdPartyPlugin::Awake() {
    engine::World::DontDestroyOnLoad(&GetGameObject());
    engine::GameObject& go = GetGameObject();
    const bool preferSet = static_cast<bool>(serviceSet_);
    if (preferSet) serviceSet_(go);
    std::string missing;
    Bind(go, ads_, "IAds", missing, preferSet);
    Bind(go, remoteConfig_, "IRemoteConfig", missing, preferSet);
    Bind(go, analytics_, "IAnalytics", missing, preferSet);
    Bind(go, inappReview_, "IInappReview", missing, preferSet);
    Bind(go, notification_, "INotification", missing, preferSet);
    if (!missing.empty()) {
        // Callers call the services without testing for none.
        GT_CLOG_WARNING("nothing on '" << go.GetName() << "' implements " << missing
                                       << "; the do-nothing fallback serves them");
        // One fallback instance serves every unbound slot; slots already bound are left alone.
        auto* fallback = go.AddComponent<DummyThirdParty>();
        if (!ads_) ads_ = engine::Ref<IAds>(static_cast<IAds*>(fallback));
        if (!remoteConfig_) remoteConfig_ = engine::Ref<IRemoteConfig>(static_cast<IRemoteConfig*>(fallback));
        if (!analytics_) analytics_ = engine::Ref<IAnalytics>(static_cast<IAnalytics*>(fallback));
        if (!inappReview_) inappReview_ = engine::Ref<IInappReview>(static_cast<IInappReview*>(fallback));
        if (!notification_) notification_ = engine::Ref<INotification>(static_cast<INotification*>(fallback));
    }
    // The map is static, so entries from an earlier instance would make Start take its own
    // services for duplicates.
    mapping_.clear();
}

void ThirdPartyPlugin::Start() {
    for (IThirdparty* service : GetGameObject().GetComponents<IThirdparty>()) {
        // typeid of the dereferenced pointer gives the concrete class, which is the key GetCustom
        // compares with.
        std::type_index type(typeid(*service));
        bool duplicate = false;
        for (const auto& e : mapping_) duplicate = duplicate || e.type == type;
        if (duplicate) {
            // A configuration error; the others still start.
            GT_CLOG_ERROR("a second service of the same type on '" << GetGameObject().GetName()
                                                                   << "' is skipped");
            continue;
        }
        mapping_.push_back({type, engine::Ref<IThirdparty>(service)});
    }
    // Initialisation waits until the map is complete, so one service's Initialize can find another
    // through GetCustom.
    for (const auto& e : mapping_)
        if (IThirdparty* s = e.service.Get()) s->Initialize();
}
