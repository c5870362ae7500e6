/*
 * Checks the JSON value type and the field reflection that works on it. Text is parsed into a
 * Value, the registered fields of a type copy it into an object, and a ReadContext collects errors
 * with the path to the field at fault; writing goes the other way with a WriteContext. The small
 * types defined here are registered under Test names and shared by the tests. Many checks compare
 * exact text or parts of messages, so a change in wording, field order or number format shows up
 * here.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "tests/support/LogCapture.h"

using engine::ReadContext;
using engine::Value;
using engine::WriteContext;

namespace {

using gridtown::testing::LogCapture;

// Uses EXPECT because the ASSERT macros return without a value and so only fit void functions.
// After a failed parse the caller carries on with whatever v holds.
Value ParseOk(const std::string& text) {
    Value v;
    std::string error;
    EXPECT_TRUE(Value::Parse(text, v, error)) << text << ": " << error;
    return v;
}

// Gives an empty string when nothing was reported, so a test can compare the result with "" and
// have each message printed when that fails.
std::string AllErrors(const ReadContext& ctx) {
    std::string out;
    for (const auto& e : ctx.Errors()) out += e + "\n";
    return out;
}

enum class Mode : uint8_t { Walk, Run, Drive };

// Both defaults are non-zero, so a reader that leaves a missing key alone can be told from one
// that zeroes the field.
struct Stats {
    GT_RECORD(Stats)
public:
    int hp = 10;
    float speed = 1.5f;
};

// The pure virtual Kind makes this type abstract: a reader has to build one of the derived types
// and must refuse "TestCommand" itself.
class Command : public engine::Record {
    GT_TYPE(Command, engine::Record)
public:
    virtual int Kind() const = 0;
    float delay = 0;
};

// A mixin ahead of the base, so the cast to Command moves the pointer.
struct Padding {
    virtual ~Padding() = default;
    // Known values to check after a read. A base field stored through a pointer that was not moved
    // past this mixin could land in them.
    double pad[3] = {7, 7, 7};
};

class MoveCommand : public Padding, public Command {
    GT_TYPE(MoveCommand, Command)
public:
    int Kind() const override { return 1; }
    glm::vec3 to{0};
};

class WaitCommand : public Command {
    GT_TYPE(WaitCommand, Command)
public:
    int Kind() const override { return 2; }
    int frames = 1;
};

// A registered record outside the Command family, used to show that a known type name is not
// enough to fill a Command pointer.
class Unrelated : public engine::Record {
    GT_TYPE(Unrelated, engine::Record)
public:
    int x = 0;
};

// Holds the kinds of field that the reader and writer are tested on. The two Command members own
// their objects through a pointer to an abstract base, so their JSON must be null or name a
// concrete type.
struct Everything {
    GT_RECORD(Everything)
public:
    bool flag = false;
    int count = 0;
    uint8_t small = 0;
    Mode mode = Mode::Walk;
    float f = 0;
    double d = 0;
    std::string s;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    // The constructor takes w first, so this is the identity rotation.
    glm::quat q{1, 0, 0, 0};
    engine::Color color;
    std::vector<int> list;
    Stats stats;
    std::unique_ptr<Command> one;
    std::vector<std::unique_ptr<Command>> commands;
    engine::TemplateRef tmpl;
};

}  // namespace

// The string is the name used by "$type", by registry lookup and in error messages; it need not
// match the C++ name.
GT_DEFINE_TYPE(Stats, "TestStats") {
    t.Field("hp", &Stats::hp).Field("speed", &Stats::speed);
}
GT_DEFINE_TYPE(Command, "TestCommand") {
    t.Field("delay", &Command::delay);
}
// Lists only the type's own field. The inherited delay comes in through the base named in GT_TYPE
// and is written before "to".
GT_DEFINE_TYPE(MoveCommand, "TestMoveCommand") {
    t.Field("to", &MoveCommand::to);
}
GT_DEFINE_TYPE(WaitCommand, "TestWaitCommand") {
    t.Field("frames", &WaitCommand::frames);
}
GT_DEFINE_TYPE(Unrelated, "TestUnrelated") {
    t.Field("x", &Unrelated::x);
}
GT_DEFINE_TYPE(Everything, "TestEverything") {
    t.Field("flag", &Everything::flag)
        .Field("count", &Everything::count)
        .Field("small", &Everything::small)
        .Field("mode", &Everything::mode)
        .Field("f", &Everything::f)
        .Field("d", &Everything::d)
        .Field("s", &Everything::s)
        .Field("v2", &Everything::v2)
        .Field("v3", &Everything::v3)
        .Field("q", &Everything::q)
        .Field("color", &Everything::color)
        .Field("list", &Everything::list)
        .Field("stats", &Everything::stats)
        .Field("one", &Everything::one)
        .Field("commands", &Everything::commands)
        .Field("tmpl", &Everything::tmpl);
}

namespace {

// Reads `json` into a fresh Everything; returns the errors, one per line.
std::string ReadEverything(const std::string& json, Everything& out, bool strict = true) {
    ReadContext ctx;
    // Starts each message, giving the form "saves/test.json: stats.hp: expected integer, got
    // bool".
    ctx.file = "saves/test.json";
    ctx.strict = strict;
    // Reads in place: a field whose key is absent keeps what the caller stored in `out`.
    // VectorsReadFromArraysOrObjects relies on this with its nines.
    Everything::StaticType().ReadFields(&out, ParseOk(json), ctx);
    return AllErrors(ctx);
}

TEST(ValueJson, CompactTextRoundTripsAndKeepsMemberOrder) {
    // These texts are already in compact form, so parsing and writing must return them unchanged.
    // The second one holds both ends of the int64 range, which a detour through double would
    // round.
    const char* cases[] = {
        R"({"z":1,"a":[true,false,null,"x"],"m":{"b":2,"a":1},"e":{},"l":[]})",
        R"([-9223372036854775808,9223372036854775807,0.5,-2.25e-07])",
        R"("")",
        R"(42)",
    };
    for (const char* text : cases) EXPECT_EQ(ParseOk(text).ToJson(), text);

    Value v = Value::MakeObject();
    v.Set("zeta", 1);
    v.Set("alpha", 2);
    v.Set("zeta", 3);  // replaced in place, not moved to the end
    EXPECT_EQ(v.ToJson(), R"({"zeta":3,"alpha":2})");
}

TEST(ValueJson, PrettyText) {
    const Value v = ParseOk(R"({"a":[1,{"b":null}],"c":{},"d":[]})");
    EXPECT_EQ(v.ToJson(true),
              "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    }\n  ],\n  \"c\": {},\n  \"d\": []\n}");
    EXPECT_EQ(ParseOk(v.ToJson(true)), v);
}

TEST(ValueJson, FloatsUseTheShortestTextThatReadsBack) {
    // Widened to double, 0.1f is about 0.10000000149. Getting "0.1" shows that the value still
    // knows it came from a float and needs only enough digits to restore one.
    EXPECT_EQ(Value(0.1f).ToJson(), "0.1");
    EXPECT_EQ(Value(0.1).ToJson(), "0.1");
    EXPECT_EQ(Value(1.0f / 3.0f).ToJson(), "0.33333334");
    EXPECT_EQ(Value(1.0 / 3.0).ToJson(), "0.3333333333333333");
    EXPECT_EQ(Value(0.0f).ToJson(), "0");
    EXPECT_EQ(Value(-0.0f).ToJson(), "-0.0");  // "-0" would read back as the integer 0

    const float floats[] = {0.1f,    1.0f / 3.0f,  3.14159265f, -2.5e-8f,    1e20f, FLT_MIN,
                            FLT_MAX, FLT_TRUE_MIN, 16777216.0f, 123456.789f, -0.0f};
    for (float f : floats) {
        const Value back = ParseOk(Value(f).ToJson());
        // The parser yields a double, so the result is narrowed before comparing. Equality is
        // exact on purpose: one lost bit is a failure.
        EXPECT_EQ(static_cast<float>(back.AsDouble()), f) << Value(f).ToJson();
        // Needed for the last entry, because -0.0f == 0.0f is true and the check above would miss
        // a lost sign.
        EXPECT_EQ(std::signbit(static_cast<float>(back.AsDouble())), std::signbit(f));
    }
    const double doubles[] = {0.1, 1.0 / 3.0, 1e300, DBL_MIN, DBL_TRUE_MIN, -123456789.125};
    for (double d : doubles) EXPECT_EQ(ParseOk(Value(d).ToJson()).AsDouble(), d) << Value(d).ToJson();
}

TEST(ValueJson, NonFiniteNumbersAreWrittenAsZeroWithAWarning) {
    LogCapture log;
    Value arr = Value::MakeArray();
    arr.Push(std::numeric_limits<float>::quiet_NaN());
    arr.Push(std::numeric_limits<double>::infinity());
    arr.Push(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(arr.ToJson(), "[0,0,0]");
    // One warning for each bad number, not one for the whole array.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST(ValueJson, StringsAreEscaped) {
    const std::string raw =
        std::string("q\"b\\s/\b\f\n\r\t") + '\x01' + '\x1f' + '\x7f' + "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::string text = Value(raw).ToJson();
    EXPECT_EQ(text, "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"");
    EXPECT_EQ(ParseOk(text).AsString(), raw);
    EXPECT_EQ(ParseOk(R"("\u00e9\ud83d\ude00")").AsString(), "\xC3\xA9\xF0\x9F\x98\x80");

    // Malformed UTF-8 would not read back; it becomes U+FFFD.
    LogCapture log;
    // In order: a byte that UTF-8 never uses, a lead byte with nothing after it, an overlong
    // slash, the surrogate U+D800, and U+110000, one past the last code point. The first literal
    // is split because "b" is a hex digit and would be taken into the \xFF escape.
    const char* malformed[] = {
        "a\xFF"
        "b",
        "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"};
    for (const char* s : malformed) {
        const std::string out = Value(s).ToJson();
        EXPECT_NE(out.find("\xEF\xBF\xBD"), std::string::npos) << out;
        Value back;
        std::string error;
        EXPECT_TRUE(Value::Parse(out, back, error)) << error;
    }
    // One bad byte becomes one replacement character, and its neighbours survive.
    EXPECT_EQ(ParseOk(Value(std::string("a\xFF"
                                        "b"))
                          .ToJson())
                  .AsString(),
              "a\xEF\xBF\xBD"
              "b");
}

TEST(ValueJson, ParseErrorsSayWhere) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{\n  \"a\": tru\n}", "line 2, column 11"},
        {"{\"a\": 1,}", "line 1, column 9"},
        {"[1, 2", "unexpected end of input"},
        {"", "line 1, column 1"},
        {"{} x", "line 1, column 4"},
        {"\"\xFF\"", "line 1"},
    };
    for (const Case& c : cases) {
        Value v = 5;
        std::string error;
        EXPECT_FALSE(Value::Parse(c.text, v, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        // This is how nlohmann::json starts its exception messages; that raw prefix must not reach
        // the caller.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        EXPECT_EQ(v, Value(5));  // untouched on failure
    }
}

TEST(ValueJson, DeepNestingIsRefused) {
    // A parser that recurses once per bracket could run out of stack at this depth, so the limit
    // must end in an ordinary error. 200 levels must still parse, which puts the limit somewhere
    // between the two.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    Value v;
    std::string error;
    EXPECT_FALSE(Value::Parse(deep, v, error));
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
    const std::string ok = std::string(200, '[') + std::string(200, ']');
    EXPECT_TRUE(Value::Parse(ok, v, error)) << error;
}

TEST(ValueJson, NumbersKindsAndEquality) {
    EXPECT_TRUE(ParseOk("3").IsInt());
    EXPECT_TRUE(ParseOk("3.0").IsFloat());
    EXPECT_TRUE(ParseOk("18446744073709551615").IsFloat());  // past int64: kept, not wrapped

    struct Case {
        Value v;
        bool integral;
    };
    // Integral means a finite number without a fraction, not one that fits int64, so 1e300 counts.
    // Strings and bools are not numbers here, even when their content looks like one.
    const Case cases[] = {{Value(3), true},
                          {Value(3.0), true},
                          {Value(-2.0f), true},
                          {Value(3.5), false},
                          {Value(1e300), true},
                          {Value("3"), false},
                          {Value(true), false},
                          {Value(std::numeric_limits<double>::quiet_NaN()), false},
                          {Value(std::numeric_limits<double>::infinity()), false}};
    for (const Case& c : cases) EXPECT_EQ(c.v.IsIntegral(), c.integral) << c.v.ToJson();

    // AsInt accepts what IsIntegral does not vouch for: values out of range clamp to the nearest
    // end, NaN gives 0, and a fraction is cut toward zero, so -2.7 becomes -2 and not -3.
    EXPECT_EQ(Value(1e300).AsInt(), INT64_MAX);
    EXPECT_EQ(Value(-1e300).AsInt(), INT64_MIN);
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).AsInt(), 0);
    EXPECT_EQ(Value(-2.7).AsInt(), -2);

    EXPECT_EQ(Value(3), Value(3.0));
    // 0.0f is written as "0" and read back as an integer, so this holds only because integers and
    // floats compare by number.
    EXPECT_EQ(ParseOk(Value(0.0f).ToJson()), Value(0.0f));
    EXPECT_NE(Value(3), Value("3"));
    // Member order does not count when objects are compared, although ToJson preserves it. Array
    // order does count.
    EXPECT_EQ(ParseOk(R"({"a":1,"b":[2]})"), ParseOk(R"({"b":[2],"a":1})"));
    EXPECT_NE(ParseOk(R"({"a":1})"), ParseOk(R"({"a":1,"b":2})"));
    EXPECT_NE(ParseOk("[1,2]"), ParseOk("[2,1]"));
}

TEST(Fields, WriteThenReadRoundTripsEveryKind) {
    Everything e;
    e.flag = true;
    e.count = -7;
    // Above 127, so treating the field as a signed byte would turn it into -56.
    e.small = 200;
    e.mode = Mode::Drive;
    e.f = 0.1f;
    e.d = 1.0 / 3.0;
    e.s = "h\u00e9llo \"x\"";
    e.v2 = {1.5f, -2};
    e.v3 = {0.25f, 1e-7f, 3};
    e.q = glm::quat(0.5f, 0.5f, -0.5f, 0.5f);
    e.color = {0.2f, 0.4f, 0.6f, 0.8f};
    e.list = {3, 1, 2};
    e.stats.hp = 99;
    auto move = std::make_unique<MoveCommand>();
    move->to = {1, 2, 3};
    move->delay = 0.5f;
    e.one = std::move(move);
    e.commands.push_back(std::make_unique<WaitCommand>());
    // A null element must keep its place in the list and not be dropped, or later indices would
    // shift.
    e.commands.push_back(nullptr);
    // Reads back by address alone, with a plain ReadContext that cannot load assets.
    e.tmpl.address = "templates/Car.json";

    // Runs both ways of writing vectors, as objects with named members and as plain arrays. The
    // reader is not told which was used and must recognise either.
    for (bool asObjects : {true, false}) {
        WriteContext w;
        w.vectorsAsObjects = asObjects;
        const std::string text = Everything::StaticType().WriteFields(&e, w).ToJson();
        Everything back;
        EXPECT_EQ(ReadEverything(text, back), "") << text;
        EXPECT_EQ(back.flag, e.flag);
        EXPECT_EQ(back.count, e.count);
        EXPECT_EQ(back.small, e.small);
        EXPECT_EQ(back.mode, e.mode);
        EXPECT_EQ(back.f, e.f);
        EXPECT_EQ(back.d, e.d);
        EXPECT_EQ(back.s, e.s);
        EXPECT_EQ(back.v2, e.v2);
        EXPECT_EQ(back.v3, e.v3);
        EXPECT_EQ(back.q, e.q);
        EXPECT_EQ(back.color, e.color);
        EXPECT_EQ(back.list, e.list);
        EXPECT_EQ(back.stats.hp, 99);
        // ASSERT ends the test here, because the lines below dereference the pointer. The size
        // check on commands guards the indexing in the same way.
        ASSERT_NE(dynamic_cast<MoveCommand*>(back.one.get()), nullptr);
        EXPECT_EQ(dynamic_cast<MoveCommand*>(back.one.get())->to, glm::vec3(1, 2, 3));
        EXPECT_EQ(back.one->delay, 0.5f);
        ASSERT_EQ(back.commands.size(), 2u);
        EXPECT_EQ(back.commands[0]->Kind(), 2);
        EXPECT_EQ(back.commands[1], nullptr);
        EXPECT_EQ(back.tmpl.address, e.tmpl.address);
        // Stable text: writing what was read gives the same text.
        EXPECT_EQ(Everything::StaticType().WriteFields(&back, w).ToJson(), text);
    }
}

TEST(Fields, WritesBaseFieldsFirstInDeclarationOrder) {
    MoveCommand m;
    m.delay = 2;
    m.to = {1, 0, 0};
    WriteContext w;
    w.vectorsAsObjects = false;
    // The void* must be the address of the whole MoveCommand, matching the type whose StaticType
    // is used. Command starts further into the object, so a void* made from a Command* would be a
    // different address.
    EXPECT_EQ(MoveCommand::StaticType().WriteFields(static_cast<void*>(&m), w).ToJson(),
              R"({"delay":2,"to":[1,0,0]})");
    // Takes a typed pointer and puts "$type" ahead of the fields; this is the name that a reader
    // needs to choose the class again.
    EXPECT_EQ(engine::detail::WritePolymorphic(&m, w).ToJson(),
              R"({"$type":"TestMoveCommand","delay":2,"to":[1,0,0]})");

    std::vector<std::string> names;
    MoveCommand::StaticType().ForEachField(
        static_cast<void*>(&m), [&](const engine::FieldInfo& f, void*) { names.push_back(f.name); });
    EXPECT_EQ(names, (std::vector<std::string>{"delay", "to"}));
    EXPECT_TRUE(MoveCommand::StaticType().HasField("delay"));
    EXPECT_FALSE(MoveCommand::StaticType().HasField("frames"));
    EXPECT_TRUE(MoveCommand::StaticType().IsA(Command::StaticType()));
    EXPECT_TRUE(MoveCommand::StaticType().IsA(engine::Record::StaticType()));
    EXPECT_FALSE(Command::StaticType().IsA(MoveCommand::StaticType()));
    EXPECT_TRUE(Command::StaticType().IsAbstract());
}

TEST(Fields, BaseFieldsLandInTheBaseWhenTheCastMovesThePointer) {
    MoveCommand m;
    ReadContext ctx;
    // "delay" belongs to Command, which lies behind the mixin. The type information has to convert
    // the pointer to the base before it applies the base's member pointer, while "to" is reached
    // from the original address.
    MoveCommand::StaticType().ReadFields(static_cast<void*>(&m), ParseOk(R"({"delay":4.5,"to":[1,2,3]})"),
                                         ctx);
    EXPECT_TRUE(ctx.Ok()) << AllErrors(ctx);
    EXPECT_EQ(m.delay, 4.5f);
    EXPECT_EQ(m.to, glm::vec3(1, 2, 3));
    EXPECT_EQ(m.pad[0], 7);  // the mixin was not written over
}

TEST(Fields, MissingKeysKeepDefaultsUnknownKeysDependOnStrictness) {
    Everything e;
    EXPECT_EQ(ReadEverything(R"({"count":5})", e), "");
    EXPECT_EQ(e.count, 5);
    EXPECT_EQ(e.stats.speed, 1.5f);
    // Everything gives this member no initializer, so white is the default of Color itself.
    EXPECT_EQ(e.color, engine::Color::White());

    Everything strict;
    // Two unknown keys at different depths. Both must be reported from a single read, each with
    // its own dotted path and the name of the type that lacks the field.
    const std::string errors = ReadEverything(R"({"count":5,"cuont":6,"stats":{"hp":1,"mana":2}})", strict);
    EXPECT_NE(errors.find("saves/test.json: cuont: unknown field 'cuont' for TestEverything"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("saves/test.json: stats.mana: unknown field 'mana' for TestStats"),
              std::string::npos)
        << errors;
    EXPECT_EQ(strict.count, 5);  // the rest is still read
    EXPECT_EQ(strict.stats.hp, 1);

    Everything lenient;
    // Being lenient reaches inside vectors too: the stray "q" in v3 is skipped here, while a
    // strict read reports such a member as an error.
    EXPECT_EQ(ReadEverything(R"({"count":5,"cuont":6,"v3":{"x":1,"q":2}})", lenient, false), "");
    EXPECT_EQ(lenient.count, 5);
    EXPECT_EQ(lenient.v3.x, 1);
}

TEST(Fields, IntegersAcceptWholeNumbersWithOrWithoutFraction) {
    struct Case {
        const char* json;
        const char* error;  // empty: reads
        int count;
    };
    // What counts is the value, not the spelling: 3.0 and -3e2 are whole, 3.5 is not. The range is
    // that of the target field, so 3000000000 fits int64 but not count, and 256 is one past the
    // end for small. The mode row that succeeds expects a count of 0 because it never touches
    // count.
    const Case cases[] = {
        {R"({"count":3})", "", 3},
        {R"({"count":3.0})", "", 3},
        {R"({"count":-3e2})", "", -300},
        {R"({"count":3.5})", "count: expected integer, got 3.5", 0},
        {R"({"count":"3"})", "count: expected integer, got string", 0},
        {R"({"count":3000000000})", "count: integer 3000000000 out of range", 0},
        {R"({"small":256})", "small: integer 256 out of range [0, 255]", 0},
        {R"({"small":-1})", "small: integer -1 out of range", 0},
        {R"({"mode":2})", "", 0},
        {R"({"mode":1e30})", "mode: integer", 0},
    };
    for (const Case& c : cases) {
        Everything e;
        const std::string errors = ReadEverything(c.json, e);
        if (*c.error == 0) {
            EXPECT_EQ(errors, "") << c.json;
            EXPECT_EQ(e.count, c.count) << c.json;
        } else {
            EXPECT_NE(errors.find(c.error), std::string::npos) << c.json << " -> " << errors;
        }
    }
}

TEST(Fields, WrongKindsNameTheFieldAndBothKinds) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Kinds are not converted into one another: 1 is no bool and true is no integer. The path
    // follows the shape of the input, with v3[1] for an array element and v3.w for an object
    // member. An array must have the full length, whereas an object may leave members out.
    const Case cases[] = {
        {R"({"flag":1})", "saves/test.json: flag: expected bool, got number"},
        {R"({"f":"fast"})", "saves/test.json: f: expected number, got string"},
        {R"({"s":5})", "saves/test.json: s: expected string, got number"},
        {R"({"list":{"a":1}})", "saves/test.json: list: expected array, got object"},
        {R"({"list":[1,2,"x"]})", "saves/test.json: list[2]: expected integer, got string"},
        {R"({"stats":[1]})", "saves/test.json: stats: expected object, got array"},
        {R"({"stats":{"hp":true}})", "saves/test.json: stats.hp: expected integer, got bool"},
        {R"({"v3":[1,2]})", "saves/test.json: v3: expected 3 numbers, got 2"},
        {R"({"v3":[1,"y",3]})", "saves/test.json: v3[1]: expected number, got string"},
        {R"({"v3":{"x":1,"w":2}})", "saves/test.json: v3.w: unknown member 'w'"},
        {R"({"v3":"up"})", "saves/test.json: v3: expected array of 3 numbers or object, got string"},
        {R"({"color":{"r":"red"}})", "saves/test.json: color.r: expected number, got string"},
        {R"({"tmpl":7})", "saves/test.json: tmpl: expected template address, got number"},
    };
    for (const Case& c : cases) {
        Everything e;
        const std::string errors = ReadEverything(c.json, e);
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.json << " -> " << errors;
    }
}

TEST(Fields, VectorsReadFromArraysOrObjects) {
    Everything e;
    // Filled in advance so that members left out of the JSON can be seen to survive; only y is
    // given, and only y changes.
    e.v3 = {9, 9, 9};
    EXPECT_EQ(
        ReadEverything(R"({"v3":{"y":2},"v2":[1,2],"q":{"x":0,"y":0,"z":0,"w":1},"color":[1,0,0,0.5]})", e),
        "");
    EXPECT_EQ(e.v3, glm::vec3(9, 2, 9));  // missing members keep their value
    EXPECT_EQ(e.v2, glm::vec2(1, 2));
    EXPECT_EQ(e.q, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(e.color, engine::Color(1, 0, 0, 0.5f));
}

TEST(Fields, PolymorphicRecordsByTypeName) {
    Everything e;
    // "$type" picks the class, and the remaining keys are then read against that class, including
    // inherited ones such as delay. A null gives an empty pointer, both in a list and in a single
    // field.
    EXPECT_EQ(ReadEverything(R"({"commands":[{"$type":"TestWaitCommand","frames":4},
                                             {"$type":"TestMoveCommand","to":{"x":1},"delay":1},
                                             null],
                                 "one":null})",
                             e),
              "");
    ASSERT_EQ(e.commands.size(), 3u);
    // The reference form of dynamic_cast throws std::bad_cast if the wrong class was created,
    // which fails the test before a wrong object is read.
    EXPECT_EQ(dynamic_cast<WaitCommand&>(*e.commands[0]).frames, 4);
    EXPECT_EQ(dynamic_cast<MoveCommand&>(*e.commands[1]).to.x, 1);
    EXPECT_EQ(e.commands[1]->delay, 1);
    EXPECT_EQ(e.commands[2], nullptr);
    EXPECT_EQ(e.one, nullptr);

    struct Case {
        const char* json;
        const char* error;
    };
    // A type name must pass three checks: it is registered, it derives from the pointer's type,
    // and it is not abstract. The last row shows that fields are checked against the class that
    // was named: "to" is a field of TestMoveCommand, so TestWaitCommand refuses it.
    const Case cases[] = {
        {R"({"one":{"$type":"TestJump"}})", "one.$type: unknown record type 'TestJump'"},
        {R"({"one":{"$type":"TestUnrelated"}})", "one.$type: type 'TestUnrelated' is not a TestCommand"},
        {R"({"one":{"$type":"TestStats"}})", "one.$type: type 'TestStats' is not a TestCommand"},
        {R"({"one":{"$type":"TestCommand"}})", "one.$type: type 'TestCommand' is abstract"},
        {R"({"one":{"frames":2}})", "one: missing \"$type\" naming a TestCommand"},
        {R"({"commands":[{"$type":"TestWaitCommand","frames":"x"}]})",
         "commands[0].frames: expected integer"},
        {R"({"commands":[{"$type":"TestWaitCommand","to":[0,0,0]}]})", "commands[0].to: unknown field 'to'"},
    };
    for (const Case& c : cases) {
        Everything bad;
        const std::string errors = ReadEverything(c.json, bad);
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.json << " -> " << errors;
    }
}

TEST(Fields, ReferencesAndAssetsNeedAContentLoader) {
    // Used without a content loader behind it. ResolveLocal and LoadAsset hand their message back
    // through `error` and add nothing to the context's own list, which is why ctx.Ok() still holds
    // further down.
    ReadContext ctx;
    std::string error;
    EXPECT_EQ(ctx.ResolveLocal(ParseOk(R"({"ref":"a"})"), error), nullptr);
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_EQ(ctx.LoadAsset("data/X.json", engine::Asset::StaticType(), error), nullptr);
    EXPECT_NE(error.find("data/X.json"), std::string::npos) << error;

    std::shared_ptr<engine::Asset> asset;
    // A null value means that no asset is set, which is a successful read and needs no loader.
    EXPECT_TRUE(engine::detail::ReadAsset(Value(), asset, engine::Asset::StaticType(), ctx));
    EXPECT_TRUE(engine::detail::ReadAsset(Value(""), asset, engine::Asset::StaticType(), ctx));
    EXPECT_TRUE(ctx.Ok());
    // ReadAsset does not know which field it serves; the caller pushes the name, and both failures
    // below are then reported under "weapon".
    ctx.PushPath("weapon");
    EXPECT_FALSE(engine::detail::ReadAsset(Value("data/X.json"), asset, engine::Asset::StaticType(), ctx));
    EXPECT_FALSE(engine::detail::ReadAsset(Value(3), asset, engine::Asset::StaticType(), ctx));
    ctx.PopPath();
    ASSERT_EQ(ctx.Errors().size(), 2u);
    EXPECT_NE(ctx.Errors()[0].find("weapon: cannot load asset 'data/X.json'"), std::string::npos)
        << ctx.Errors()[0];
    EXPECT_NE(ctx.Errors()[1].find("weapon: expected asset address, got number"), std::string::npos);

    WriteContext w;
    // The writing side mirrors this: a null pointer becomes a JSON null, for assets and local
    // references alike.
    EXPECT_TRUE(engine::detail::WriteAsset(nullptr, w).IsNull());
    EXPECT_TRUE(w.LocalRef(nullptr).IsNull());
}

TEST(Fields, ContextPathsAndMessages) {
    ReadContext ctx;
    ctx.file = "scenes/A.json";
    ctx.PushPath("objects");
    ctx.PushIndex(3);
    ctx.PushPath("components");
    ctx.PushIndex(0);
    ctx.PushPath("fields");
    ctx.PushPath("speed");
    EXPECT_EQ(ctx.Path(), "objects[3].components[0].fields.speed");
    ctx.Error("too fast");
    // Three pops remove "speed", "fields" and the index [0]. An index is a level of its own, so
    // each PushIndex needs its own PopPath.
    ctx.PopPath();
    ctx.PopPath();
    ctx.PopPath();
    EXPECT_EQ(ctx.Path(), "objects[3].components");
    while (!ctx.Path().empty()) ctx.PopPath();
    ctx.PopPath();  // popping an empty path is harmless
    ctx.Error("no path");
    ASSERT_EQ(ctx.Errors().size(), 2u);
    // The path was put into the message when Error was called, so the pops made since then do not
    // alter it.
    EXPECT_EQ(ctx.Errors()[0], "scenes/A.json: objects[3].components[0].fields.speed: too fast");
    // With an empty path the message has only the file name in front, without a second colon.
    EXPECT_EQ(ctx.Errors()[1], "scenes/A.json: no path");
    EXPECT_FALSE(ctx.Ok());
}

TEST(TypeRegistry, FindsByNameAndKeepsTheFirstOfTwoNames) {
    EXPECT_EQ(engine::TypeRegistry::Find("TestWaitCommand"), &WaitCommand::StaticType());
    EXPECT_EQ(engine::TypeRegistry::Find("TestNoSuchType"), nullptr);
    EXPECT_EQ(engine::TypeRegistry::Find("Record"), &engine::Record::StaticType());
    EXPECT_EQ(engine::TypeRegistry::Find("Asset"), &engine::Asset::StaticType());
    EXPECT_EQ(engine::Asset::StaticType().Kind(), engine::TypeKind::Asset);

    // Static, because the registry deals in addresses and Find returns them; a local object would
    // leave a dangling pointer if its address were kept.
    static const engine::TypeInfo impostor("TestWaitCommand", engine::TypeKind::Record, nullptr);
    // Captures from here on, so that the one expected line can only come from the clash of names.
    // Registering the same object twice must stay silent.
    LogCapture log(engine::LogLevel::Error);
    engine::TypeRegistry::Register(impostor);
    engine::TypeRegistry::Register(WaitCommand::StaticType());  // the same one again is fine
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("TestWaitCommand"), std::string::npos);
    EXPECT_EQ(engine::TypeRegistry::Find("TestWaitCommand"), &WaitCommand::StaticType());

    const auto all = engine::TypeRegistry::All();
    EXPECT_NE(std::find(all.begin(), all.end(), &MoveCommand::StaticType()), all.end());
}

}  // namespace
