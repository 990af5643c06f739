#include "engine/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string FloatTextByPrintf(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0.0f ? "-inf" : "inf";
    // The fewest significant digits that read back, in scientific notation ("-8.6292e+05").
    char buffer[32];
    for (int digits = 1; digits <= 9; ++digits) {  // nine digits always read back
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    const std::string scientific = buffer;
    // The same digits in plain notation; the shorter of the two, plain on a tie (as to_chars).
    const std::size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.') digits += scientific[i];
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string plain = negative ? "-" : "";
    if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (whole >= digits.size()) {
            // A whole number: its exact digits, as many as the padded ones would be.
            std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
            plain = buffer;
        } else {
            plain += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    } else {
        plain += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return plain.size() <= scientific.size() ? plain : scientific;
}

std::string FloatText(float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    return FloatTextByPrintf(value);
#endif
}

}  // namespace engine
