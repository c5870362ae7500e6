#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A JSON-shaped value tree. Field tables read and write these, so that only the JSON text
// layer (Value.cpp) depends on the JSON library. Object members keep their insertion order.
class Value {
public:
    enum class Kind { Null, Bool, Int, Float, String, Array, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : kind_(Kind::Bool), b_(b) {}
    Value(int i) : kind_(Kind::Int), i_(i) {}
    Value(int64_t i) : kind_(Kind::Int), i_(i) {}
    Value(uint32_t i) : kind_(Kind::Int), i_(i) {}
    // Floats remember they were 32-bit so the text form is the shortest one that reads back equal.
    Value(float f) : kind_(Kind::Float), d_(f), single_(true) {}
    Value(double d) : kind_(Kind::Float), d_(d) {}
    Value(const char* s) : kind_(Kind::String), s_(s) {}
    Value(std::string s) : kind_(Kind::String), s_(std::move(s)) {}
    Value(std::string_view s) : kind_(Kind::String), s_(s) {}

    static Value MakeArray() { Value v; v.kind_ = Kind::Array; return v; }
    static Value MakeObject() { Value v; v.kind_ = Kind::Object; return v; }

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsInt() const { return kind_ == Kind::Int; }
    bool IsFloat() const { return kind_ == Kind::Float; }
    bool IsNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }
    // An integral number, written with or without a fraction (3 or 3.0).
    bool IsIntegral() const;
    bool IsSingleFloat() const { return single_; }

    bool AsBool() const { return b_; }
    // Floats truncate toward zero, saturating at the int64 range (NaN reads as 0).
    int64_t AsInt() const { return kind_ == Kind::Float ? FloatToInt(d_) : i_; }
    double AsDouble() const { return kind_ == Kind::Int ? static_cast<double>(i_) : d_; }
    const std::string& AsString() const { return s_; }

    // Arrays.
    size_t Size() const { return kind_ == Kind::Object ? members_.size() : items_.size(); }
    const Value& At(size_t i) const { return items_[i]; }
    Value& At(size_t i) { return items_[i]; }
    void Push(Value v);
    const std::vector<Value>& Items() const { return items_; }

    // Objects.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    // Replaces an existing member in place or appends a new one.
    void Set(std::string key, Value v);
    const std::vector<std::pair<std::string, Value>>& Members() const { return members_; }

    bool operator==(const Value& o) const;

    // JSON text. Compact unless pretty; members in insertion order.
    std::string ToJson(bool pretty = false) const;
    // Parses JSON text; on failure returns false and describes the error (with line and column).
    static bool Parse(std::string_view text, Value& out, std::string& error);

    static const char* KindName(Kind k);

private:
    static int64_t FloatToInt(double d);

    Kind kind_ = Kind::Null;
    bool b_ = false;
    int64_t i_ = 0;
    double d_ = 0;
    bool single_ = false;
    std::string s_;
    std::vector<Value> items_;
    std::vector<std::pair<std::string, Value>> members_;
};

}  // namespace engine
