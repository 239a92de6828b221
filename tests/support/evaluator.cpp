/*
 * Works out a program's final variables by walking its tree, as a reference to compare compiled
 * code against. Variables live in one vector used as a stack of scopes: declarations push, blocks
 * cut it back to its earlier size, and lookups search from the end. Values are views of literal
 * text, so nothing is computed, only copied from name to name. Break and continue travel upwards
 * as return values until a loop takes them.
 */
#include "support/evaluator.hpp"

#include "util/text.hpp"

#include <algorithm>
#include <vector>

namespace zelk::test {
namespace {

/// A value is the text of the literal that it came from.
class Evaluator {
public:
    explicit Evaluator(const Tree& tree) : tree_(tree) {}

    std::string run() {
        sequence(tree_.declarations);
        std::string text;
        // Blocks have removed their own variables by now, so just the top-level ones are left, in
        // order of declaration.
        for (const Variable& variable : variables_) {
            text += concat(text.empty() ? "" : " ", variable.value);
        }
        return text;
    }

private:
    enum class Flow { Next, Break, Continue };
    struct Variable {
        std::string_view name;
        std::string_view value;
    };

    std::string_view text(const ASTNode& node) const { return tree_.tokens().lexeme(node.token); }

    // Searching backwards finds the innermost declaration, so a shadowed name keeps its own value.
    // The name must already be declared, since the result is dereferenced without a check. The
    // reference lasts only until variables_ next grows.
    std::string_view& variable(const ASTNode& name) {
        return std::ranges::find(variables_.rbegin(), variables_.rend(), text(name),
                                 &Variable::name)
            ->value;
    }

    std::string_view value(const Expression& node) {
        if (node.kind == NodeKind::assignExpr) {
            // An assignment yields the value it stores, so a chained one gives both names the same
            // text.
            return variable(*node.as<AssignExpr>().name) = value(*node.as<AssignExpr>().value);
        }
        return node.kind == NodeKind::identExpr ? variable(node) : text(node);
    }

    Flow sequence(NodeList<Declaration> nodes) {
        for (const Declaration* node : nodes) {
            // The first break or continue skips the remaining nodes and is handed to the caller.
            if (const Flow flow = execute(*node); flow != Flow::Next) {
                return flow;
            }
        }
        return Flow::Next;
    }

    void loop(const WhileStmt& node) {
        // Only the block that holds the increment of a `for` stands at the loop's own token.
        const bool hasIncrement = node.body->token == node.token;
        while (value(*node.condition) == "true") {
            const Flow flow = execute(*node.body);
            if (flow == Flow::Break) {
                return;
            }
            if (flow == Flow::Continue && hasIncrement) {
                // A continue leaves the block before its last statement, the increment, so it is
                // run here alone. A round that ends normally has already run it as part of the
                // block. In a loop such as `for (var more = true; more; more := go1)`, skipping it
                // would leave more true for ever.
                execute(*node.body->as<BlockStmt>().code.back());
            }
        }
    }

    Flow execute(const Declaration& node) {
        switch (node.kind) {
        case NodeKind::varDecl:
            // The initializer is evaluated before the push, so `var a = a;` reads the outer a.
            variables_.push_back(
                {text(*node.as<VarDecl>().name), value(*node.as<VarDecl>().value)});
            break;
        case NodeKind::funDecl:
            // The body is never walked; the function just takes a place among the variables, shown
            // as nil.
            variables_.push_back({text(*node.as<FunDecl>().name), "nil"});
            break;
        case NodeKind::blockStmt: {
            const std::size_t outer = variables_.size();
            const Flow flow = sequence(node.as<BlockStmt>().code);
            // This also runs when the block is left by break or continue, so its variables never
            // outlive it.
            variables_.resize(outer);
            return flow;
        }
        case NodeKind::ifStmt: {
            const auto& branch = node.as<IfStmt>();
            const Statement* taken =
                value(*branch.condition) == "true" ? branch.thenBranch : branch.elseBranch;
            return taken != nullptr ? execute(*taken) : Flow::Next;
        }
        case NodeKind::whileStmt: loop(node.as<WhileStmt>()); break;
        case NodeKind::breakStmt: return Flow::Break;
        case NodeKind::continueStmt: return Flow::Continue;
        case NodeKind::exprStmt: value(*node.as<ExprStmt>().expression); break;
        default: break;
        }
        return Flow::Next;
    }

    // Names and values are views that come from this tree, so it must outlive the evaluator.
    const Tree& tree_;
    std::vector<Variable> variables_;
};

} // namespace

std::string evaluate(const Tree& tree) {
    return Evaluator(tree).run();
}

} // namespace zelk::test
