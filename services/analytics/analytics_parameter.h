#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace brindle {

// One named value of an analytics event: a string, a 64-bit integer or a double. Views only: the
// caller's storage must last for the call that takes the parameters.
struct AnalyticsParameter {
    enum class Type { String, Int, Double };

    std::string_view name;
    Type type = Type::Int;
    std::int64_t intValue = 0;
    double doubleValue = 0.0;
    std::string_view stringValue;

    static constexpr AnalyticsParameter Int(std::string_view name, std::int64_t value) {
        return {name, Type::Int, value, 0.0, {}};
    }
    static constexpr AnalyticsParameter Double(std::string_view name, double value) {
        return {name, Type::Double, 0, value, {}};
    }
    static constexpr AnalyticsParameter String(std::string_view name, std::string_view value) {
        return {name, Type::String, 0, 0.0, value};
    }
};

using AnalyticsParameters = std::span<const AnalyticsParameter>;

}  // namespace brindle
