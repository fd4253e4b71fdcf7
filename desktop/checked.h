// Signed 32-bit arithmetic that refuses to wrap: a result outside the range
// raises EIntOverflow instead, so a coordinate or a lag is never silently
// turned into a different one.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace murvatel {

class EIntOverflow : public std::overflow_error {
public:
    EIntOverflow() : std::overflow_error("Integer overflow") {}
};

namespace checked {

inline std::int32_t Add(std::int32_t a, std::int32_t b) {
    std::int32_t result;
    if (__builtin_add_overflow(a, b, &result)) throw EIntOverflow();
    return result;
}

inline std::int32_t Sub(std::int32_t a, std::int32_t b) {
    std::int32_t result;
    if (__builtin_sub_overflow(a, b, &result)) throw EIntOverflow();
    return result;
}

inline std::int32_t Mul(std::int32_t a, std::int32_t b) {
    std::int32_t result;
    if (__builtin_mul_overflow(a, b, &result)) throw EIntOverflow();
    return result;
}

inline std::int32_t Neg(std::int32_t a) { return Sub(0, a); }

}  // namespace checked
}  // namespace murvatel
