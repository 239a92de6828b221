#include "frontend/compiler/types.hpp"

#include "util/text.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace zelk {
namespace {

using enum TypeKind;

#define X(name) Type{name},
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

/// `levels` is how many levels of function types still have their signature spelled out.
std::string describe(const Type* type, int levels) {
    if (type == nullptr) {
        return "none";
    }
    if (type->kind == CustomType) {
        return "";
    }
    if (type->kind != Function || levels == 0) {
        return toLowerCase(valueKindNames[static_cast<std::size_t>(type->kind)]);
    }
    std::string parameters;
    for (const Parameter& parameter : type->signature->args) {
        parameters += concat(parameters.empty() ? "" : ", ", parameter.name, ": ",
                             describe(parameter.kind, levels - 1));
    }
    return concat("function (", parameters,
                  "): ", describe(type->signature->returnType, levels - 1));
}

std::size_t markers(const Parameter& parameter) {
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
    return describe(type, 2);
}

const Type* FunctionTypes::declare(Signature signature) {
    signature.args = arena_.copy(signature.args);
    Type* type = arena_.make<Type>(Function, arena_.make<Signature>(signature));
    type->identity = identities_.try_emplace(type->signature, type).first->second;
    return type;
}

const Type* FunctionTypes::withoutParameters(const Type* returnType) {
    Signature signature;
    signature.returnType = returnType;
    const auto known = identities_.find(&signature);
    return known != identities_.end() ? known->second : declare(signature);
}

std::size_t FunctionTypes::Hash::operator()(const Signature* signature) const {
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
