/*
 * Turns a seed input into a damaged but repeatable variant for feeding to a parser. The caller
 * builds a Mutator from a seed name and an index, then calls Mutate, which applies one to three
 * randomly chosen edits to its own copy of the bytes and returns it. The edits share one random
 * generator, so the order and number of draws decide the result: adding, removing or moving a
 * Below call changes what an existing name and index produce. The edits work on raw bytes and
 * never parse, so they also accept text that an earlier round has already broken.
 */
#pragma once
// Seeded mutations of outside data for the loader robustness tests. A mutant is fixed by its seed
// file's name and its index, so a failure replays with GRIDTOWN_FUZZ_ONLY=<name>:<index>.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

enum class Shape { Json, Binary };

// Stable across runs and machines (std::hash is not).
inline uint64_t Fnv1a(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    // Going through unsigned char keeps bytes above 0x7f from being sign-extended, so the hash
    // does not depend on whether char is signed.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

class Mutator {
public:
    // The multiplier is odd, so under one name different indices give different generator seeds
    // modulo 2^64.
    Mutator(std::string_view seedName, int index) : rng_(Fnv1a(seedName) ^ (0x9e3779b97f4a7c15ull * (index + 1))) {}

    // One to three mutations of bytes; others are the other seeds of the same reader, for splices.
    std::string Mutate(std::string bytes, Shape shape, const std::vector<std::string>& others) {
        const int rounds = 1 + static_cast<int>(Below(3));
        for (int r = 0; r < rounds; ++r) {
            // Binary draws 0 to 4, so the two edits that look for JSON punctuation are never
            // reached. JSON draws 0 to 7, where both 5 and 7 lead to WrongKind, giving it two
            // chances in eight.
            switch (Below(shape == Shape::Json ? 8 : 5)) {
                case 0: FlipBits(bytes); break;
                case 1: Truncate(bytes); break;
                case 2: Splice(bytes, others); break;
                case 3: HugeNumber(bytes, shape); break;
                case 4: NonUtf8(bytes); break;
                case 5: WrongKind(bytes); break;
                case 6: DeepNesting(bytes); break;
                default: WrongKind(bytes); break;
            }
        }
        return bytes;
    }

private:
    // Zero is handled apart because n - 1 would wrap to the largest size_t. The 0 returned then is
    // not a valid index, so callers that index a container check that it isn't empty first.
    size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }

    void FlipBits(std::string& b) {
        if (b.empty()) return;
        // Makes one to eight flips. The same bit can be drawn twice, which restores it.
        for (size_t n = 1 + Below(8); n > 0; --n) b[Below(b.size())] ^= static_cast<char>(1u << Below(8));
    }
    // The + 1 lets the full length be drawn too, so the result ranges from empty to unchanged and
    // never grows.
    void Truncate(std::string& b) { b.resize(Below(b.size() + 1)); }
    void Splice(std::string& b, const std::vector<std::string>& others) {
        const std::string& from = others.empty() || Below(2) ? b : others[Below(others.size())];
        if (from.empty()) return;
        const size_t start = Below(from.size()), len = Below(from.size() - start) + 1;
        // The chunk has to be a copy, because from may refer to b itself, which the replace below
        // rewrites.
        const std::string chunk = from.substr(start, len);
        const size_t at = Below(b.size() + 1);
        // The replaced length may be 0, which makes this a plain insertion, or reach the end of b.
        // With 10 bytes and at = 7, zero to three bytes are overwritten.
        b.replace(at, Below(b.size() - at + 1), chunk);
    }
    // A number where there was one: in JSON text a run of digits, in binary a 32-bit field.
    void HugeNumber(std::string& b, Shape shape) {
        static const char* const kTexts[] = {"1e308", "-1e308", "1e999", "-9223372036854775809", "18446744073709551616",
                                             "2147483648", "-2147483649", "4294967295", "99999999999999999999999999",
                                             "-0", "0.0000000000000000000000001", "1.7976931348623157e309"};
        if (shape == Shape::Binary) {
            static const uint32_t kWords[] = {0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0xfffffffe, 0x10000};
            // Without four bytes there is no whole field to overwrite, and the size - 3 below
            // could wrap.
            if (b.size() < 4) return;
            // Header fields first: that is where sizes and counts live.
            const size_t at = (Below(2) ? Below(std::min<size_t>(b.size() - 3, 48)) : Below(b.size() - 3)) & ~size_t{1};
            const uint32_t w = kWords[Below(std::size(kWords))];
            // Writes the low byte first whatever the host's byte order: 0x10000 becomes 00 00 01
            // 00.
            for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((w >> (8 * i)) & 0xff);
            return;
        }
        // Holds the first digit of each run, so a long number is as likely to be picked as a short
        // one. Digits inside strings count too.
        std::vector<size_t> digits;
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i] >= '0' && b[i] <= '9' && (i == 0 || !(b[i - 1] >= '0' && b[i - 1] <= '9'))) digits.push_back(i);
        if (digits.empty()) return;
        const size_t at = digits[Below(digits.size())];
        // The end moves past fraction and exponent, but the start stays at the chosen run. In
        // 12.5e-3, picking 12 replaces the whole number, while picking 5 leaves "12." in front of
        // the new text.
        size_t end = at;
        while (end < b.size() && ((b[end] >= '0' && b[end] <= '9') || b[end] == '.' || b[end] == 'e' || b[end] == '-'))
            ++end;
        b.replace(at, end - at, kTexts[Below(std::size(kTexts))]);
    }
    void NonUtf8(std::string& b) {
        static const char* const kBytes[] = {"\xff", "\xfe\xff", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                             "\xe2\x82", "\x80", "\xf0\x9f\x98", "\x00"};
        // Inside a string when there is one, so the parser gets past the quote.
        std::vector<size_t> quotes;
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i] == '"') quotes.push_back(i + 1);
        const size_t at = quotes.empty() ? Below(b.size() + 1) : quotes[Below(quotes.size())];
        const char* s = kBytes[Below(std::size(kBytes))];
        // The "\x00" entry reads as an empty C string, so its single NUL byte must be built
        // explicitly or nothing would be inserted.
        b.insert(at, s[0] ? std::string(s) : std::string(1, '\0'));
    }
    // The value after a ':' or '[' or ',' becomes one of another kind.
    void WrongKind(std::string& b) {
        static const char* const kValues[] = {"\"text\"", "12", "-7.5", "true", "null", "[]", "{}", "[1,\"a\",null]",
                                              "{\"x\":{}}", "\"\"", "[[]]", "0"};
        ReplaceValue(b, kValues[Below(std::size(kValues))]);
    }
    void ReplaceValue(std::string& b, const std::string& value) {
        // Candidate positions come from the punctuation alone, so a colon or comma inside a string
        // is also a candidate. Text without such a character is left unchanged.
        std::vector<size_t> starts;
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i] == ':' || b[i] == '[' || b[i] == ',') starts.push_back(i + 1);
        if (starts.empty()) return;
        size_t at = starts[Below(starts.size())];
        while (at < b.size() && (b[at] == ' ' || b[at] == '\n')) ++at;
        size_t end = at;
        if (end < b.size() && (b[end] == '{' || b[end] == '[')) {
            int depth = 0;
            bool inString = false;
            for (; end < b.size(); ++end) {
                const char c = b[end];
                if (inString) {
                    // Steps over the escaped character as well, so an escaped quote does not end
                    // the string.
                    if (c == '\\') ++end;
                    else if (c == '"') inString = false;
                } else if (c == '"') {
                    inString = true;
                } else if (c == '{' || c == '[') {
                    // Braces and brackets share one depth count, and those inside strings are
                    // skipped. For {"a":[1]} the depth goes 1, 2, 1, 0 and end stops just past the
                    // last brace.
                    ++depth;
                } else if ((c == '}' || c == ']') && --depth == 0) {
                    ++end;
                    break;
                }
            }
        } else if (end < b.size() && b[end] == '"') {
            for (++end; end < b.size() && b[end] != '"'; ++end)
                if (b[end] == '\\') ++end;
            end = std::min(end + 1, b.size());
        } else {
            while (end < b.size() && b[end] != ',' && b[end] != '}' && b[end] != ']') ++end;
        }
        // A backslash as the last byte can push end one past the size, hence the clamp. In an
        // empty array at equals end, so the value is inserted: [] becomes [12].
        b.replace(at, std::min(end, b.size()) - at, value);
    }
    // Arrays or objects nested deeper than any reader expects, where a value can go.
    void DeepNesting(std::string& b) {
        // The bound passed to Below must match the number of depths listed.
        const size_t depth = std::vector<size_t>{10, 100, 511, 512, 513, 5000, 100000}[Below(7)];
        std::string open, close;
        const bool objects = Below(2);
        for (size_t i = 0; i < depth; ++i) {
            open += objects ? "{\"a\":" : "[";
            close += objects ? "}" : "]";
        }
        // One time in four the whole document becomes the innermost value; otherwise the nest
        // replaces a single value and holds a 1. At depth 100000 the object form adds 600,000
        // bytes around its core, six per level.
        if (Below(4) == 0) {
            b = open + b + close;
            return;
        }
        ReplaceValue(b, open + "1" + close);
    }

    // Each Mutate call advances this generator, so a second call on the same object gives a
    // different result from a first call on a fresh one.
    std::mt19937_64 rng_;
};

}  // namespace fuzz
