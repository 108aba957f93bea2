/*
 * Tests the host's Lisp interpreter through host::Evaluate, which reads and runs every top-level
 * form in a text and returns an Evaluation: the error count, the command-line output, and the
 * printed form of the last value. An error prints a "; error: ..." line, and evaluation moves on
 * to the next form. Within one test, symbols set by one Evaluate call stay visible to later calls.
 * The value table reopens the document before each case, so names reused across cases, such as s,
 * i and n, start unbound.
 */
#include "platform/host/HostKernel.h"

#include "tests/platform/host/FreshDocumentTest.h"

#include <gtest/gtest.h>

namespace {

class Interpreter : public FreshDocumentTest {};

// Pairs a source text with the exact string expected in Evaluation::value, compared as
// std::string.
struct ValueCase {
    const char* expression;
    const char* value;  // prin1 text of the last value
};

// Each expression is evaluated in a fresh document.
const ValueCase kValues[] = {
    // reader
    {"42", "42"}, {"-7", "-7"}, {"1.5", "1.5"}, {"3.", "3.0"}, {".5", "0.5"}, {"1e3", "1000.0"},
    {"4294967296", "4.29497e+09"}, {"\"a\\\\b\\\"c\\nd\\t\\e\\101\"", "\"a\\\\b\\\"c\\nd\\t\\eA\""},
    {"(strlen \"\\e\")", "1"}, {"'Abc", "ABC"}, {"'(1 . 2)", "(1 . 2)"}, {"nil", "nil"}, {"NIL", "nil"},
    {"; comment\n 5 ;| block\n comment |; ", "5"}, {"(quote (a (b)))", "(A (B))"},
    // arithmetic and comparison
    {"(+ 1 2 3)", "6"}, {"(+)", "0"}, {"(+ 1 2.0)", "3.0"}, {"(- 10 4 1)", "5"}, {"(- 5)", "-5"},
    {"(* 2 3 4)", "24"}, {"(/ 7 2)", "3"}, {"(/ 7 2.0)", "3.5"}, {"(+ 2147483647 1)", "-2147483648"},
    {"(1+ 4)", "5"}, {"(1- 4.5)", "3.5"}, {"(abs -3)", "3"}, {"(min 3 1 2)", "1"}, {"(max 1 2.5)", "2.5"},
    {"(rem 7 3)", "1"}, {"(fix 3.9)", "3"}, {"(fix -3.9)", "-3"}, {"(float 2)", "2.0"},
    {"(zerop 0.0)", "T"}, {"(minusp 1)", "nil"}, {"(numberp \"1\")", "nil"},
    {"(= 1 1.0)", "T"}, {"(= \"a\" \"a\")", "T"}, {"(/= 1 2)", "T"}, {"(/= 1 1)", "nil"},
    {"(< 1 2 3)", "T"}, {"(< 1 3 2)", "nil"}, {"(>= 3 3 1)", "T"}, {"(> \"b\" \"a\")", "T"}, {"(<= 2 1)", "nil"},
    // lists
    {"(car '(1 2))", "1"}, {"(cdr '(1 2))", "(2)"}, {"(car nil)", "nil"}, {"(cadr '(1 2 3))", "2"},
    {"(caddr '(1 2 3))", "3"}, {"(cdddr '(1 2 3 4))", "(4)"}, {"(caar '((1) 2))", "1"}, {"(cadddr '(1 2 3 4))", "4"},
    {"(cons 1 '(2))", "(1 2)"}, {"(cons 1 2)", "(1 . 2)"}, {"(list 1 \"a\" 'b)", "(1 \"a\" B)"},
    {"(append '(1) nil '(2 3))", "(1 2 3)"}, {"(reverse '(1 2 3))", "(3 2 1)"}, {"(length '(1 2 3))", "3"},
    {"(nth 1 '(a b c))", "B"}, {"(nth 5 '(a))", "nil"}, {"(last '(1 2 3))", "3"}, {"(member 2 '(1 2 3))", "(2 3)"},
    {"(assoc \"b\" '((\"a\" . 1) (\"b\" . 2)))", "(\"b\" . 2)"}, {"(subst 'x 'b '(a b c b))", "(A X C X)"},
    {"(mapcar '1+ '(1 2 3))", "(2 3 4)"}, {"(mapcar '+ '(1 2) '(10 20 30))", "(11 22)"},
    {"(mapcar '(lambda (x) (* x x)) '(1 2 3))", "(1 4 9)"}, {"(mapcar (function (lambda (x) x)) '(a))", "(A)"},
    {"(apply '+ '(1 2 3))", "6"}, {"(apply 'strcat '(\"a\" \"b\"))", "\"ab\""},
    {"(listp nil)", "T"}, {"(listp 1)", "nil"}, {"(atom '(1))", "nil"}, {"(atom 'a)", "T"},
    {"(null nil)", "T"}, {"(not 1)", "nil"}, {"(equal '(1 (2 \"x\")) (list 1 (list 2 \"x\")))", "T"},
    {"(equal 1.0 1.05 0.1)", "T"}, {"(eq 'a 'A)", "T"},
    // strings
    {"(strcat \"a\" (itoa 12))", "\"a12\""}, {"(strcat)", "\"\""}, {"(strlen \"abc\" \"de\")", "5"},
    {"(substr \"abcdef\" 2 3)", "\"bcd\""}, {"(substr \"abc\" 2)", "\"bc\""}, {"(substr \"abc\" 9)", "\"\""},
    {"(strcase \"aBc\")", "\"ABC\""}, {"(strcase \"aBc\" T)", "\"abc\""}, {"(atoi \"42abc\")", "42"},
    {"(atoi \"x\")", "0"}, {"(atof \"2.5m\")", "2.5"}, {"(rtos 2.5)", "\"2.5000\""}, {"(rtos 2.5 2 1)", "\"2.5\""},
    {"(chr 65)", "\"A\""}, {"(ascii \"a\")", "97"}, {"(ascii \"\")", "0"}, {"(read \"(a 1)\")", "(A 1)"},
    {"(read \"\")", "nil"}, {"(vl-princ-to-string '(1 \"a\"))", "\"(1 a)\""},
    // evaluation
    {"(eval '(+ 1 2))", "3"}, {"(progn (set 'v 5) v)", "5"}, {"(boundp 'undefined-thing)", "nil"},
    {"(progn (setq q 1) (boundp 'q))", "T"}, {"(type 1)", "INT"}, {"(type 1.0)", "REAL"}, {"(type \"\")", "STR"},
    {"(type 'a)", "SYM"}, {"(type '(1))", "LIST"}, {"(type car)", "SUBR"}, {"(type nil)", "nil"},
    {"(progn (defun f () 1) (type f))", "USUBR"},
    {"(if nil 1 2)", "2"}, {"(if nil 1)", "nil"}, {"(cond ((= 1 2) 'a) ((= 1 1) 'b))", "B"}, {"(cond (5))", "5"},
    {"(and 1 nil)", "nil"}, {"(and)", "T"}, {"(or nil 2)", "T"}, {"(or)", "nil"},
    {"(progn (setq i 0 s 0) (while (< i 4) (setq s (+ s i) i (1+ i))) s)", "6"},
    {"(progn (setq n 0) (repeat 3 (setq n (+ n 2))))", "6"},
    {"(progn (setq s 0) (foreach x '(1 2 3) (setq s (+ s x))) s)", "6"},
    {"((lambda (a b) (+ a b)) 1 2)", "3"},
    {"(progn (defun sq (x) (* x x)) (sq 7))", "49"},
};

TEST_F(Interpreter, EvaluatesExpressionsToTheirValues)
{
    // Several cases bind the same names (s, i, n, f), so closing and reopening documents before
    // each one keeps a case from seeing another's globals.
    for (const ValueCase& c : kValues) {
        host::CloseAllDocuments();
        host::OpenDocument();
        const host::Evaluation e = host::Evaluate(QString::fromUtf8(c.expression));
        // The output is attached so that a failing case shows the interpreter's error message next
        // to the expression.
        EXPECT_EQ(e.errors, 0) << c.expression << " -> " << e.output.toStdString();
        EXPECT_EQ(e.value.toStdString(), c.value) << c.expression;
    }
}

// These check the printed output, not the value. princ writes strings raw and prin1 writes them
// escaped and quoted; print writes a newline first and a space after, so 'x gives "\nX ".
TEST_F(Interpreter, PrintFunctionsWriteToTheCommandLine)
{
    const struct {
        const char* expression;
        const char* output;
    } cases[] = {
        {"(princ \"a\\nb\")", "a\nb"},
        {"(prin1 \"a\\nb\")", "\"a\\nb\""},
        {"(print 'x)", "\nX "},
        {"(progn (princ 1) (terpri) (princ 2.5))", "1\n2.5"},
        {"(prompt \"hi\")", "hi"},
        {"(princ '(1 \"s\" 2.0))", "(1 s 2.0)"},
    };
    // All cases share one document; none of them binds a name, so their order does not matter.
    for (const auto& c : cases)
        EXPECT_EQ(host::Evaluate(QString::fromUtf8(c.expression)).output.toStdString(), c.output) << c.expression;
}

// A bare (princ) leaves an empty value string, not "nil", even as the last form of a progn or a
// defun body. Used as an argument it still reads as nil, so (null (princ)) gives T.
TEST_F(Interpreter, PrincWithoutArgumentsProducesNoValue)
{
    EXPECT_EQ(host::Evaluate("(princ)").value, QString());
    EXPECT_EQ(host::Evaluate("(progn (princ \"x\") (princ))").value, QString());
    EXPECT_EQ(host::Evaluate("(defun quiet () (princ)) (quiet)").value, QString());
    EXPECT_EQ(host::Evaluate("(null (princ))").value, "T");
}

TEST_F(Interpreter, DefunBindsParametersAndLocalsForTheCallOnly)
{
    // f takes x as a parameter and tmp as a local after "/". (f 21) gives tmp 42 and returns (21
    // 42). After the call the globals x and tmp have their earlier values again, so the whole
    // result is ((21 42) OUTER KEPT).
    const host::Evaluation e = host::Evaluate(
        "(setq x 'outer tmp 'kept)"
        "(defun f (x / tmp) (setq tmp (* x 2)) (list x tmp))"
        "(list (f 21) x tmp)");
    EXPECT_EQ(e.value, "((21 42) OUTER KEPT)");
    // Dynamic scope: a called function sees the caller's parameter.
    EXPECT_EQ(host::Evaluate("(defun inner () y) (defun outer (y) (inner)) (outer 5)").value, "5");
}

TEST_F(Interpreter, ScriptWithNestedListsRuns)
{
    // For the first row, cadr gives 1 and 2, which sum to 3; the second row gives 3, so the total
    // is 6. The lengths are (2 1). princ adds no separators, so the output is "6(2 1)".
    const host::Evaluation e = host::Evaluate(R"(
        (defun total (rows / sum)
          (setq sum 0)
          (foreach row rows (setq sum (+ sum (apply '+ (mapcar 'cadr row)))))
          sum)
        (setq data '(((a 1) (b 2)) ((c 3))))
        (princ (total data))
        (princ (mapcar '(lambda (r) (length r)) data))
    )");
    EXPECT_EQ(e.errors, 0) << e.output.toStdString();
    EXPECT_EQ(e.output, "6(2 1)");
}

TEST_F(Interpreter, ErrorsArePrintedAndEvaluationGoesOn)
{
    const struct {
        const char* expression;
        const char* message;
    } cases[] = {
        {"(nosuchfunction 1)", "; error: no function definition: NOSUCHFUNCTION\n"},
        {"(+ 1 \"a\")", "; error: bad argument type: numberp: \"a\"\n"},
        {"(/ 1 0)", "; error: divide by zero\n"},
        {"(strcat 1)", "; error: bad argument type: stringp 1\n"},
        {"(car 5)", "; error: bad argument type: consp 5\n"},
        {"((lambda (a) a))", "; error: too few arguments\n"},
        {"((lambda () 1) 2)", "; error: too many arguments\n"},
        {"(setq T 1)", "; error: attempt to modify a protected symbol: T\n"},
        {"(princ \"x\"", "; error: malformed list on input\n"},
        {"\"open", "; error: malformed string on input\n"},
    };
    // Each faulty form alone yields exactly one error and one message line ending in a newline.
    // This covers reader errors as well as evaluation errors.
    for (const auto& c : cases) {
        const host::Evaluation e = host::Evaluate(QString::fromUtf8(c.expression));
        EXPECT_EQ(e.errors, 1) << c.expression;
        EXPECT_EQ(e.output.toStdString(), c.message) << c.expression;
    }
    // The forms around the failures still print 1, 2 and 3. The stray ")" counts as a second
    // error, and reading goes on after it.
    const host::Evaluation e = host::Evaluate("(princ 1) (bad) (princ 2) ) (princ 3)");
    EXPECT_EQ(e.errors, 2);
    EXPECT_EQ(e.output, "1; error: no function definition: BAD\n2; error: extra right paren on input\n3");
}

TEST_F(Interpreter, RunawayRecursionIsAnErrorNotACrash)
{
    // down has no base case, so only the interpreter's depth check stops it. The later princ must
    // still run, so the output ends with "after".
    const host::Evaluation e = host::Evaluate("(defun down (n) (+ 1 (down n))) (down 1) (princ \"after\")");
    EXPECT_EQ(e.errors, 1);
    EXPECT_TRUE(e.output.startsWith("; error: stack overflow")) << e.output.toStdString();
    EXPECT_TRUE(e.output.endsWith("after"));
    // The locals of the unwound calls are restored.
    EXPECT_EQ(host::Evaluate("n").value, "nil");
}

TEST_F(Interpreter, DeepDataIsReadPrintedAndFreedWithoutRecursionLimits)
{
    // The list grows through a while loop, so only the data gets deep, not the interpreter's call
    // depth.
    const host::Evaluation e = host::Evaluate(
        "(setq big nil i 0) (while (< i 200000) (setq big (cons i big) i (1+ i))) (length big)");
    EXPECT_EQ(e.value, "200000");
    EXPECT_EQ(host::Evaluate("(setq big nil)").errors, 0);  // a 200000-cell list is released in a loop
    EXPECT_EQ(host::Evaluate(QString(20000, '(') + QString(20000, ')')).errors, 1);  // nesting beyond the reader's limit
}

TEST_F(Interpreter, AtomsFamilyListsBoundNames)
{
    // This binding persists into the later Evaluate calls of this test. With mode 0, atoms-family
    // returns symbols; with mode 1 it returns uppercased name strings. When given a name list, it
    // puts nil in place of each unbound name.
    host::Evaluate("(setq my-var 1)");
    EXPECT_EQ(host::Evaluate("(and (member 'MY-VAR (atoms-family 0)) (member \"CAR\" (atoms-family 1)) T)").value, "T");
    EXPECT_EQ(host::Evaluate("(atoms-family 1 '(\"my-var\" \"not-bound\" \"car\"))").value, "(\"MY-VAR\" nil \"CAR\")");
    EXPECT_EQ(host::Evaluate("(atoms-family 0 '(\"my-var\"))").value, "(MY-VAR)");
}

TEST_F(Interpreter, SymbolsIgnoreCase)
{
    // All three spellings name one symbol, so 3 + 3 gives 6.
    EXPECT_EQ(host::Evaluate("(SetQ MixedCase 3) (+ mixedcase MIXEDCASE)").value, "6");
}

TEST_F(Interpreter, VariablesCanBeSetAndReadFromTheHost)
{
    // A QString becomes a Lisp string, and a QVariantList becomes a list whose true becomes T.
    // VariableText looks names up case-insensitively and prints prin1 text, or "nil" when the name
    // is unset.
    host::SetVariable("PBLTEXT", QStringLiteral("abc"));
    host::SetVariable("PBLLIST", QVariantList{1, 2.5, QStringLiteral("x"), true});
    EXPECT_EQ(host::VariableText("pbltext"), "\"abc\"");
    EXPECT_EQ(host::VariableText("PBLLIST"), "(1 2.5 \"x\" T)");
    EXPECT_EQ(host::VariableText("UNSET"), "nil");
}

}  // namespace
