#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;
using IntValueMap = std::map<int, Value>;

// The engine's tagged value: null, bool, int, float, double, string, list, string-keyed map,
// int-keyed map. Copies are deep; equality compares type and content.
class Value {
  public:
    enum class Type { Null, Bool, Int, Float, Double, String, List, Map, IntKeyMap };

    Value() = default;
    Value(bool v) : data_(v) {}                                        // NOLINT
    Value(int v) : data_(v) {}                                         // NOLINT
    Value(float v) : data_(v) {}                                       // NOLINT
    Value(double v) : data_(v) {}                                      // NOLINT
    Value(const char* v) : data_(std::string(v ? v : "")) {}           // NOLINT
    Value(std::string v) : data_(std::move(v)) {}                      // NOLINT
    Value(ValueList v) : data_(std::move(v)) {}                        // NOLINT
    Value(ValueMap v) : data_(Boxed<ValueMap>(std::move(v))) {}        // NOLINT
    Value(IntValueMap v) : data_(Boxed<IntValueMap>(std::move(v))) {}  // NOLINT

    static const Value& null();

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Typed access converts between the scalar kinds and parses strings; anything else
    // gives the default.
    bool asBool(bool fallback = false) const;
    int asInt(int fallback = 0) const;
    float asFloat(float fallback = 0.0f) const;
    double asDouble(double fallback = 0.0) const;
    std::string asString(const std::string& fallback = "") const;

    // Container access: a value of another type gives an empty container.
    const ValueList& asList() const;
    const ValueMap& asMap() const;
    const IntValueMap& asIntKeyMap() const;
    ValueList& asList();
    ValueMap& asMap();
    IntValueMap& asIntKeyMap();

    bool operator==(const Value& other) const;

  private:
    // Maps hold Value, which is incomplete here, so they live on the heap with deep copies.
    template <class T>
    struct Boxed {
        explicit Boxed(T v) : ptr(std::make_unique<T>(std::move(v))) {}
        Boxed(const Boxed& o) : ptr(std::make_unique<T>(*o.ptr)) {}
        Boxed(Boxed&&) noexcept = default;
        Boxed& operator=(const Boxed& o) {
            ptr = std::make_unique<T>(*o.ptr);
            return *this;
        }
        Boxed& operator=(Boxed&&) noexcept = default;
        std::unique_ptr<T> ptr;
    };

    std::variant<std::monostate, bool, int, float, double, std::string, ValueList, Boxed<ValueMap>,
                 Boxed<IntValueMap>>
        data_;
};

}  // namespace engine
