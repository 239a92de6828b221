/*
 * Hands out types by pointer and turns them into text for messages. Built-in kinds share one
 * constant object each. Function types live in the arena: every `declare` makes a new object, and
 * `identities_` links it to the first equal one, whose pointer then stands for them all in hashes.
 * A signature's hash uses the identities of the types within it, so those must be settled before
 * it is declared.
 */
#include "frontend/compiler/types.hpp"

#include "util/text.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace zelk {
namespace {

using enum TypeKind;

#define X(name) Type{name},
// Each must stand at the index of its kind's value, as `builtinType` looks it up without a search.
constexpr std::array builtins{ZELK_VALUE_KINDS(X)};
#undef X

constexpr std::pair<std::string_view, TypeKind> typeNames[] = {
    {"int", Int64},       {"int64", Int64},   {"i64", Int64},       {"uint64", UInt64},
    {"u64", UInt64},      {"int32", Int32},   {"i32", Int32},       {"uint32", UInt32},
    {"u32", UInt32},      {"int16", Int16},   {"i16", Int16},       {"uint16", UInt16},
    {"u16", UInt16},      {"int8", Int8},     {"i8", Int8},         {"uint8", UInt8},
    {"u8", UInt8},        {"float", Float64}, {"float64", Float64}, {"f64", Float64},
    {"float32", Float32}, {"f32", Float32},   {"byte", Byte},       {"char", Char},
    {"nan", Nan},         {"nil", Nil},       {"inf", Inf},         {"bool", Bool},
};

/// Takes a text piece by piece, so that it can be measured without being built.
using Sink = std::function<void(std::string_view)>;

void describe(const Type* type, int depth, const Sink& out);

void spellOut(const Signature& signature, int depth, const Sink& out) {
    out("function (");
    std::string_view separator;
    for (const Parameter& parameter : signature.args) {
        out(std::exchange(separator, ", "));
        out(parameter.name);
        out(": ");
        describe(parameter.kind, depth + 1, out);
    }
    out("): ");
    describe(signature.returnType, depth + 1, out);
}

/// A nested signature can stand in a message hundreds of times, so it has to be of modest size.
bool isSpelledOut(const Signature& signature, int depth) {
    // The outermost function type is spelled out whatever its size, and one below depth 1 shows
    // only its kind name. Since `spellOut` at depth 1 describes its parts at depth 2, the
    // measuring below cannot start another.
    if (depth != 1) {
        return depth == 0;
    }
    constexpr std::size_t maxNestedSize = 10'000;
    std::size_t size = 0;
    spellOut(signature, depth, [&](std::string_view piece) { size += piece.size(); });
    return size <= maxNestedSize;
}

/// `depth` is how many function types this one stands in.
void describe(const Type* type, int depth, const Sink& out) {
    if (type == nullptr) {
        out("none");
    } else if (type->kind == Function && isSpelledOut(*type->signature, depth)) {
        spellOut(*type->signature, depth, out);
    } else if (type->kind != CustomType) {
        out(toLowerCase(valueKindNames[static_cast<std::size_t>(type->kind)]));
    }
}

std::size_t markers(const Parameter& parameter) {
    // Each combination has its own number, such as 1 | 4 = 5 for a mutable pointer.
    return (parameter.mutable_ ? 1U : 0U) | (parameter.isRef ? 2U : 0U) |
           (parameter.isPtr ? 4U : 0U);
}

} // namespace

const Type* builtinType(TypeKind kind) {
    return &builtins[static_cast<std::size_t>(kind)];
}

const Type* toIntrinsic(std::string_view name) {
    for (const auto& [typeName, kind] : typeNames) {
        if (typeName == name) {
            return builtinType(kind);
        }
    }
    return nullptr;
}

std::string typeToStr(const Type* type) {
    std::string text;
    describe(type, 0, [&](std::string_view piece) { text += piece; });
    return text;
}

const Type* FunctionTypes::declare(Signature signature) {
    signature.args = arena_.copy(signature.args);
    Type* type = arena_.make<Type>(Function, arena_.make<Signature>(signature));
    // The key is the arena's copy, since the parameter ends with this call. The first of several
    // equal signatures is its own identity, and later ones take it over.
    type->identity = identities_.try_emplace(type->signature, type).first->second;
    return type;
}

const Type* FunctionTypes::withoutParameters(const Type* returnType) {
    Signature signature;
    signature.returnType = returnType;
    // The local signature serves only for the lookup; `declare` stores a copy.
    const auto known = identities_.find(&signature);
    return known != identities_.end() ? known->second : declare(signature);
}

std::size_t FunctionTypes::Hash::operator()(const Signature* signature) const {
    // Parameter names are left out because `Equal` ignores them, and equal signatures must hash
    // alike. Signatures that differ only in having a `node` merely collide.
    std::size_t hash = hashOf(TextHash{}(signature->name), identityOf(signature->returnType));
    for (const Parameter& parameter : signature->args) {
        hash = hashOf(hash, identityOf(parameter.kind), markers(parameter));
    }
    return hash;
}

bool FunctionTypes::Equal::operator()(const Signature* a, const Signature* b) const {
    return (a->node == nullptr) == (b->node == nullptr) && a->name == b->name &&
           compareTypes(a->returnType, b->returnType) &&
           std::ranges::equal(a->args, b->args, [](const Parameter& p, const Parameter& q) {
               return markers(p) == markers(q) && compareTypes(p.kind, q.kind);
           });
}

} // namespace zelk
