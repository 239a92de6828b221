#include "frontend/compiler.hpp"

#include "util/text.hpp"

#include <utility>

namespace zelk {

// A function's code stands where it is declared. Nothing calls it yet.
//
//        JumpForwards end
//        LoadVar for each parameter
//        body, and the pops that close its scope
//        Return, unless the body has a return statement
//   end: LoadNil, to hold the stack position of the function's name
void Compiler::funDecl(const FunDecl& node) {
    const JumpTable::Id skipJump = emitJump(OpCode::JumpForwards);
    const Type* type = functionType(node);
    declareName({.name = lexeme(*node.name), .valueType = type, .isFunction = true});
    if (node.body != nullptr) {
        checkImplementation(node, type);
    }

    const Signature* enclosing = std::exchange(currentFunction_, type->signature);
    const std::size_t deferredBefore = deferred_.size();
    beginScope();
    for (const Parameter& parameter : type->signature->args) {
        declareName({.name = parameter.name, .valueType = parameter.kind});
        emit(OpCode::LoadVar, names_.size() - 1);
    }
    if (node.body != nullptr) {
        declarations(node.body->code);
    }
    endScope();

    if (!node.hasExplicitReturn) {
        if (node.body != nullptr && node.returnType != nullptr) {
            error(
                "function has an explicit return type, but no explicit return statement was found");
        }
        emitByte(OpCode::Return);
    }
    deferred_.resize(deferredBefore);
    patchJump(skipJump);
    currentFunction_ = enclosing;

    if (scopeDepth_ > 0 || !done()) { // After the last declaration of all, no position matters.
        emitByte(OpCode::LoadNil);
    }
}

/// A parameter's type sees the parameters before it, the return type sees none, and neither sees
/// the function itself. So a type never contains itself.
///
/// In `a, b: a + int` the expression is inferred once, although `b` sees a new `a`. An expression
/// has a type only if all its operands have that type, so the `a` that is hidden had it too.
const Type* Compiler::functionType(const FunDecl& node) {
    const Type* returnType = inferType(node.returnType);
    std::vector<Parameter> args;
    args.reserve(node.arguments.size());
    const Expression* inferred = nullptr;
    const Type* type = nullptr;
    for (const Argument& argument : node.arguments) {
        if (argument.valueType != inferred) {
            inferred = argument.valueType;
            type = inferType(inferred);
        }
        if (type == nullptr) {
            undeterminedType(*argument.name);
        }
        const std::string_view name = lexeme(*argument.name);
        args.push_back({name, type, argument.mutable_, argument.isRef, argument.isPtr});
        names_.push({.name = name, .valueType = type, .depth = scopeDepth_ + 1});
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        names_.pop();
    }
    return types_.declare({&node, lexeme(*node.name), args, returnType});
}

/// Records the function just declared as the one implementation of its type.
void Compiler::checkImplementation(const FunDecl& node, const Type* type) {
    if (node.body->code.empty()) {
        error("Cannot declare function with empty body");
    }
    const std::string_view name = lexeme(*node.name);
    if (const Name* earlier = names_.findByType(name, type)) {
        const auto describe = [&](const Type* match) {
            return concat("- '", name, "' at line ",
                          std::to_string(tokenOf(*match->signature->node).line), " of type ",
                          typeToStr(match), "\n");
        };
        error(concat("multiple matching implementations of '", name, "' found:\n",
                     describe(earlier->valueType), describe(type)));
    }
    names_.fileUnder(type);
}

void Compiler::returnStmt(const ReturnStmt& node) {
    if (currentFunction_ == nullptr) {
        error("'return' cannot be used outside functions");
    }
    const Type* type = inferType(node.value);
    const Type* declared = currentFunction_->returnType;
    if (declared == nullptr && type != nullptr) {
        error("non-empty return statement is not allowed in functions without an explicit return "
              "type");
    }
    if (!compareTypes(type, declared)) {
        error(concat("expected return value of type '", typeToStr(declared), "', ",
                     type == nullptr ? "but expression has no type"
                                     : concat("got '", typeToStr(type), "' instead")));
    }
    if (node.value == nullptr) {
        return emitByte(OpCode::Return);
    }
    expression(*node.value, type);
    emitByte(OpCode::ReturnValue);
}

} // namespace zelk
