#include "sim/this_desktop/display_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace murvatel::sim {
namespace {

struct Failure {
    std::string what;
};

// A value of GVariant's text form, its types dropped: the answer's shape is
// known, so only the values matter.
struct Value {
    enum class Kind { Number, Boolean, String, Sequence, Dictionary, Boxed, Nothing };
    Kind kind = Kind::Nothing;
    double number = 0;
    bool boolean = false;
    // As printed, between the quotes, escapes and all: strings are only
    // compared with each other and with plain keys.
    std::string text;
    // A tuple's or an array's items; a dictionary's keys and values in
    // turn; the one value of a variant.
    std::vector<Value> items;
};

// Reads the text form that g_variant_print writes with its type annotations
// ("uint32 1", "@a{sv} {}"), which are skipped.
class TextReader {
public:
    explicit TextReader(std::string_view text) : text_(text) {}

    Value ReadWhole() {
        Value value = ReadValue(0);
        SkipBlanks();
        if (at_ != text_.size()) Fail("text after the value");
        return value;
    }

private:
    // Far deeper than the answer goes; a bound on the recursion.
    static constexpr int MaxDepth = 32;

    [[noreturn]] void Fail(const std::string& what) const {
        throw Failure{"not understood at character " + std::to_string(at_ + 1) + ": " + what};
    }

    void SkipBlanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    bool Take(char c) {
        SkipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void Expect(char c) {
        if (!Take(c)) Fail(std::string("'") + c + "' expected");
    }

    std::string_view Token() {
        const std::size_t start = at_;
        while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.' ||
                                      text_[at_] == '-' || text_[at_] == '+' || text_[at_] == '_')) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    // Items up to the closing character, apart at commas; a tuple of one
    // has a comma after it.
    std::vector<Value> ReadItems(char close, int depth, bool pairs) {
        std::vector<Value> items;
        if (Take(close)) return items;
        do {
            if (Take(close)) return items;
            items.push_back(ReadValue(depth));
            if (pairs) {
                Expect(':');
                items.push_back(ReadValue(depth));
            }
        } while (Take(','));
        Expect(close);
        return items;
    }

    Value ReadValue(int depth) {
        if (depth > MaxDepth) Fail("nested too deep");
        SkipBlanks();
        if (at_ == text_.size()) Fail("a value expected");
        Value value;
        const char c = text_[at_];
        if (c == '@') {
            // A type before an empty container.
            while (at_ < text_.size() && text_[at_] != ' ') ++at_;
            return ReadValue(depth + 1);
        }
        if (c == '(' || c == '[' || c == '{') {
            ++at_;
            value.kind = c == '{' ? Value::Kind::Dictionary : Value::Kind::Sequence;
            value.items = ReadItems(c == '(' ? ')' : c == '[' ? ']' : '}', depth + 1, c == '{');
            return value;
        }
        if (c == '<') {
            ++at_;
            value.kind = Value::Kind::Boxed;
            value.items.push_back(ReadValue(depth + 1));
            Expect('>');
            return value;
        }
        if (c == '\'' || c == '"') {
            const std::size_t start = ++at_;
            while (at_ < text_.size() && text_[at_] != c) at_ += text_[at_] == '\\' ? 2 : 1;
            if (at_ >= text_.size()) Fail("a string without its end");
            value.kind = Value::Kind::String;
            value.text = text_.substr(start, at_ - start);
            ++at_;
            return value;
        }
        const std::string_view token = Token();
        if (token.empty()) Fail(std::string("unexpected '") + c + "'");
        static constexpr std::string_view TypeWords[] = {"byte",   "int16",  "uint16",     "int32",     "uint32", "int64",
                                                          "uint64", "double", "objectpath", "signature", "handle", "boolean",
                                                          "string", "just"};
        if (std::find(std::begin(TypeWords), std::end(TypeWords), token) != std::end(TypeWords)) {
            return ReadValue(depth + 1);
        }
        if (token == "true" || token == "false") {
            value.kind = Value::Kind::Boolean;
            value.boolean = token == "true";
            return value;
        }
        if (token == "nothing") return value;
        value.kind = Value::Kind::Number;
        value.number = Number(token);
        return value;
    }

    // A decimal number (inf and nan included), or a byte in hexadecimal.
    double Number(std::string_view token) {
        const bool hex = token.starts_with("0x");
        if (hex) token.remove_prefix(2);
        double number = 0;
        std::from_chars_result result{};
        if (hex) {
            std::uint64_t whole = 0;
            result = std::from_chars(token.data(), token.data() + token.size(), whole, 16);
            number = static_cast<double>(whole);
        } else {
            result = std::from_chars(token.data(), token.data() + token.size(), number);
        }
        if (token.empty() || result.ec != std::errc() || result.ptr != token.data() + token.size()) {
            at_ -= token.size();
            Fail("unexpected '" + std::string(token) + "'");
        }
        return number;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

[[noreturn]] void NotTheState(const std::string& what) { throw Failure{"not the display configuration's state: " + what}; }

const Value& Field(const Value& value, std::size_t index) {
    if (value.kind != Value::Kind::Sequence || value.items.size() <= index) NotTheState("a field is missing");
    return value.items[index];
}

const std::vector<Value>& Items(const Value& value) {
    if (value.kind != Value::Kind::Sequence) NotTheState("a list expected");
    return value.items;
}

double Number(const Value& value) {
    if (value.kind != Value::Kind::Number) NotTheState("a number expected");
    return value.number;
}

std::int32_t Int32(const Value& value) {
    const double number = Number(value);
    if (!(number >= INT32_MIN && number <= INT32_MAX) || number != std::floor(number)) {
        NotTheState("a whole number expected");
    }
    return static_cast<std::int32_t>(number);
}

// The value of the key in a dictionary of variants (a{sv}), if there.
const Value* Property(const Value& dictionary, std::string_view key) {
    if (dictionary.kind != Value::Kind::Dictionary) NotTheState("a dictionary expected");
    for (std::size_t i = 0; i + 1 < dictionary.items.size(); i += 2) {
        const Value& value = dictionary.items[i + 1];
        if (dictionary.items[i].text == key && value.kind == Value::Kind::Boxed) return &value.items[0];
    }
    return nullptr;
}

// A monitor's connector, vendor, product and serial.
std::vector<std::string> MonitorNames(const Value& names) {
    std::vector<std::string> strings;
    for (std::size_t i = 0; i < 4; ++i) {
        if (Field(names, i).kind != Value::Kind::String) NotTheState("a monitor's name expected");
        strings.push_back(names.items[i].text);
    }
    return strings;
}

struct Size {
    std::int32_t width;
    std::int32_t height;
};

// The width and height of the monitor's mode marked is-current, if any.
std::optional<Size> CurrentMode(const Value& monitor) {
    for (const Value& mode : Items(Field(monitor, 1))) {
        const Value* current = Property(Field(mode, 6), "is-current");
        if (current && current->kind == Value::Kind::Boolean && current->boolean) {
            const Size size{Int32(Field(mode, 1)), Int32(Field(mode, 2))};
            if (size.width <= 0 || size.height <= 0) NotTheState("a current mode of no size");
            return size;
        }
    }
    return std::nullopt;
}

constexpr std::uint32_t PhysicalLayout = 2;

std::vector<MonitorRect> LogicalMonitors(const Value& state) {
    const std::vector<Value>& monitors = Items(Field(state, 1));
    const Value* layoutMode = Property(Field(state, 3), "layout-mode");
    // Without the property, the layout is logical.
    const bool physical = layoutMode && Number(*layoutMode) == PhysicalLayout;

    std::vector<MonitorRect> primaryFirst;
    std::size_t primaries = 0;
    for (const Value& logical : Items(Field(state, 2))) {
        const std::int32_t x = Int32(Field(logical, 0));
        const std::int32_t y = Int32(Field(logical, 1));
        const double scale = Number(Field(logical, 2));
        const std::int32_t transform = Int32(Field(logical, 3));
        const Value& primary = Field(logical, 4);
        // The monitors that show it (more than one when mirrored) all have
        // its size; the first one with a current mode gives it.
        std::optional<Size> size;
        for (const Value& names : Items(Field(logical, 5))) {
            const auto monitor = std::find_if(monitors.begin(), monitors.end(), [&](const Value& m) {
                return MonitorNames(Field(m, 0)) == MonitorNames(names);
            });
            if (monitor != monitors.end()) size = CurrentMode(*monitor);
            if (size) break;
        }
        const std::string where = " at " + std::to_string(x) + "," + std::to_string(y);
        if (!size) NotTheState("the logical monitor" + where + " shows no monitor with a current mode");
        // Turned a quarter (90 or 270 degrees, flipped or not), it is as
        // wide as its mode is high.
        if (transform % 2 == 1) std::swap(size->width, size->height);
        if (!physical) {
            if (!(scale > 0 && std::isfinite(scale))) {
                NotTheState("the logical monitor" + where + " has the scale " + std::to_string(scale));
            }
            // Mutter divides in single precision and rounds half away from
            // zero. The range is checked in double: INT32_MAX is 2^31 as a
            // float, which would let a length of 2^31 through.
            const auto scaled = [&](std::int32_t length) {
                const double divided = std::round(static_cast<float>(length) / static_cast<float>(scale));
                if (!(divided >= 1)) NotTheState("the logical monitor" + where + " has the scale " + std::to_string(scale));
                if (!(divided <= INT32_MAX)) NotTheState("the logical monitor" + where + " reaches beyond 2^31");
                return static_cast<std::int32_t>(divided);
            };
            size->width = scaled(size->width);
            size->height = scaled(size->height);
        }
        const std::int64_t right = std::int64_t{x} + size->width;
        const std::int64_t bottom = std::int64_t{y} + size->height;
        if (right > INT32_MAX || bottom > INT32_MAX) NotTheState("the logical monitor" + where + " reaches beyond 2^31");
        const MonitorRect rect{x, y, static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
        const bool isPrimary = primary.kind == Value::Kind::Boolean && primary.boolean;
        primaryFirst.insert(primaryFirst.begin() + static_cast<std::ptrdiff_t>(isPrimary ? primaries++ : primaryFirst.size()),
                            rect);
    }
    return primaryFirst;
}

}  // namespace

std::variant<std::vector<MonitorRect>, std::string> LogicalMonitorsFromState(std::string_view text) {
    try {
        return LogicalMonitors(TextReader(text).ReadWhole());
    } catch (const Failure& failure) {
        return failure.what;
    }
}

}  // namespace murvatel::sim
