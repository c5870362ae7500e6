#pragma once
#include <string>

#include "engine/core/Asset.h"

// One effect; the effect pool builds one group of pooled copies per id.
class FXVisualData : public engine::Asset {
    GT_TYPE(FXVisualData, engine::Asset)
public:
    std::string VisualID;
    engine::TemplateRef VisualObject;
};
