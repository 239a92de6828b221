#pragma once

#include <array>

// The kinds of value, for the compiler's `TypeKind` and the machine's `ObjectKind`.
// clang-format off
#define ZELK_VALUE_KINDS(X)                                                                        \
    X(Int8) X(UInt8) X(Int16) X(UInt16) X(Int32) X(UInt32) X(Int64) X(UInt64)                      \
    X(Float32) X(Float64) X(Char) X(Byte) X(String) X(Function) X(CustomType)                      \
    X(Nil) X(Nan) X(Bool) X(Inf)
// clang-format on

namespace zelk {

#define X(name) #name,
inline constexpr std::array valueKindNames{ZELK_VALUE_KINDS(X)};
#undef X

} // namespace zelk
