#include "frontend/compiler.hpp"

#include "util/text.hpp"

namespace zelk {

void Compiler::declaration(const Declaration& node) {
    switch (node.kind) {
    case NodeKind::funDecl: funDecl(node.as<FunDecl>()); break;
    case NodeKind::varDecl: varDecl(node.as<VarDecl>()); break;
    default: return statement(node.as<Statement>());
    }
    checkLoopSize();
}

/// The value stays on the stack, where it is the variable.
void Compiler::varDecl(const VarDecl& node) {
    const Type* declared =
        inferType(node.valueType); // An annotation that names no type is ignored.
    const Type* type = inferType(node.value);
    if (declared == nullptr && type == nullptr) {
        undeterminedType(*node.name);
    }
    if (declared != nullptr && type != nullptr && !compareTypes(declared, type)) {
        error(concat("expected value of type '", typeToStr(declared), "', but '",
                     lexeme(*node.name), "' is of type '", typeToStr(type), "'"));
    }
    expression(*node.value, type);
    if (type == nullptr) {
        undeterminedType(*node.name); // An assignment: it compiles, though it has no type.
    }
    declareName({.name = lexeme(*node.name),
                 .valueType = type,
                 .isConst = node.isConst,
                 .isLet = node.isLet});
    emit(OpCode::StoreVar, names_.size() - 1);
}

void Compiler::statement(const Statement& node) {
    switch (node.kind) {
    case NodeKind::blockStmt: blockStmt(node.as<BlockStmt>()); break;
    case NodeKind::ifStmt: ifStmt(node.as<IfStmt>()); break;
    case NodeKind::whileStmt: whileStmt(node.as<WhileStmt>()); break;
    case NodeKind::breakStmt: breakStmt(); break;
    case NodeKind::continueStmt: continueStmt(); break;
    case NodeKind::returnStmt: returnStmt(node.as<ReturnStmt>()); break;
    case NodeKind::deferStmt: deferStmt(node.as<DeferStmt>()); break;
    case NodeKind::exprStmt: consume(node.as<ExprStmt>().expression, OpCode::Pop); break;
    case NodeKind::raiseStmt: consume(node.as<RaiseStmt>().exception, OpCode::Raise); break;
    case NodeKind::assertStmt: consume(node.as<AssertStmt>().expression, OpCode::Assert); break;
    case NodeKind::yieldStmt: consume(node.as<YieldStmt>().expression, OpCode::Yield); break;
    case NodeKind::awaitStmt: consume(node.as<AwaitStmt>().expression, OpCode::Await); break;
    case NodeKind::forEachStmt:
    case NodeKind::tryStmt:
    case NodeKind::importStmt: break; // These have no code yet.
    default: expression(node.as<Expression>());
    }
    checkLoopSize();
}

/// An operand, which is nil if it is absent, and the instruction that takes it.
void Compiler::consume(const Expression* operand, OpCode op) {
    if (operand != nullptr) {
        expression(*operand);
    } else {
        emitByte(OpCode::LoadNil);
    }
    emitByte(op);
}

void Compiler::blockStmt(const BlockStmt& node) {
    beginScope();
    declarations(node.code);
    endScope();
}

void Compiler::declarations(NodeList<Declaration> nodes) {
    for (const Declaration* node : nodes) {
        declaration(*node);
    }
}

/// Emits a condition, and returns the jump that is taken when it is false. Both paths drop the
/// value, provided that the jump is patched with `patchCondition`.
JumpTable::Id Compiler::condition(const Expression& node) {
    expression(node);
    if (enableOptimizations_) {
        return emitJump(OpCode::JumpIfFalsePop);
    }
    const JumpTable::Id falseJump = emitJump(OpCode::JumpIfFalse);
    emitByte(OpCode::Pop);
    return falseJump;
}

void Compiler::patchCondition(JumpTable::Id falseJump) {
    patchJump(falseJump);
    if (!enableOptimizations_) {
        emitByte(OpCode::Pop);
    }
}

//        condition, to `else` if false
//        then-branch
//        JumpForwards end
//  else: else-branch
//   end:
void Compiler::ifStmt(const IfStmt& node) {
    const JumpTable::Id falseJump = condition(*node.condition);
    statement(*node.thenBranch);
    if (node.elseBranch == nullptr && enableOptimizations_) {
        return patchCondition(falseJump); // The false path has no code that must be skipped.
    }
    const JumpTable::Id skipJump = emitJump(OpCode::JumpForwards);
    patchCondition(falseJump);
    if (node.elseBranch != nullptr) {
        statement(*node.elseBranch);
    }
    patchJump(skipJump);
}

// start: condition, to `end` if false
//        body
//        JumpBackwards start
//   end:
void Compiler::whileStmt(const WhileStmt& node) {
    loops_.push_back(
        {.start = here(), .nameCount = names_.size(), .hasIncrement = node.hasIncrement});
    const JumpTable::Id exitJump = condition(*node.condition);
    if (node.hasIncrement) {
        const NodeList<Declaration> code = node.body->as<BlockStmt>().code;
        beginScope();
        declaration(*code.front());
        patchJumps(currentLoop().continuePos);
        declaration(*code.back());
        endScope();
    } else {
        statement(*node.body);
    }
    emitLoop(currentLoop().start);
    patchCondition(exitJump);
    patchJumps(currentLoop().breakPos);
    loops_.pop_back();
}

void Compiler::breakStmt() {
    Loop& loop = leaveLoopBody("break");
    loop.breakPos.push_back(emitJump(OpCode::JumpForwards));
}

void Compiler::continueStmt() {
    Loop& loop = leaveLoopBody("continue");
    if (loop.hasIncrement) {
        loop.continuePos.push_back(emitJump(OpCode::JumpForwards));
    } else {
        aimJump(emitJump(OpCode::Jump), loop.start);
    }
}

/// Drops the names declared in the innermost loop, whose closing pops a jump is about to pass over.
Compiler::Loop& Compiler::leaveLoopBody(std::string_view keyword) {
    if (loops_.empty()) {
        error(concat("'", keyword, "' cannot be used outside loops"));
    }
    emitPops(names_.size() - currentLoop().nameCount);
    return currentLoop();
}

void Compiler::deferStmt(const DeferStmt& node) {
    const std::size_t start = chunk_.code.size();
    expression(*node.expression);
    const auto code = std::span(chunk_.code).subspan(start);
    deferred_.insert(deferred_.end(), code.begin(), code.end());
    chunk_.code.resize(start);
    names_.forgetUses(start);
}

} // namespace zelk
