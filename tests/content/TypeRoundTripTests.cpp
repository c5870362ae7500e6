#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "tests/support/WorldFixture.h"

// Every registered type that content or a save can create writes its fields, reads them back
// into a fresh instance and writes the same again, hand-written fields included. The list comes
// from the registry, so a type is covered the day it is registered.
namespace gridtown::testing {
namespace {

using engine::TypeInfo;
using engine::TypeKind;
using engine::Value;

std::vector<const TypeInfo*> CreatableTypes() {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* t : engine::TypeRegistry::All()) {
        if (t->IsAbstract()) continue;
        const bool creatable = (t->Kind() == TypeKind::Component && t->addComponent && t->fromObject) ||
                               (t->Kind() == TypeKind::Asset && t->createAsset && t->fromObject) ||
                               (t->Kind() == TypeKind::Record && t->createRecord && t->fromRecord);
        if (creatable) out.push_back(t);
    }
    return out;
}

// Every value changed the same fixed way: flags flipped, numbers moved, texts lengthened.
void Perturb(Value& v) {
    switch (v.GetKind()) {
        case Value::Kind::Bool:
            v = Value(!v.AsBool());
            break;
        case Value::Kind::Int:
            v = Value(v.AsInt() + 1);
            break;
        case Value::Kind::Float:
            v = v.IsSingleFloat() ? Value(static_cast<float>(v.AsDouble() + 0.25))
                                  : Value(v.AsDouble() + 0.25);
            break;
        case Value::Kind::String:
            v = Value(v.AsString() + "x");
            break;
        case Value::Kind::Array:
            for (size_t i = 0; i < v.Size(); ++i) Perturb(v.At(i));
            break;
        case Value::Kind::Object: {
            Value out = Value::MakeObject();
            for (const auto& [key, member] : v.Members()) {
                Value changed = member;
                Perturb(changed);
                out.Set(key, std::move(changed));
            }
            v = std::move(out);
            break;
        }
        case Value::Kind::Null:
            break;
    }
}

// The JSON path of the first difference; empty when the values agree (numbers to float
// precision, since floats pass through text and back).
std::string FirstDifference(const Value& a, const Value& b, const std::string& path = "$") {
    if (a.IsNumber() && b.IsNumber()) {
        const double x = a.AsDouble(), y = b.AsDouble();
        if (x == y || std::fabs(x - y) <= 1e-5 * std::max(1.0, std::fabs(x))) return {};
        return path + ": " + a.ToJson() + " then " + b.ToJson();
    }
    if (a.GetKind() != b.GetKind()) return path + ": " + a.ToJson() + " then " + b.ToJson();
    if (a.IsArray()) {
        if (a.Size() != b.Size())
            return path + ": " + std::to_string(a.Size()) + " items then " + std::to_string(b.Size());
        for (size_t i = 0; i < a.Size(); ++i)
            if (auto d = FirstDifference(a.At(i), b.At(i), path + "[" + std::to_string(i) + "]"); !d.empty())
                return d;
        return {};
    }
    if (a.IsObject()) {
        if (a.Size() != b.Size()) return path + ": " + a.ToJson() + " then " + b.ToJson();
        for (const auto& [key, member] : a.Members()) {
            const Value* other = b.Find(key);
            if (!other) return path + "." + key + ": missing the second time";
            if (auto d = FirstDifference(member, *other, path + "." + key); !d.empty()) return d;
        }
        return {};
    }
    return a == b ? std::string() : path + ": " + a.ToJson() + " then " + b.ToJson();
}

class TypeRoundTripTest : public WorldFixture, public ::testing::WithParamInterface<const TypeInfo*> {
protected:
    // A fresh instance of the type; returns the pointer its field table works on.
    void* Make(const TypeInfo& type) {
        switch (type.Kind()) {
            case TypeKind::Component: {
                // Inactive, so no Awake runs: only the field table is under test.
                engine::GameObject* go = CreateObject(type.Name());
                go->SetActive(false);
                engine::Component* c = go->AddComponentByType(type);
                return c ? type.fromObject(c) : nullptr;
            }
            case TypeKind::Asset: {
                assets_.push_back(type.createAsset());
                return assets_.back() ? type.fromObject(assets_.back().get()) : nullptr;
            }
            case TypeKind::Record: {
                records_.push_back(type.createRecord());
                return records_.back() ? type.fromRecord(records_.back().get()) : nullptr;
            }
        }
        return nullptr;
    }

private:
    std::vector<std::shared_ptr<engine::Asset>> assets_;
    std::vector<std::unique_ptr<engine::Record>> records_;
};

TEST_P(TypeRoundTripTest, FieldsWrittenReadAndWrittenAgainAreEqual) {
    const TypeInfo& type = *GetParam();
    void* first = Make(type);
    ASSERT_NE(first, nullptr) << type.Name() << " cannot be created";
    engine::WriteContext write;

    // Move every field off its default first, so fields that only keep their default still show.
    Value changed = type.WriteFields(first, write);
    Perturb(changed);
    engine::ReadContext lenient;
    lenient.strict = false;
    type.ReadFields(first, changed, lenient);  // values a field refuses keep their default
    const Value written = type.WriteFields(first, write);

    void* second = Make(type);
    ASSERT_NE(second, nullptr);
    engine::ReadContext strict;
    strict.file = type.Name();
    type.ReadFields(second, written, strict);
    std::string errors;
    for (const auto& e : strict.Errors()) errors += e + "\n";
    EXPECT_TRUE(strict.Ok()) << type.Name() << " cannot read what it wrote:\n"
                             << errors << written.ToJson(true);
    const Value again = type.WriteFields(second, write);
    const std::string diff = FirstDifference(written, again);
    EXPECT_TRUE(diff.empty()) << type.Name() << " writes differently after a read, at " << diff;
}

std::string TypeName(const ::testing::TestParamInfo<const TypeInfo*>& info) {
    std::string name = info.param->Name();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredType, TypeRoundTripTest, ::testing::ValuesIn(CreatableTypes()),
                         TypeName);

// The sweep above is only as wide as the registry: the game's libraries must all be there.
TEST(TypeRoundTrip, TheSweepSeesTheEngineAndGameTypes) {
    std::vector<std::string> names;
    for (const TypeInfo* t : CreatableTypes()) names.push_back(t->Name());
    for (const char* expected : {"Rigidbody", "ProgressManager", "VehicleInteractive", "AmbientSoundCommand"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

}  // namespace
}  // namespace gridtown::testing
