/*
 * Reads a tagged value as the type a caller asks for, and compares two values. The scalar readers
 * switch on the stored type; asInt and asFloat go through asDouble for what they do not hold
 * directly, so text is parsed in one place. Const container readers answer a mismatch with a
 * shared empty container, while the mutable ones replace the content, so a caller that only wants
 * to look must hold a const reference.
 */
#include "engine/base/Value.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace engine {
namespace {

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // The whole text must be a number: "1.5" passes, while "12px" stops at 'p' and is refused.
    // `out` is written even on failure, so callers check the result first.
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0';
}

std::string formatNumber(double v) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros: 2.0 gives "2" and 1234567.0 gives
    // "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

const Value& Value::null() {
    static const Value empty;
    return empty;
}

bool Value::asBool(bool fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_);
        case Type::Int:
            return std::get<int>(data_) != 0;
        case Type::Float:
            return std::get<float>(data_) != 0.0f;
        case Type::Double:
            return std::get<double>(data_) != 0.0;
        // Only these four spellings count; "yes" or "2" gives the fallback, although the number 2
        // is true.
        case Type::String: {
            const auto& s = std::get<std::string>(data_);
            if (s == "true" || s == "1") return true;
            if (s == "false" || s == "0") return false;
            return fallback;
        }
        default:
            return fallback;
    }
}

double Value::asDouble(double fallback) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Int:
            return std::get<int>(data_);
        case Type::Float:
            return std::get<float>(data_);
        case Type::Double:
            return std::get<double>(data_);
        case Type::String: {
            double parsed = 0;
            return parseDouble(std::get<std::string>(data_), parsed) ? parsed : fallback;
        }
        default:
            return fallback;
    }
}

int Value::asInt(int fallback) const {
    if (type() == Type::Int) return std::get<int>(data_);
    // This relies on the enum order: List and the two map types come last, so one comparison
    // covers all containers.
    if (type() == Type::Null || type() >= Type::List) return fallback;
    // Numbers from outside (answers, stored records) may not fit: they saturate rather than wrap.
    const double number = asDouble(fallback);
    // NaN fails both range checks below and would reach the cast, which is undefined for it. The
    // string "nan" can bring one here.
    if (std::isnan(number)) return fallback;
    // An int fits a double exactly, so the bounds are precise: 3e9 gives 2147483647, and 2.9 falls
    // through to the cast and becomes 2.
    if (number >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

float Value::asFloat(float fallback) const {
    return static_cast<float>(asDouble(fallback));
}

std::string Value::asString(const std::string& fallback) const {
    switch (type()) {
        case Type::String:
            return std::get<std::string>(data_);
        case Type::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        case Type::Int:
            return std::to_string(std::get<int>(data_));
        case Type::Float:
            return formatNumber(std::get<float>(data_));
        case Type::Double:
            return formatNumber(std::get<double>(data_));
        default:
            return fallback;
    }
}

const ValueList& Value::asList() const {
    static const ValueList empty;
    // The static empty list outlives the call, so the returned reference stays valid on a mismatch
    // too.
    const auto* v = std::get_if<ValueList>(&data_);
    return v ? *v : empty;
}

const ValueMap& Value::asMap() const {
    static const ValueMap empty;
    const auto* v = std::get_if<Boxed<ValueMap>>(&data_);
    return v ? *v->ptr : empty;
}

const IntValueMap& Value::asIntKeyMap() const {
    static const IntValueMap empty;
    const auto* v = std::get_if<Boxed<IntValueMap>>(&data_);
    return v ? *v->ptr : empty;
}

// Mutable access turns a value of another type into an empty container of the asked kind.
ValueList& Value::asList() {
    // A type change destroys the old content, and with it any reference taken from it earlier.
    if (type() != Type::List) data_ = ValueList{};
    return std::get<ValueList>(data_);
}

ValueMap& Value::asMap() {
    if (type() != Type::Map) data_ = Boxed<ValueMap>(ValueMap{});
    return *std::get<Boxed<ValueMap>>(data_).ptr;
}

IntValueMap& Value::asIntKeyMap() {
    if (type() != Type::IntKeyMap) data_ = Boxed<IntValueMap>(IntValueMap{});
    return *std::get<Boxed<IntValueMap>>(data_).ptr;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: the int 1 and the double 1.0 differ.
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::Null:
            return true;
        case Type::Bool:
            return std::get<bool>(data_) == std::get<bool>(other.data_);
        case Type::Int:
            return std::get<int>(data_) == std::get<int>(other.data_);
        case Type::Float:
            return std::get<float>(data_) == std::get<float>(other.data_);
        case Type::Double:
            return std::get<double>(data_) == std::get<double>(other.data_);
        case Type::String:
            return std::get<std::string>(data_) == std::get<std::string>(other.data_);
        case Type::List:
            // Both sides are const, so the read-only overload is chosen; the elements are compared
            // through this same operator, at any depth.
            return asList() == other.asList();
        case Type::Map:
            return asMap() == other.asMap();
        case Type::IntKeyMap:
            return asIntKeyMap() == other.asIntKeyMap();
    }
    return false;
}

}  // namespace engine
