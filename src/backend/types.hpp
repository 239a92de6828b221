/*
 * Packs a runtime value into a one-byte kind and a 64-bit payload. The named readers share one
 * template that compares the kind before it casts the payload; a mismatch goes to an out-of-line
 * function that throws, which keeps the inlined path short. The free functions at the end build
 * the values that need no constant.
 */
#pragma once

#include "util/value_kinds.hpp"

#include <cstdint>
#include <string_view>

namespace zelk {

enum class ObjectKind : std::uint8_t {
// `toString` uses an enumerator's value as an index, so the names must stand in the order of this
// list.
#define X(name) name,
    ZELK_VALUE_KINDS(X)
#undef X
};

std::string_view toString(ObjectKind kind);

/// A runtime value: a kind and the payload of that kind. Reading any other is a `RuntimeFault`.
class ZelkObject {
public:
    constexpr ZelkObject() = default;
    constexpr explicit ZelkObject(ObjectKind kind, std::uint64_t payload = 0)
        : kind_(kind), payload_(payload) {}

    constexpr ObjectKind kind() const { return kind_; }

    bool boolean() const { return read<bool>(Bool, "boolean"); }
    bool positive() const { return read<bool>(Inf, "positive"); }
    std::uint8_t byte() const { return read<std::uint8_t>(Byte, "byte"); }
    std::int8_t tiny() const { return read<std::int8_t>(Int8, "tiny"); }
    std::uint8_t uTiny() const { return read<std::uint8_t>(UInt8, "uTiny"); }
    std::int16_t short_() const { return read<std::int16_t>(Int16, "short"); }
    std::uint16_t uShort() const { return read<std::uint16_t>(UInt16, "uShort"); }
    std::int32_t int_() const { return read<std::int32_t>(Int32, "int"); }
    std::uint32_t uInt() const { return read<std::uint32_t>(UInt32, "uInt"); }
    std::int64_t long_() const { return read<std::int64_t>(Int64, "long"); }
    std::uint64_t uLong() const { return read<std::uint64_t>(UInt64, "uLong"); }

    // Compares kind and payload bits, so an Int64 1 differs from a UInt64 1, and two values from
    // `getNan` are equal.
    bool operator==(const ZelkObject&) const = default;

private:
    using enum ObjectKind;

    template <class Payload>
    Payload read(ObjectKind owner, std::string_view field) const {
        if (kind_ != owner) {
            wrongKind(field, kind_);
        }
        // Keeps the low bits: a payload of 255 reads as -1 from an Int8.
        return static_cast<Payload>(payload_);
    }
    [[noreturn, gnu::noinline]] static void wrongKind(std::string_view field, ObjectKind kind);

    ObjectKind kind_ = Nil;
    std::uint64_t payload_ = 0;
};

static_assert(sizeof(ZelkObject) == 16);

constexpr ZelkObject getNil() {
    return ZelkObject(ObjectKind::Nil);
}

constexpr ZelkObject getBool(bool value) {
    return ZelkObject(ObjectKind::Bool, value);
}

constexpr ZelkObject getInf(bool positive) {
    return ZelkObject(ObjectKind::Inf, positive);
}

constexpr ZelkObject getNan() {
    return ZelkObject(ObjectKind::Nan);
}

} // namespace zelk
