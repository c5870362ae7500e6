/*
 * Chooses the set of services the game runs with and builds the publisher set on the services
 * object. SelectServices just registers a function pointer with ThirdPartyPlugin; the components
 * are added when InstallPublisherServices is called. From then on the pump component delivers SDK
 * completions each frame.
 */
#include "game/publisher/PublisherServices.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/SdkStandIns.h"
#include "game/publisher/AdsImpl.h"
#include "game/publisher/AnalyticsImpl.h"
#include "game/publisher/RemoteConfigImpl.h"
#include "game/publisher/ReviewAndNotifications.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(SdkDispatcherPump, "SdkDispatcherPump") {}

void SdkDispatcherPump::Update() {
    engine::sdk::Dispatcher::Pump();
}

// The SDK script is loaded before any component is added. A failed overlay is logged and the
// components stay in place.
void InstallPublisherServices(engine::GameObject& services) {
    engine::sdk::Script::LoadDefault();
    engine::sdk::CallRecord::Append("services", "Start", {{"set", "publisher"}});
    // Each type is looked up before it is added, so a component already on the object is kept and
    // not doubled.
    if (!services.GetComponent<SdkDispatcherPump>()) services.AddComponent<SdkDispatcherPump>();
    if (!services.GetComponent<AnalyticsImpl>()) services.AddComponent<AnalyticsImpl>();
    if (!services.GetComponent<RemoteConfigImpl>()) services.AddComponent<RemoteConfigImpl>();
    if (!services.GetComponent<AdsMediation>()) services.AddComponent<AdsMediation>();
    if (!services.GetComponent<AdsAlternative>()) services.AddComponent<AdsAlternative>();
    if (!services.GetComponent<AdsImpl>()) services.AddComponent<AdsImpl>();
    if (!services.GetComponent<InappReviewImpl>()) services.AddComponent<InappReviewImpl>();
    if (!services.GetComponent<INotificationImpl>()) services.AddComponent<INotificationImpl>();
    // The ad placeholders and the force-online gate come only with this set: the default run
    // has no gate and plays offline.
    if (!engine::Instantiate(engine::TemplateRef{"ui/PublisherOverlay.json"}))
        GT_LOG_ERROR("ui/PublisherOverlay.json failed to load: no ad placeholders and no force-online gate");
}

// The match is exact, so "Publisher" returns false; an unknown name leaves the earlier choice in
// place.
bool SelectServices(const std::string& name) {
    if (name == "fallback") {
        ThirdPartyPlugin::SetServiceSet(nullptr);
        return true;
    }
    if (name == "publisher") {
        ThirdPartyPlugin::SetServiceSet(&InstallPublisherServices);
        return true;
    }
    return false;
}
