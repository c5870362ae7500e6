/*
 * Fills the developer mission tab with title and content rows from a test data asset. Start calls
 * TestContent, which passes the asset's first mission to LoadContent. That method keeps the
 * template row, removes the other rows, and then writes the first element into the template and
 * each later one into a fresh copy, so it can be called repeatedly without rows piling up.
 */
#include "game/missions/ui/TabMissionUI.h"

#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/framework/dev/DevTools.h"
#include "game/missions/ui/TabMissionElementUI.h"

GT_DEFINE_TYPE(MissionElement, "MissionElement") {
    t.Field("Title", &MissionElement::Title).Field("Content", &MissionElement::Content);
}
GT_DEFINE_TYPE(MissionDataWrapper, "MissionDataWrapper") {
    t.Field("elements", &MissionDataWrapper::elements);
}
GT_DEFINE_TYPE(MissionTestDataWrapper, "MissionTestDataWrapper") {
    t.Field("missions", &MissionTestDataWrapper::missions);
}

namespace Core::Test::UI {

GT_DEFINE_TYPE(TabMissionElementUI, "TabMissionElementUI") {
    t.Field("Title", &TabMissionElementUI::Title).Field("Content", &TabMissionElementUI::Content);
}
GT_DEFINE_TYPE(TabMissionUI, "TabMissionUI") {
    t.Field("_rootTransform", &TabMissionUI::_rootTransform)
        .Field("sampleRow", &TabMissionUI::sampleRow)
        .Field("testData", &TabMissionUI::testData);
}

void TabMissionElementUI::SetContent(const std::string& title, const std::string& content) {
    // Either text may be missing from a row; the other is still set.
    if (engine::Text* t = Title.Get()) t->SetText(title);
    if (engine::Text* t = Content.Get()) t->SetText(content);
}

void TabMissionUI::LoadContent(const MissionDataWrapper& wrapper) {
    engine::Transform* root = _rootTransform.Get();
    TabMissionElementUI* sample = sampleRow.Get();
    if (!root || !sample) return;
    // The rows are gathered before any is detached, because detaching shifts the indices of the
    // remaining children. Counting starts at 1 to spare the template at index 0.
    std::vector<engine::GameObject*> extra;
    for (size_t i = 1; i < root->ChildCount(); ++i) extra.push_back(&root->GetChild(i)->GetGameObject());
    // Out of the list at once, so the copies made below are the only rows after the template.
    for (engine::GameObject* go : extra) {
        go->GetTransform().SetParent(nullptr, false);
        engine::World::Destroy(go);
    }
    // With no elements the old copies are already gone, and the template row keeps the text it
    // had.
    if (wrapper.elements.empty()) return;
    sample->SetContent(wrapper.elements[0].Title, wrapper.elements[0].Content);
    // The template shows element 0, so three elements need two copies, for elements 1 and 2.
    for (size_t i = 1; i < wrapper.elements.size(); ++i) {
        // Each copy is taken after the template was filled, so it starts with element 0's text
        // until SetContent replaces it.
        engine::GameObject* copy = engine::Instantiate(sample->GetGameObject(), root);
        if (TabMissionElementUI* row = copy ? copy->GetComponent<TabMissionElementUI>() : nullptr)
            row->SetContent(wrapper.elements[i].Title, wrapper.elements[i].Content);
    }
}

void TabMissionUI::Awake() {
    DevTools::Off(*this);
}

void TabMissionUI::TestContent() {
    // Only the first mission is shown. Without an asset, or with an empty one, the rows stay as
    // they are.
    if (testData && !testData->missions.empty()) LoadContent(testData->missions.front());
}

}  // namespace Core::Test::UI
