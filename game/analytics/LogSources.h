#pragma once
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace analytics {

// A source left empty in the editor: one line, and the caller goes on with its other sources.
template <class T>
T* SourceOrWarn(const engine::Component& owner, const engine::Ref<T>& ref, const char* field) {
    T* source = ref.Get();
    if (!source) GT_LOG_OBJ_AT(engine::LogLevel::Warning, owner, "no " << field << " set; its events are not reported");
    return source;
}

// Lookups take the first entry of a key; a later one is dead data, said once when the table loads.
template <class Records, class KeyOf>
void WarnDuplicateKeys(const engine::Component& owner, const Records& records, KeyOf keyOf, const char* table) {
    std::set<std::string> seen;
    for (const auto& record : records)
        if (!seen.insert(keyOf(record)).second)
            GT_LOG_OBJ_AT(engine::LogLevel::Warning, owner,
                          table << ": '" << keyOf(record) << "' is mapped twice; the first entry is used");
}

}  // namespace analytics
