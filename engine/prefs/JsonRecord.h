#pragma once
// Saved records as JSON text, through the records' field tables:
//
//   std::string text = engine::ToJson(progress);
//   if (!engine::FromJson(text, progress, &error)) ...  // progress unchanged on failure
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Fields.h"

namespace engine {

namespace detail {
std::string WriteRecordJson(const TypeInfo& type, const void* self);
// Lenient read: unknown keys are ignored, missing keys keep what self holds.
bool ReadRecordJson(std::string_view text, const TypeInfo& type, void* self, std::string* error);
bool SameRecordType(const TypeInfo& dynamicType, const TypeInfo& staticType, std::string* error);

// Copying or assigning a derived record through a base reference would slice it.
template <class T>
bool CanReadInto(const T& out, std::string* error) {
    if constexpr (std::is_base_of_v<Record, T>) return SameRecordType(out.GetType(), T::StaticType(), error);
    return true;
}
}  // namespace detail

// Compact JSON: fields in declaration order, the base record's first; Vector3 as {"x","y","z"}.
template <class T>
std::string ToJson(const T& record) {
    static_assert(HasStaticType<T>::value, "ToJson needs a type with a field table");
    if constexpr (std::is_base_of_v<Record, T>) {
        // Called through a base reference: write the whole record, not just the base part.
        const TypeInfo& type = record.GetType();
        if (&type != &T::StaticType() && type.fromRecord)
            return detail::WriteRecordJson(
                type, type.fromRecord(const_cast<Record*>(static_cast<const Record*>(&record))));
    }
    return detail::WriteRecordJson(T::StaticType(), &record);
}

// Reads text into a new T (keys missing from the text keep T's defaults) and moves it into out.
// On failure returns false, describes it in *error and leaves out unchanged.
template <class T>
bool FromJson(std::string_view text, T& out, std::string* error = nullptr) {
    static_assert(HasStaticType<T>::value, "FromJson needs a type with a field table");
    static_assert(std::is_default_constructible_v<T> && std::is_move_assignable_v<T>,
                  "FromJson builds a new T and moves it into the output");
    if (!detail::CanReadInto(out, error)) return false;
    T fresh{};
    if (!detail::ReadRecordJson(text, T::StaticType(), &fresh, error)) return false;
    out = std::move(fresh);
    return true;
}

// Like FromJson, but keys missing from the text keep inOut's current values.
template <class T>
bool FromJsonOverwrite(std::string_view text, T& inOut, std::string* error = nullptr) {
    static_assert(HasStaticType<T>::value, "FromJsonOverwrite needs a type with a field table");
    if (!detail::CanReadInto(inOut, error)) return false;
    if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
        T copy(inOut);
        if (!detail::ReadRecordJson(text, T::StaticType(), &copy, error)) return false;
        inOut = std::move(copy);
        return true;
    } else {
        // Not copyable (it owns records): prove the text reads cleanly into a new T first.
        static_assert(std::is_default_constructible_v<T>,
                      "FromJsonOverwrite needs a copyable or default-constructible T");
        T probe{};
        if (!detail::ReadRecordJson(text, T::StaticType(), &probe, error)) return false;
        return detail::ReadRecordJson(text, T::StaticType(), &inOut, error);
    }
}

}  // namespace engine
