#pragma once

#include "util/arena.hpp"
#include "util/hash.hpp"
#include "util/value_kinds.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The static types. A type is passed around as a pointer to a record that never changes, and the
// null pointer stands for "no type".

namespace zelk {

struct FunDecl;
struct Type;

enum class TypeKind : std::uint8_t {
#define X(name) name,
    ZELK_VALUE_KINDS(X)
#undef X
};

struct Parameter {
    std::string_view name;
    const Type* kind;
    bool mutable_;
    bool isRef;
    bool isPtr;
};

/// A function as it was declared. Its name is part of its type; those of its parameters are not.
struct Signature {
    const FunDecl* node = nullptr; ///< Null for a type that is only looked for.
    std::string_view name;
    std::span<const Parameter> args;
    const Type* returnType = nullptr;
};

struct Type {
    TypeKind kind;
    const Signature* signature = nullptr; ///< Only for the kind `Function`, like `identity`.
    const Type* identity = nullptr;       ///< The one record that stands for all equal types.
};

/// The one record of a kind other than `Function`.
const Type* builtinType(TypeKind kind);
/// The type that a built-in name such as "int" or "u8" stands for, or null.
const Type* toIntrinsic(std::string_view name);

/// The same pointer for all types that are equal, so that comparing them never has to look inside.
inline const Type* identityOf(const Type* type) {
    return type != nullptr && type->kind == TypeKind::Function ? type->identity : type;
}

inline bool compareTypes(const Type* a, const Type* b) {
    return identityOf(a) == identityOf(b) && (a == nullptr || a->kind != TypeKind::CustomType);
}

/// "int64", "function (a: bool): none". A function two levels inside another is just "function",
/// and so is one a single level inside whose text would pass 10,000 bytes.
std::string typeToStr(const Type* type);

/// Owns the function types of one compilation, and gives equal ones the same identity.
class FunctionTypes {
public:
    /// Makes the type of a function, with its own copy of the parameters.
    const Type* declare(Signature signature);
    /// The type by which every function without parameters that returns `returnType` is found.
    const Type* withoutParameters(const Type* returnType);

private:
    struct Hash {
        std::size_t operator()(const Signature* signature) const;
    };
    struct Equal {
        bool operator()(const Signature* a, const Signature* b) const;
    };

    Arena arena_;
    HashMap<const Signature*, const Type*, Hash, Equal> identities_;
};

} // namespace zelk
