#include "frontend/compiler.hpp"

#include "util/text.hpp"

#include <charconv>
#include <optional>

namespace zelk {
namespace {

constexpr std::string_view likelyBug = "(This is an internal error and most likely a bug)";
constexpr std::string_view likelyBugExclaimed =
    "(This is an internal error and most likely a bug!)";

/// The largest decimal literal of an integer type; nothing for any other type.
constexpr std::optional<std::int64_t> largestLiteral(TypeKind kind) {
    switch (kind) {
    case TypeKind::Int8: return INT8_MAX;
    case TypeKind::UInt8: return UINT8_MAX;
    case TypeKind::Int16: return INT16_MAX;
    case TypeKind::UInt16: return UINT16_MAX;
    case TypeKind::Int32: return INT32_MAX;
    case TypeKind::UInt32: return UINT32_MAX;
    case TypeKind::Int64:
    case TypeKind::UInt64: return INT64_MAX;
    default: return std::nullopt;
    }
}

/// The low 64 bits of a literal with a base letter. Only a leading "0" makes the two first bytes a
/// prefix: "7x1F" is the digit 7 and no more.
std::uint64_t wrappingValue(std::string_view text, unsigned base) {
    std::uint64_t value = 0;
    for (const char digit : text.substr(text.starts_with('0') ? 2 : 0)) {
        if (digitValue(digit) >= base) {
            break;
        }
        value = value * base + digitValue(digit);
    }
    return value;
}

} // namespace

using enum NodeKind;

/// Emits code that pushes one value. `type` is the node's inferred type: an operator hands its own
/// on to its operands, which share it, so that a chain of operators is inferred only once.
void Compiler::expression(const Expression& node, const Type* type) {
    if (node.kind == identExpr) {
        return identifier(node.as<IdentExpr>());
    }
    if (node.kind == assignExpr || node.kind == setItemExpr) {
        return assignment(node);
    }
    if (type == nullptr) {
        error("expression has no type");
    }
    if (isConst(node)) {
        return literal(node.as<LiteralExpr>(), type);
    }
    switch (node.kind) {
    case unaryExpr: return unary(node.as<UnaryExpr>(), type);
    case binaryExpr: binary(node.as<BinaryExpr>(), type);
    default: invalidNode(node, "expression", likelyBug);
    }
}

void Compiler::literal(const LiteralExpr& node, const Type* type) {
    switch (node.kind) {
    case trueExpr: return emitByte(OpCode::LoadTrue);
    case falseExpr: return emitByte(OpCode::LoadFalse);
    case nilExpr: return emitByte(OpCode::LoadNil);
    case nanExpr: return emitByte(OpCode::LoadNan);
    case infExpr: return emitByte(OpCode::LoadInf);
    case intExpr: return decimalLiteral(node, type);
    case hexExpr: return emitConstant(wrappingValue(lexeme(node), 16));
    case octExpr: return emitConstant(wrappingValue(lexeme(node), 8));
    case binExpr: return emitConstant(wrappingValue(lexeme(node), 2));
    case floatExpr: unsupportedConstant(type);
    default: invalidNode(node, "literal", likelyBugExclaimed);
    }
}

void Compiler::decimalLiteral(const LiteralExpr& node, const Type* type) {
    const std::string_view text = lexeme(node);
    const std::optional<std::int64_t> largest = largestLiteral(type->kind);
    std::int64_t value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{} ||
        value > largest.value_or(INT64_MAX)) {
        error("integer value out of range");
    }
    if (!largest) {
        unsupportedConstant(type);
    }
    emitConstant(static_cast<std::uint64_t>(value));
}

void Compiler::identifier(const IdentExpr& node) {
    Name* name = names_.resolve(lexeme(node));
    if (name == nullptr) {
        error(concat("reference to undeclared name '", lexeme(node), "'"));
    }
    emitAccess(*name, OpCode::LoadVar, OpCode::LoadHeap);
}

/// Stores the value as it is, whichever operator was written, and leaves it on the stack.
void Compiler::assignment(const Expression& node) {
    if (node.kind == setItemExpr) {
        undeterminedType(*node.as<SetItemExpr>().name);
    }
    if (node.kind != assignExpr) {
        invalidNode(node, "assignment", likelyBug);
    }
    const auto& assign = node.as<AssignExpr>();
    if (assign.name->kind != identExpr) {
        error("assignment to a slice is not supported (yet)");
    }
    const std::string_view text = lexeme(*assign.name);
    Name* target = names_.resolve(text);
    if (target == nullptr) {
        error(concat("assignment to undeclared name '", text, "'"));
    }
    if (target->isConst) {
        error(concat("cannot assign to '", text, "' (constant)"));
    }
    if (target->isLet) {
        error(concat("cannot reassign '", text, "'"));
    }
    expression(*assign.value); // No expression declares a name, so `target` stays where it is.
    emitAccess(*target, OpCode::StoreVar, OpCode::StoreHeap);
}

/// The operator must be implemented, but nothing calls it yet: the code is that of the operand.
void Compiler::unary(const UnaryExpr& node, const Type* type) {
    expression(*node.a, type);
    if (names_.findByType(lexeme(node), types_.withoutParameters(type)) == nullptr) {
        error(concat("cannot find a suitable implementation for '", lexeme(node), "'"));
    }
}

/// No binary operator has code yet. An error in an operand is the one to report, though.
void Compiler::binary(const BinaryExpr& node, const Type* type) {
    expression(*node.a, type);
    expression(*node.b, type);
    invalidNode(node, "binary", likelyBugExclaimed);
}

void Compiler::unsupportedConstant(const Type* type) const {
    error(concat("constants of type '", typeToStr(type), "' are not supported (yet)"));
}

void Compiler::invalidNode(const Expression& node, std::string_view where,
                           std::string_view remark) const {
    error(concat("invalid AST node of kind ", toString(node.kind), " at ", where,
                 "(): ", toString(&node, ast_->tokens()), " ", remark));
}

} // namespace zelk
