#pragma once

#include "frontend/compiler/jump_table.hpp"
#include "frontend/compiler/name_table.hpp"
#include "frontend/compiler/types.hpp"
#include "frontend/meta/bytecode.hpp"
#include "frontend/meta/errors.hpp"
#include "frontend/meta/tree.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

/// Checks a syntax tree and turns it into bytecode, in one pass. Two rules carry the code:
///
///  - Every jump arrives at its target, however far that is. See `JumpTable`.
///  - Between two statements the stack holds exactly one value for each name in scope, whichever
///    way control came there. That is why a name's index can serve as its stack position.
class Compiler {
public:
    /// With optimizations, conditions use `JumpIfFalsePop` and scopes close with `PopN`.
    explicit Compiler(bool enableOptimizations) : enableOptimizations_(enableOptimizations) {}

    /// Throws `CompileError`. No name of one tree is known in the next, but heap slots count on.
    Chunk compile(std::shared_ptr<const Tree> ast, std::string_view file);

    /// After an error: the innermost function in whose body it arose, or null.
    const FunDecl* getCurrentFunction() const;

private:
    using Label = JumpTable::Label;

    struct Loop {
        Label start;           ///< Where the condition begins.
        std::size_t nameCount; ///< How many names were declared outside the loop.
        bool hasIncrement;
        std::vector<JumpTable::Id> breakPos = {};    ///< Jumps that wait for the end of the loop.
        std::vector<JumpTable::Id> continuePos = {}; ///< Jumps that wait for the increment.
    };

    // core.cpp
    bool done() const { return current_ >= ast_->declarations.size(); }
    const Declaration& step() { return *ast_->declarations[current_++]; }
    const Declaration& getCurrentNode() const { return *ast_->declarations[current_ - 1]; }
    std::string_view lexeme(const ASTNode& node) const { return ast_->tokens().lexeme(node.token); }
    Token tokenOf(const ASTNode& node) const { return ast_->tokens()[node.token]; }
    [[noreturn]] void error(std::string_view message) const;

    // statements.cpp
    Loop& currentLoop() { return loops_.back(); }
    void declaration(const Declaration& node);
    void varDecl(const VarDecl& node);
    void statement(const Statement& node);
    void blockStmt(const BlockStmt& node);
    void declarations(NodeList<Declaration> nodes);
    void ifStmt(const IfStmt& node);
    void whileStmt(const WhileStmt& node);
    void breakStmt();
    void continueStmt();
    void deferStmt(const DeferStmt& node);
    void consume(const Expression* operand, OpCode op);
    JumpTable::Id condition(const Expression& node);
    void patchCondition(JumpTable::Id falseJump);
    Loop& leaveLoopBody(std::string_view keyword);

    // functions.cpp
    void funDecl(const FunDecl& node);
    const Type* functionType(const FunDecl& node);
    void checkImplementation(const FunDecl& node, const Type* type);
    void returnStmt(const ReturnStmt& node);

    // expressions.cpp
    void expression(const Expression& node) { expression(node, inferType(&node)); }
    void expression(const Expression& node, const Type* type);
    void literal(const LiteralExpr& node, const Type* type);
    void decimalLiteral(const LiteralExpr& node, const Type* type);
    void identifier(const IdentExpr& node);
    void assignment(const Expression& node);
    void unary(const UnaryExpr& node, const Type* type);
    [[noreturn]] void binary(const BinaryExpr& node, const Type* type);
    [[noreturn]] void unsupportedConstant(const Type* type) const;
    [[noreturn]] void invalidNode(const Expression& node, std::string_view where,
                                  std::string_view remark) const;

    // inference.cpp
    const Type* inferType(const Expression* node);
    const Type* numberType(const Expression& node, TypeKind plain, std::string_view family) const;
    [[noreturn]] void undeterminedType(const IdentExpr& name) const;

    // scopes.cpp
    void declareName(Name name);
    void detectClosureVariable(Name& name);
    void emitAccess(Name& name, OpCode onStack, OpCode onHeap);
    void beginScope() { ++scopeDepth_; }
    void endScope();
    void emitPops(std::size_t count);

    // emitters.cpp
    Label here() const { return jumps_.label(chunk_.code.size()); }
    void emitByte(OpCode op) { chunk_.write(static_cast<std::uint8_t>(op), line_); }
    void emitBytes(std::span<const std::uint8_t> bytes) { chunk_.write(bytes, line_); }
    void emit(OpCode op, std::size_t operand);
    void emitConstant(std::uint64_t value);
    Bytes<3> makeConstant(std::uint64_t value);
    JumpTable::Id emitJump(OpCode op);
    void patchJump(JumpTable::Id jump) { aimJump(jump, here()); }
    void patchJumps(std::span<const JumpTable::Id> jumps);
    void emitLoop(Label start) { aimJump(emitJump(OpCode::JumpBackwards), start); }
    void aimJump(JumpTable::Id jump, Label target);
    void checkReach(JumpTable::Direction direction, std::size_t operand) const;
    void checkLoopSize() const;
    void settleJumps();

    bool enableOptimizations_;
    std::size_t closedOver_ = 0; ///< How many heap slots have been handed out.

    std::shared_ptr<const Tree> ast_;
    std::size_t current_ = 0; ///< How many top-level declarations have been taken.
    std::int64_t line_ = 0;   ///< That of the latest one, which all of its code records.
    std::string file_;        ///< Also the name of the module.

    Chunk chunk_;
    JumpTable jumps_;
    NameTable names_;
    FunctionTypes types_;
    int scopeDepth_ = 0;
    const Signature* currentFunction_ = nullptr;
    std::vector<Loop> loops_;            ///< The loops around this point, the innermost last.
    std::vector<std::uint8_t> deferred_; ///< Code set aside by `defer`. Nothing emits it yet.
};

inline Compiler newCompiler(bool enableOptimizations) {
    return Compiler(enableOptimizations);
}

} // namespace zelk
