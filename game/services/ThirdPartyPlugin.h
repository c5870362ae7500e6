#pragma once
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/IAds.h"
#include "game/services/IAnalytics.h"
#include "game/services/IInappReview.h"
#include "game/services/INotification.h"
#include "game/services/IRemoteConfig.h"
#include "game/services/IThirdparty.h"

// The entry point to every outside service. At creation it binds, per interface, the first
// component of its own object that implements it; an interface nothing implements is bound to a
// do-nothing fallback added to the object, so callers may call without testing. When it starts it
// initialises every service component once, in component order.
class ThirdPartyPlugin : public engine::Component {
    GT_TYPE(ThirdPartyPlugin, engine::Component)
public:
    static IAds* Ads() { return ads_.Get(); }
    static void SetAds(IAds* v) { ads_ = v; }
    static IRemoteConfig* RemoteConfig() { return remoteConfig_.Get(); }
    static void SetRemoteConfig(IRemoteConfig* v) { remoteConfig_ = v; }
    static IAnalytics* Analytics() { return analytics_.Get(); }
    static void SetAnalytics(IAnalytics* v) { analytics_ = v; }
    static IInappReview* InappReview() { return inappReview_.Get(); }
    static void SetInappReview(IInappReview* v) { inappReview_ = v; }
    static INotification* Notification() { return notification_.Get(); }
    static void SetNotification(INotification* v) { notification_ = v; }

    // A service set that adds its components to the entry point's object before it binds; they
    // serve ahead of the do-nothing fallback. Null: the object's own components as listed.
    using ServiceSet = std::function<void(engine::GameObject&)>;
    static void SetServiceSet(ServiceSet set) { serviceSet_ = std::move(set); }

    // The service mapped under exactly the concrete type T (not a base), or null.
    template <class T>
    static T* GetCustom() {
        for (const auto& e : mapping_)
            if (e.type == std::type_index(typeid(T)))
                if (IThirdparty* s = e.service.Get()) return dynamic_cast<T*>(s);
        return nullptr;
    }

protected:
    void Awake() override;
    void Start() override;

private:
    struct Mapped {
        std::type_index type;
        engine::Ref<IThirdparty> service;
    };

    static inline engine::Ref<IAds> ads_;
    static inline engine::Ref<IRemoteConfig> remoteConfig_;
    static inline engine::Ref<IAnalytics> analytics_;
    static inline engine::Ref<IInappReview> inappReview_;
    static inline engine::Ref<INotification> notification_;
    static inline std::vector<Mapped> mapping_;
    static inline ServiceSet serviceSet_;
};
