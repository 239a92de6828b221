#include "support/cases.hpp"
#include "support/stages.hpp"
#include "util/text.hpp"

#include <gmock/gmock.h>

namespace zelk::test {
namespace {

using namespace std::string_literals;

/// "Kind(lexeme) Kind(lexeme)" without blanks and the end, or "line at 'lexeme': message".
std::string describeWith(Lexer& lexer, const std::string& source) {
    try {
        const auto tokens = lexer.lex(source, "test");
        std::string text;
        for (const Token& token : tokens->all()) {
            if (token.kind != TokenType::Whitespace && token.kind != TokenType::EndOfFile) {
                text +=
                    concat(text.empty() ? "" : " ", toString(token.kind), "(", token.lexeme, ")");
            }
        }
        return text;
    } catch (const LexingError& error) {
        return concat(std::to_string(error.line), " at '", error.lexeme, "': ", error.message());
    }
}

/// One lexer serves a whole table, so each case also shows that the one before left no trace.
void expectLexed(std::initializer_list<Case> cases) {
    Lexer lexer = zelkLexer();
    expectCases([&](const std::string& source) { return describeWith(lexer, source); }, cases);
}

/// "Kind line:start-stop" for every token.
std::string positions(const std::string& source) {
    const auto tokens = zelkLexer().lex(source, "test");
    std::string text;
    for (const Token& token : tokens->all()) {
        text +=
            concat(text.empty() ? "" : " ", toString(token.kind), " ", std::to_string(token.line),
                   ":", std::to_string(token.pos.start), "-", std::to_string(token.pos.stop));
    }
    return text;
}

TEST(Lexer, WordsAndSymbols) {
    expectLexed({
        {"if If _ a_1 from and", "If(if) Identifier(If) Identifier(_) Identifier(a_1) "
                                 "Identifier(from) Identifier(and)"},
        {"fn nan inf type enum case", "Function(fn) NotANumber(nan) Infinity(inf) Type(type) "
                                      "Enum(enum) Case(case)"},
        {"{}()[].,;", "LeftBrace({) RightBrace(}) LeftParen(() RightParen()) LeftBracket([) "
                      "RightBracket(]) Dot(.) Comma(,) Semicolon(;)"},
        {"a==$", "Identifier(a) Symbol(=) Symbol(=) Symbol($)"},
        {"\xC3\xA9\0\v"s, "Symbol(\xC3) Symbol(\xA9) Symbol(\0) Symbol(\v)"s},
        {"# note \"\r\nx#", "Comment(# note \"\r) Identifier(x) Comment(#)"},
        {"`:=` `if` `` `a_{`", "Identifier(:=) Identifier(if) Identifier() Identifier(a_{)"},
        {"`a b`", "1 at ' ': unexpected character: ' '"},
        {"`\0`"s, "1 at '\0': unexpected character: '\0'"s},
        {"\n`ab", "2 at '': unexpected EOF while parsing quoted name"},
    });
}

TEST(Lexer, Numbers) {
    expectLexed({
        {"42 42'u8 42' 12abc",
         "Integer(42) Integer(42'u8) Integer(42') Integer(12) Identifier(abc)"},
        {"3.14 3.1E10 3e10 1.5'f32", "Float(3.14) Float(3.1E10) Float(3e10) Float(1.5'f32)"},
        {"1e-5 1e2.5", "Float(1e) Symbol(-) Integer(5) Float(1e2) Dot(.) Integer(5)"},
        {"0o17 0xfF'u8 7x1F 0x 0X1", "Octal(0o17) Hex(0xfF'u8) Hex(7x1F) Hex(0x) Integer(0) "
                                     "Identifier(X1)"},
        {"0b101a 0b1'u8 5b11", "Binary(0b00000101) Identifier(a) Binary(0b00001'u8) "
                               "Binary(0b00000011)"},
        {"5b10101010 5b", "Binary(5b10101010) Binary(5b)"},
        {"1.x", "1 at 'x': invalid float number literal"},
        {"1.", "1 at '': invalid float number literal"},
        {"0b102", "1 at '2': invalid digit '2' in binary literal"},
        {"0o78", "1 at '8': invalid digit '8' in octal literal"},
        {"0x1G", "1 at 'G': invalid hexadecimal literal"},
    });
}

TEST(Lexer, StringsAndCharacters) {
    expectLexed({
        {R"("abc" "";)", R"(String("abc") String("") Semicolon(;))"},
        {"\"\"\"a\\q\n'b\"\"\" \"\"\"\"\"\"", "String(\"\"\"a\\q\n'b\"\"\") String(\"\"\"\"\"\")"},
        {R"(r"\n" b"\x41" rb"a")", R"(String(r"\n") String(b"A") Identifier(rb) String("a"))"},
        {R"('a' '\'' r'\' f'{{')", R"(Char('a') Char(''') Char(r'\') Char(f'{'))"},
        {R"(f"{{a}} {b\q} \x7B\175")", R"(String(f"{a} {b\q} {}"))"},
        {"\"\0\xFF\""s, "String(\"\0\xFF\")"s},
        {R"(x"a")", R"(1 at '"': unknown string prefix 'x')"},
        {"'ab'", "1 at ''': invalid character literal (length must be one!)"},
        {"''", "1 at ''': invalid character literal (length must be one!)"},
        {"\"a\nb\"", "1 at 'b': unexpected EOL while parsing string literal"},
        {"r\"\n", "1 at '': unexpected EOL while parsing string literal"},
        {"f\"{a\n}\"", "1 at '}': unexpected EOL while parsing string literal"},
        {"\"a", "1 at '': unexpected EOF while parsing string literal"},
        {"\"a\\", "1 at '': unexpected EOF while parsing string literal"},
        {"f\"{a", "1 at '': unexpected EOF while parsing string literal"},
        {"\"\"\"\n\"", "2 at '\"': unexpected EOL while parsing multi-line string literal"},
        {"\"\"\"a", "1 at '': unexpected EOL while parsing multi-line string literal"},
        {R"(f"{a")", R"(1 at '"': unclosed '{' in format string)"},
        {R"(f"a}b")", "1 at '}': unmatched '}' in format string"},
    });
}

TEST(Lexer, EscapeSequences) {
    expectLexed({
        {R"("\a\b\e\f\n\r\t\v\"\'\\")", "String(\"\a\x7F\x1B\f\n\r\t\v\"'\\\")"},
        {R"("\1011\08\377" x)", "String(\"A1\0008\xFF\") Identifier(x)"s},
        {R"("\x41\x0000004a\xg" 0b1)", "String(\"AJ\0g\") Binary(0b00000001)"s},
        {R"("\400")", "1 at '4': escape sequence value too large (> 255)"},
        {R"("\x10000000000000041")", "1 at 'x': escape sequence value too large (> 255)"},
        {R"("\u0041")", "1 at 'u': unicode escape sequences are not supported (yet)"},
        {R"("\n\q")", R"(1 at 'q': invalid escape sequence '\q')"},
        {R"("\8")", R"(1 at '8': invalid escape sequence '\8')"},
    });
}

TEST(Lexer, PositionsReferToTheLexedSource) {
    expectCases(positions,
                {
                    {"", "EndOfFile 1:0-0"},
                    {"a\n", "Identifier 1:0-1 EndOfFile 2:2-2"},
                    {"  \t\r\f\x1B\n `+` \n",
                     "Whitespace 1:0-1 Whitespace 1:1-2 Tab 1:2-3 Whitespace 2:7-8 "
                     "Identifier 2:8-11 Whitespace 2:11-12 EndOfFile 3:13-13"},
                    {"\"a \\n\" 0b1", "String 1:0-5 Whitespace 1:5-6 Binary 1:6-9 EndOfFile 1:9-9"},
                    {"\"\"\"\n\n\"\"\"x", "String 3:0-8 Identifier 3:8-9 EndOfFile 3:9-9"},
                });
}

TEST(Lexer, TokensOfAnyLengthKeepTheirLexeme) {
    for (const std::size_t size : {254U, 255U, 256U, 70000U}) {
        const std::string name(size, 'a');
        expectLexed({{concat("; ", name, ";"),
                      concat("Semicolon(;) Identifier(", name, ") Semicolon(;)")}});
    }
}

TEST(Lexer, LinesAreKnownAfterSuccessAndAfterAnError) {
    Lexer lexer = zelkLexer();
    lexer.lex("\"\\n\"\nb\n", "test");
    EXPECT_EQ(lexer.getSource(), "\"\n\"\nb\n");
    EXPECT_EQ(lexer.getRelPos(1), (SourceRange{0, 4}));
    EXPECT_EQ(lexer.getRelPos(3), (SourceRange{6, 6}));
    EXPECT_EQ(lexer.getRelPos(0), SourceRange{});
    EXPECT_EQ(lexer.getRelPos(4), SourceRange{});

    EXPECT_THROW(lexer.lex("a\n\"\\n\\q\\t\";\nb", "test"), LexingError);
    EXPECT_EQ(lexer.getSource(), "a\n\"\nq\\t\";\nb");
    EXPECT_EQ(lexer.getRelPos(2), (SourceRange{2, 4}));
    EXPECT_EQ(lexer.getLine(2), "\"\nq\\t\";\n");
}

TEST(Lexer, TokensOutliveTheNextInput) {
    Lexer lexer = zelkLexer();
    const auto first = lexer.lex("a_rather_long_identifier", "test");
    const auto second = lexer.lex("\n a_rather_long_identifier", "test");
    EXPECT_EQ(first->all().front().lexeme, "a_rather_long_identifier");
    EXPECT_EQ((*first)[TokenId{0}], (*second)[TokenId{0}]);
}

TEST(SymbolTable, DecidesWhatTheLexerKnows) {
    Lexer lexer = newLexer();
    EXPECT_EQ(describeWith(lexer, "if{"), "Identifier(if) Symbol({)");

    lexer.symbols.addSymbol("=", TokenType::Comma);
    lexer.symbols.addSymbol("=", TokenType::Dot);
    lexer.symbols.addSymbol("===", TokenType::Semicolon);
    lexer.symbols.addSymbol("if", TokenType::Comma);
    lexer.symbols.addKeyword("if", TokenType::If);
    EXPECT_EQ(describeWith(lexer, "if====="), "If(if) Semicolon(===) Dot(=) Dot(=)");
    EXPECT_THAT(lexer.symbols.getSymbols(3), testing::ElementsAre("==="));
    EXPECT_FALSE(lexer.symbols.existsKeyword("="));
}

} // namespace
} // namespace zelk::test
