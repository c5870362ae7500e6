#pragma once
// The generators' one-line JSON: members separated by ", ", numbers through the generator's own
// formatter so the text is the same wherever it is generated.
#include <string>

#include "engine/core/Value.h"

namespace gridtown::tools {

template <class NumberFormat>
std::string OneLineJson(const engine::Value& v, NumberFormat number, const char* itemSeparator) {
    using engine::Value;
    switch (v.GetKind()) {
        case Value::Kind::Float:
            return number(v.AsDouble());
        case Value::Kind::Array: {
            std::string out = "[";
            for (size_t i = 0; i < v.Size(); ++i)
                out += (i ? itemSeparator : "") + OneLineJson(v.At(i), number, itemSeparator);
            return out + "]";
        }
        case Value::Kind::Object: {
            std::string out = "{";
            bool first = true;
            for (const auto& [k, m] : v.Members()) {
                out += (first ? "" : ", ") + Value(k).ToJson() + ": " + OneLineJson(m, number, itemSeparator);
                first = false;
            }
            return out + "}";
        }
        default:
            return v.ToJson();
    }
}

}  // namespace gridtown::tools
