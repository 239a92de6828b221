#include "frontend/compiler.hpp"

#include "util/text.hpp"

namespace zelk {

/// The type of an expression, or null if it has none or is absent. Types are written as
/// expressions too: a name stands for the type of what it names, or else for a built-in type.
const Type* Compiler::inferType(const Expression* node) {
    if (node == nullptr) {
        return nullptr;
    }
    switch (node->kind) {
        using enum NodeKind;
    case identExpr: {
        const Name* name = names_.resolve(lexeme(*node));
        return name != nullptr ? name->valueType : toIntrinsic(lexeme(*node));
    }
    case unaryExpr: return inferType(node->as<UnaryExpr>().a);
    case binaryExpr: {
        const Type* left = inferType(node->as<BinaryExpr>().a);
        return compareTypes(left, inferType(node->as<BinaryExpr>().b)) ? left : nullptr;
    }
    case trueExpr:
    case falseExpr: return builtinType(TypeKind::Bool);
    case nilExpr: return builtinType(TypeKind::Nil);
    case nanExpr: return builtinType(TypeKind::Nan);
    case infExpr: return builtinType(TypeKind::Inf);
    case intExpr:
    case hexExpr:
    case octExpr:
    case binExpr: return numberType(*node, TypeKind::Int64, "int");
    case floatExpr: return numberType(*node, TypeKind::Float64, "float");
    default: return nullptr;
    }
}

/// The type that a number's size suffix names, whichever that is, or `plain` if it has none.
const Type* Compiler::numberType(const Expression& node, TypeKind plain,
                                 std::string_view family) const {
    const std::string_view text = lexeme(node);
    const std::size_t quote = text.find('\'');
    if (quote == std::string_view::npos) {
        return builtinType(plain);
    }
    if (quote != text.rfind('\'')) {
        error("invalid state: inferValueType -> invalid size specifier (This is an internal error "
              "and most likely a bug!)");
    }
    const std::string_view suffix = text.substr(quote + 1);
    const Type* type = toIntrinsic(suffix);
    if (type == nullptr) {
        error(concat("invalid type specifier '", suffix, "' for ", family));
    }
    return type;
}

void Compiler::undeterminedType(const IdentExpr& name) const {
    error(concat("cannot determine the type of '", lexeme(name), "'"));
}

} // namespace zelk
