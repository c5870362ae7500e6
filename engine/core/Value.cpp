/*
 * Holds JSON-shaped values and turns them to and from text. Parse hands the text to the library's
 * event parser, whose events TreeBuilder turns into nested Values, and ToJson walks a finished
 * tree recursively through WriteValue. Reading and writing are matched: malformed UTF-8,
 * non-finite numbers and negative zero are altered or spelled so that the output can be read
 * again. Objects are plain vectors of pairs, which keeps insertion order at the price of a linear
 * search per lookup.
 */
#include "engine/core/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

bool Value::IsIntegral() const {
    if (kind_ == Kind::Int) return true;
    return kind_ == Kind::Float && std::isfinite(d_) && d_ == std::floor(d_);
}

// Casting a double outside the int64 range is undefined behaviour, so every such input is caught
// before the cast. -2.7 gives -2 and 1e19 gives INT64_MAX.
int64_t Value::FloatToInt(double d) {
    if (std::isnan(d)) return 0;
    // The bound is 2^63 with >=, because INT64_MAX itself has no exact double. The lower bound
    // -2^63 is exact, so it may go through the cast.
    if (d >= 9223372036854775808.0) return INT64_MAX;
    if (d < -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(d);
}

// A null value becomes an array on its first push, so callers can fill a default-constructed
// Value. Growing the vector can move the items, which invalidates pointers taken from At.
void Value::Push(Value v) {
    if (kind_ == Kind::Null) kind_ = Kind::Array;
    items_.push_back(std::move(v));
}

// Scans the members in order and returns null when the key is absent. The pointer refers into
// members_, so appending a member may invalidate it.
const Value* Value::Find(std::string_view key) const {
    for (const auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}

Value* Value::Find(std::string_view key) {
    for (auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}

// A null value becomes an object here. Going through Find first keeps keys unique, and operator==
// relies on that. Setting a, b, then a again leaves a in first place with its new value.
void Value::Set(std::string key, Value v) {
    if (kind_ == Kind::Null) kind_ = Kind::Object;
    if (Value* existing = Find(key)) {
        *existing = std::move(v);
        return;
    }
    members_.emplace_back(std::move(key), std::move(v));
}

bool Value::operator==(const Value& o) const {
    // Numbers compare by value: 0.0f is written as 0 and reads back as an integer.
    if (IsNumber() && o.IsNumber()) {
        // Two integers are compared exactly. As doubles, 2^53 and 2^53 + 1 would come out equal.
        if (kind_ == Kind::Int && o.kind_ == Kind::Int) return i_ == o.i_;
        return AsDouble() == o.AsDouble();
    }
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::Null:
            return true;
        case Kind::Bool:
            return b_ == o.b_;
        case Kind::String:
            return s_ == o.s_;
        case Kind::Array:
            return items_ == o.items_;
        case Kind::Object: {
            // Member order is kept for writing but does not change what an object means.
            if (members_.size() != o.members_.size()) return false;
            // With equal sizes and unique keys, finding each of our members in the other object is
            // enough; no second pass in the other direction is needed.
            for (const auto& [k, v] : members_) {
                const Value* other = o.Find(k);
                if (!other || !(*other == v)) return false;
            }
            return true;
        }
        // Number pairs have returned before the switch, so Int and Float do not get this far.
        default:
            return false;
    }
}

const char* Value::KindName(Kind k) {
    switch (k) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "bool";
        case Kind::Int:
            return "integer";
        case Kind::Float:
            return "number";
        case Kind::String:
            return "string";
        case Kind::Array:
            return "array";
        case Kind::Object:
            return "object";
    }
    // Reached only by a value outside the enumerators; the cases above cover all the named kinds.
    return "?";
}

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is malformed.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    // Bytes are read as unsigned because plain char may be signed, and a negative value would
    // break the mask and range tests below.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t len = 0;
    uint32_t min = 0;
    uint32_t cp = 0;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        // The lead byte sets the length, its own payload bits and the smallest code point that
        // needs this length. For C3 A9, cp starts as 3, then becomes (3 << 6) | 0x29 = 0xE9, which
        // is at least 0x80, so the result is 2.
        len = 2, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = c & 0x07;
    } else {
        // A continuation byte in lead position (0x80 to 0xBF) and lead bytes from 0xF8 up end
        // here.
        return 0;
    }
    // A sequence cut off by the end of the string is malformed. This test must precede the loop,
    // which reads up to len - 1 bytes ahead.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF do not read back.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

void WriteString(std::string& out, std::string_view s) {
    static const char kHex[] = "0123456789abcdef";
    bool replaced = false;
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const size_t len = Utf8SequenceLength(s, i);
            if (len == 0) {
                out += "\xEF\xBF\xBD";  // U+FFFD: our own reader rejects malformed UTF-8
                replaced = true;
                // Skips one byte only, so that a valid character right after the bad byte is still
                // found. A string ending in E2 82 therefore gets two replacement characters.
                ++i;
            } else {
                out.append(s.substr(i, len));
                i += len;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    // Logged once per string, however many bytes were replaced.
    if (replaced) GT_LOG_WARNING("JSON: malformed UTF-8 in a string was replaced with U+FFFD");
}

// Without a precision, to_chars gives the shortest text that reads back to the same value. The
// width matters: 0.1f prints as 0.1 when treated as a float, but as 0.10000000149011612 when
// widened to double.
void WriteNumber(std::string& out, double d, bool single) {
    if (!std::isfinite(d)) {
        GT_LOG_WARNING("JSON: " << (std::isnan(d) ? "NaN" : "infinity") << " has no JSON form; written as 0");
        out += '0';
        return;
    }
    if (d == 0 && std::signbit(d)) {
        out += "-0.0";  // "-0" would read back as the integer 0
        return;
    }
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code is not checked.
    char buf[64];
    auto res = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(d))
                      : std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, res.ptr);
}

// Starts a new line with two spaces per level, so depth 2 gives four spaces.
void Indent(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

// Recurses once per nesting level, with depth used for indentation only. Parsed trees are bounded
// by kMaxDepth, but a tree built in code has no such limit.
void WriteValue(std::string& out, const Value& v, bool pretty, int depth) {
    switch (v.GetKind()) {
        case Value::Kind::Null:
            out += "null";
            break;
        case Value::Kind::Bool:
            out += v.AsBool() ? "true" : "false";
            break;
        case Value::Kind::Int: {
            // The longest int64, -9223372036854775808, takes 20 characters.
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, v.AsInt());
            out.append(buf, res.ptr);
            break;
        }
        case Value::Kind::Float:
            WriteNumber(out, v.AsDouble(), v.IsSingleFloat());
            break;
        case Value::Kind::String:
            WriteString(out, v.AsString());
            break;
        case Value::Kind::Array: {
            out += '[';
            const auto& items = v.Items();
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) out += ',';
                if (pretty) Indent(out, depth + 1);
                WriteValue(out, items[i], pretty, depth + 1);
            }
            // Skipped when there are no items, so an empty array stays [] on one line even in
            // pretty mode.
            if (pretty && !items.empty()) Indent(out, depth);
            out += ']';
            break;
        }
        case Value::Kind::Object: {
            out += '{';
            const auto& members = v.Members();
            for (size_t i = 0; i < members.size(); ++i) {
                if (i) out += ',';
                if (pretty) Indent(out, depth + 1);
                WriteString(out, members[i].first);
                out += pretty ? ": " : ":";
                WriteValue(out, members[i].second, pretty, depth + 1);
            }
            if (pretty && !members.empty()) Indent(out, depth);
            out += '}';
            break;
        }
    }
}

// Builds the tree straight from the parser's events, which keeps member order and skips the
// library's own tree.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    static constexpr size_t kMaxDepth = 512;  // the tree is freed and written recursively

    TreeBuilder(Value& root, std::string_view text) : root_(root), text_(text) {}

    bool null() override { return Leaf(Value()); }
    bool boolean(bool b) override { return Leaf(Value(b)); }
    bool number_integer(number_integer_t i) override { return Leaf(Value(static_cast<int64_t>(i))); }
    bool number_unsigned(number_unsigned_t u) override {
        // Past int64: kept as a double rather than wrapped.
        if (u <= static_cast<uint64_t>(INT64_MAX)) return Leaf(Value(static_cast<int64_t>(u)));
        // 18446744073709551615 becomes about 1.8446744073709552e19, losing its low digits but
        // keeping its size and sign. INT64_MAX itself still takes the integer path.
        return Leaf(Value(static_cast<double>(u)));
    }
    bool number_float(number_float_t d, const string_t&) override {
        return Leaf(Value(static_cast<double>(d)));
    }
    bool string(string_t& s) override { return Leaf(Value(std::move(s))); }
    // JSON text has no binary values; the override is here because the base class declares it pure
    // virtual.
    bool binary(binary_t&) override { return Leaf(Value()); }
    bool start_object(std::size_t) override { return Open(Value::MakeObject()); }
    // The key waits here until its value arrives. Nested objects may overwrite it, because Add has
    // already used it by the time a container is opened.
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(Value::MakeArray()); }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // The library counts a newline it has read as the start of the next line ("line 3,
        // column 0"); we name the last character read instead.
        const size_t at = std::min(position, text_.size());
        const size_t index = at > 0 ? at - 1 : 0;
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < index && i < text_.size(); ++i)
            if (text_[i] == '\n') ++line, lineStart = i + 1;
        std::string what = ex.what();  // "[json.exception.parse_error.101] parse error at ...: reason"
        const size_t colon = what.find(": ");
        const std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        error_ = "parse error at line " + std::to_string(line) + ", column " +
                 std::to_string(index - lineStart + 1) + ": " + reason;
        // Returning false stops the parser, and Parse then picks up error_.
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    // Pointers on the stack stay valid: a container only grows while it is the top.
    Value* Add(Value v) {
        if (stack_.empty()) {
            // With nothing open, the value is the document itself and replaces the root.
            root_ = std::move(v);
            return &root_;
        }
        Value& top = *stack_.back();
        if (top.IsArray()) {
            top.Push(std::move(v));
            return &top.At(top.Size() - 1);
        }
        // The key is copied, not moved, since the lookup on the next line needs it. A repeated key
        // in the text replaces the earlier value, so the last one wins.
        top.Set(key_, std::move(v));
        return top.Find(key_);
    }
    bool Leaf(Value v) {
        Add(std::move(v));
        return true;
    }
    bool Open(Value v) {
        // Checked before pushing: 512 containers may be open at once and the next one is refused.
        // No parse_error event follows a refusal, so the message is set here.
        if (stack_.size() >= kMaxDepth) {
            error_ = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        stack_.push_back(Add(std::move(v)));
        return true;
    }

    Value& root_;
    std::string_view text_;
    std::vector<Value*> stack_;
    std::string key_;
    std::string error_;
};

}  // namespace

std::string Value::ToJson(bool pretty) const {
    std::string out;
    WriteValue(out, *this, pretty, 0);
    return out;
}

// The tree is built in a local root and moved out only on success, so a failed parse leaves out
// untouched. The whole text must be one JSON value; anything but whitespace after it is an error.
bool Value::Parse(std::string_view text, Value& out, std::string& error) {
    Value root;
    TreeBuilder builder(root, text);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The SAX path reports through parse_error; anything else still must not escape.
        error = e.what();
        return false;
    }
    if (!ok) {
        // The fallback text covers a failure for which the builder recorded no message.
        error = builder.Error().empty() ? "malformed JSON" : builder.Error();
        return false;
    }
    out = std::move(root);
    error.clear();
    return true;
}

}  // namespace engine
