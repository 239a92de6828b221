/*
 * Writes a syntax tree as one line of text by walking it recursively. For each node, `write`
 * switches on the kind and passes `form` a row of pieces: fixed text, flags, tokens, lists and
 * child nodes. Overload resolution picks the writer for each piece, and a child node leads back to
 * the switch. All pieces are appended to the same string in order, so nothing is assembled from
 * partial results. Names, operators and numbers are read from the token list, which must therefore
 * be the one that the tree's token ids refer to.
 */
#include "frontend/meta/ast.hpp"

#include "util/text.hpp"

#include <utility>

namespace zelk {
namespace {

class Printer {
public:
    explicit Printer(const TokenList& tokens) : tokens_(tokens) {}

    // Callable only on a temporary, since it moves the text out and leaves the printer spent.
    std::string print(const ASTNode* node) && {
        write(node);
        return std::move(text_);
    }

private:
    /// A form is a row of pieces, each written by the overload for its type.
    template <class... Pieces>
    void form(Pieces... pieces) {
        (write(pieces), ...);
    }

    void write(const char* text) { text_ += text; }
    // Child pointers could convert to `bool` too, but C++ prefers the conversion to a base class
    // pointer, so they reach the overload for `ASTNode`. String literals likewise need the
    // overload for `const char*` to stay out of this one.
    void write(bool flag) { text_ += flag ? "true" : "false"; }
    void write(TokenId token) { text_ += tokens_.lexeme(token); }

    template <class Item>
    void write(std::span<Item> list) {
        // Comparing addresses finds the first item, which gets no comma before it. An empty list
        // writes nothing, so its brackets stay empty.
        for (const Item& item : list) {
            form(&item == list.data() ? "" : ", ", item);
        }
    }

    void write(const Argument& a) {
        form("(name: ", a.name, ", valueType: ", a.valueType, ", mutable: ", a.mutable_,
             ", isRef: ", a.isRef, ", isPtr: ", a.isPtr, ")");
    }
    void write(const KeywordArgument& a) { form("(name: ", a.name, ", value: ", a.value, ")"); }
    void write(const Handler& h) { form("(body: ", h.body, ", exc: ", h.exc, ")"); }

    void write(const ASTNode* node);
    void writeCallable(const Callable& function);
    void writeString(std::string_view lexeme);

    const TokenList& tokens_;
    std::string text_;
};

void Printer::write(const ASTNode* node) {
    // Absent optional children, such as a missing else branch, end here. The language's own nil
    // prints as "Literal(nil)", so the two can be told apart.
    if (node == nullptr) {
        return write("nil");
    }
    // `as` is an unchecked cast, so each case must name the very type that belongs to its kind.
    // Without a `default`, a compiler that checks switches over enums can report a kind that was
    // added but not handled.
    switch (node->kind) {
        using enum NodeKind;
    case funDecl: {
        const auto& n = node->as<FunDecl>();
        form("FunDecl(name=", n.name, ", ");
        writeCallable(n);
        return form(", async=", n.isAsync, ", generator=", n.isGenerator, ", private=", n.isPrivate,
                    ")");
    }
    case varDecl: {
        const auto& n = node->as<VarDecl>();
        return form("Var(name=", n.name, ", value=", n.value, ", const=", n.isConst,
                    ", private=", n.isPrivate, ", type=", n.valueType, ")");
    }
    case ifStmt: {
        const auto& n = node->as<IfStmt>();
        return form("If(condition=", n.condition, ", thenBranch=", n.thenBranch,
                    ", elseBranch=", n.elseBranch, ")");
    }
    case whileStmt: {
        // A rewritten `for` prints as the loop it became, with its increment as the last item of
        // the body's block; `hasIncrement` is not shown.
        const auto& n = node->as<WhileStmt>();
        return form("While(condition=", n.condition, ", body=", n.body, ")");
    }
    case forEachStmt: {
        const auto& n = node->as<ForEachStmt>();
        return form("ForEach(identifier=", n.identifier, ", expression=", n.expression,
                    ", body=", n.body, ")");
    }
    case tryStmt: {
        const auto& n = node->as<TryStmt>();
        return form("TryStmt(body=", n.body, ", handlers=@[", n.handlers,
                    "], finallyClause=", n.finallyClause, ", elseClause=", n.elseClause, ")");
    }
    case returnStmt: return form("Return(", node->as<ReturnStmt>().value, ")");
    case breakStmt: return form("Break()");
    case continueStmt: return form("Continue()");
    case blockStmt: return form("Block([", node->as<BlockStmt>().code, "])");
    case raiseStmt: return form("Raise(", node->as<RaiseStmt>().exception, ")");
    case assertStmt: return form("Assert(", node->as<AssertStmt>().expression, ")");
    case yieldStmt: return form("YieldStmt(", node->as<YieldStmt>().expression, ")");
    case awaitStmt: return form("AwaitStmt(", node->as<AwaitStmt>().expression, ")");
    case importStmt: return form("Import(", node->as<ImportStmt>().moduleName, ")");
    case deferStmt: return form("Defer(", node->as<DeferStmt>().expression, ")");
    case exprStmt: return form("ExpressionStatement(", node->as<ExprStmt>().expression, ")");

    case assignExpr: {
        const auto& n = node->as<AssignExpr>();
        return form("Assign(name=", n.name, ", value=", n.value, ")");
    }
    case lambdaExpr: {
        const auto& n = node->as<LambdaExpr>();
        form("Lambda(");
        writeCallable(n);
        return form(", generator=", n.isGenerator, ", async=", n.isAsync, ")");
    }
    case setItemExpr: {
        const auto& n = node->as<SetItemExpr>();
        return form("SetItem(obj=", n.obj, ", name=", n.name, ", value=", n.value, ")");
    }
    case getItemExpr: {
        const auto& n = node->as<GetItemExpr>();
        return form("GetItem(obj=", n.obj, ", name=", n.name, ")");
    }
    case binaryExpr: {
        // The operator is the node's own token, so `a + b` gives "Binary(Identifier('a'),
        // Operator('+'), Identifier('b'))".
        const auto& n = node->as<BinaryExpr>();
        return form("Binary(", n.a, ", Operator('", n.token, "'), ", n.b, ")");
    }
    case unaryExpr:
        return form("Unary(Operator('", node->token, "'), ", node->as<UnaryExpr>().a, ")");
    case sliceExpr: {
        const auto& n = node->as<SliceExpr>();
        return form("Slice(", n.expression, ", ends=[", n.ends, "])");
    }
    case callExpr: {
        // Calling `f` with the positional 1 and the keyword `x` set to 2 gives
        // "Call(Identifier('f'), arguments=(positionals=[Literal(1)], keyword=[(name:
        // Identifier('x'), value: Literal(2))]))".
        const auto& n = node->as<CallExpr>();
        return form("Call(", n.callee, ", arguments=(positionals=[", n.arguments.positionals,
                    "], keyword=[", n.arguments.keyword, "]))");
    }
    case awaitExpr: return form("Await(", node->as<AwaitExpr>().expression, ")");
    case yieldExpr: return form("Yield(", node->as<YieldExpr>().expression, ")");
    case groupingExpr: return form("Grouping(", node->as<GroupingExpr>().expression, ")");
    case identExpr: return form("Identifier('", node->token, "')");

    case trueExpr: return form("Literal(true)");
    case falseExpr: return form("Literal(false)");
    case nilExpr: return form("Literal(nil)");
    case nanExpr: return form("Literal(nan)");
    case infExpr: return form("Literal(inf)");
    // Numbers appear as the token spells them, with base prefix and size suffix, and are not
    // evaluated.
    case intExpr:
    case floatExpr:
    case hexExpr:
    case octExpr:
    case binExpr: return form("Literal(", node->token, ")");
    case strExpr: return writeString(tokens_.lexeme(node->token));

    // The tree holds no nodes of these kinds; they are listed to keep the switch complete.
    case forStmt:
    case charExpr:
    case pragmaExpr: return;
    }
}

void Printer::writeCallable(const Callable& function) {
    // The defaults are a list of their own and belong to the last parameters: with `a`, `b`, `c`
    // and one default, it is that of `c`.
    form("body=", function.body, ", type=", function.returnType, ", arguments=[",
         function.arguments, "], defaults=[", function.defaults, "]");
}

void Printer::writeString(std::string_view lexeme) {
    text_ += "Literal(\"";
    // Drops one byte at each end. The lexeme needs at least two bytes, which holds for string
    // tokens because both delimiters are part of them; `""` leaves nothing to print.
    for (const char c : lexeme.substr(1, lexeme.size() - 2)) {
        if (!isPrintable(c)) {
            // The lexer has already turned escapes into bytes, so a line feed may occur here and
            // would break the single line. The cast matters where `char` is signed: byte 0xFF
            // would otherwise be passed as -1 instead of 255.
            text_ += concat("\\x", hexDigits(static_cast<unsigned char>(c)));
        } else if (c == '"' || c == '\'' || c == '\\') {
            text_ += {'\\', c};
        } else {
            text_ += c;
        }
    }
    text_ += "\")";
}

} // namespace

std::string toString(const ASTNode* node, const TokenList& tokens) {
    return Printer(tokens).print(node);
}

} // namespace zelk
