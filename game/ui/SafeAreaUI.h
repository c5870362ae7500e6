#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

// Keeps a bar clear of the banner: Full_Scale moves the rect's top edge down by the inset;
// AnchorTop makes its height the inset, between minMaxValue.x and minMaxValue.y.
class SafeAreaUI : public engine::Component {
    GT_TYPE(SafeAreaUI, engine::Component)
public:
    enum class Type { Full_Scale = 0, AnchorTop = 1 };

    engine::Ref<engine::RectTransform> rect;
    Type safeAreaType = Type::Full_Scale;
    glm::vec2 minMaxValue{0, 0};

    void SafeAreaUI_OnTopHeightUpdated(float value);
    // Report these insets as the banner policy would.
    void TestSetArea70();
    void TestSetArea0();
    void TestSetArea120();

protected:
    void Awake() override;
    void OnDestroy() override;
};
