/*
 * Turns a dBase index key expression into a tree of KeyExpression nodes and checks it against the
 * table's fields while it reads. A recursive-descent Parser walks the text with one cursor.
 * parseSum joins terms with '+', and parseTerm reads parentheses, string literals, numbers, field
 * names and calls. parseCall checks the type of each call and folds its constant arguments into
 * the node. Text nodes leave with a fixed width, so a text key's length is known before any record
 * is read. Any fault throws DatabaseError quoting the whole expression.
 */
#include "platform/dbase/ExpressionParser.h"

#include "platform/dbase/DatabaseError.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace dbase {
namespace {

using Node = KeyExpression::Node;
using NodePtr = std::unique_ptr<Node>;
using Op = Node::Op;

// Depth rises by one for each parenthesis and each call's argument list. Past this many levels
// parsing stops, which also bounds the recursion.
constexpr int kMaxNesting = 32;

// ASCII letters only, so a CP1252 letter such as an accented one cannot start a name and is
// reported as an unexpected character.
bool isIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isIdentChar(char c) {
    return isIdentStart(c) || isDigit(c);
}

// One callable name: the node operation it makes and how many arguments it takes, checked only
// after all arguments are parsed.
struct FunctionSpec {
    const char* name;
    Op op;
    int minArgs;
    int maxArgs;
};

// dBase also accepts any abbreviation of a function name down to four letters.
constexpr std::array<FunctionSpec, 11> kFunctions{{
    {"UPPER", Op::Upper, 1, 1},
    {"LEFT", Op::Left, 2, 2},
    {"RIGHT", Op::Right, 2, 2},
    {"SUBSTR", Op::Substr, 2, 3},
    {"TRIM", Op::Trim, 1, 1},
    {"RTRIM", Op::Trim, 1, 1},
    {"LTRIM", Op::LTrim, 1, 1},
    {"STR", Op::Str, 1, 3},
    {"DTOS", Op::Dtos, 1, 1},
    {"DTOC", Op::Dtoc, 1, 1},
    {"VAL", Op::Val, 1, 1},
}};

// Matches the exact name, or a prefix of at least four letters that is shorter than the full name;
// the first entry in table order wins. So "SUBS" finds SUBSTR and "RTRI" finds RTRIM, while LEFT,
// DTOS and the three-letter STR match only when written whole. The caller must pass the name
// already in upper case.
const FunctionSpec* findFunction(const std::string& upperName) {
    for (const auto& f : kFunctions) {
        const std::string_view full = f.name;
        if (upperName == full)
            return &f;
        if (upperName.size() >= 4 && upperName.size() < full.size() &&
            full.substr(0, upperName.size()) == upperName)
            return &f;
    }
    return nullptr;
}

// Holds a view of the expression and a reference to the field list, neither owned, so both must
// outlive the parser; pos_ is the only state and only moves forward.
class Parser {
public:
    Parser(std::string_view text, const std::vector<FieldLayout>& fields)
        : text_(text), fields_(fields) {}

    NodePtr parseAll() {
        if (text_.size() > kMaxKeyExpressionLength)
            fail("it is longer than " + std::to_string(kMaxKeyExpressionLength) + " characters");
        skipBlanks();
        if (pos_ == text_.size())
            fail("the expression is empty");
        NodePtr root = parseSum(0);
        skipBlanks();
        // Anything left after a complete expression is reported where parsing stopped, e.g. "NAME
        // - 1" stops at the '-'.
        if (pos_ != text_.size())
            failAtCurrent();
        // Only a text key gets width limits. A width of 0, as from '' or LEFT(NAME,0), would give
        // every record the same empty key.
        if (root->type == 'C') {
            if (root->width == 0)
                fail("the key is always empty");
            if (root->width > kMaxCharacterKeyLength)
                fail("the key is " + std::to_string(root->width) + " bytes long, more than " +
                     std::to_string(kMaxCharacterKeyLength));
        }
        return root;
    }

private:
    // The expression and the names in the fault are table text.
    [[noreturn]] void fail(const std::string& fault) const {
        // The whole message, expression included, is converted from CP1252, so names with
        // non-ASCII bytes read correctly.
        throw DatabaseError(text::utf8FromCp1252("Invalid index expression \"" +
                                                 std::string(text_) + "\": " + fault + "."));
    }

    [[noreturn]] void failAtCurrent() const {
        if (pos_ >= text_.size())
            fail("it ends unexpectedly");
        const char c = text_[pos_];
        // These operators get a clearer message than an unexpected character would; '-' is among
        // them, so a negative literal cannot be written.
        if (c == '-' || c == '*' || c == '/' || c == '$' || c == '=' || c == '<' || c == '>' ||
            c == '#' || c == '^' || c == '!' || c == '.')
            fail(std::string("the operator ") + c + " is not supported");
        fail("unexpected character '" + std::string(1, c) + "' at position " +
             std::to_string(pos_ + 1));
    }

    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }

    // Blanks are skipped before the test, so blanks may precede any punctuation; on a mismatch the
    // cursor stays past them.
    bool accept(char c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void expect(char c) {
        if (!accept(c)) {
            if (pos_ >= text_.size())
                fail(std::string("'") + c + "' is missing at the end");
            failAtCurrent();
        }
    }

    // A sum of one term returns that term unchanged, so parentheses leave no node of their own:
    // "(5)" is still a Number node and counts as a written constant.
    NodePtr parseSum(int depth) {
        if (depth > kMaxNesting)
            fail("it is nested too deeply");
        std::vector<NodePtr> terms;
        terms.push_back(parseTerm(depth));
        while (accept('+'))
            terms.push_back(parseTerm(depth));
        if (terms.size() == 1)
            return std::move(terms.front());
        return combine(std::move(terms));
    }

    // Either every term is text or none is. Text terms concatenate and their widths add, e.g. a
    // 10-byte and a 20-byte field give 30. Otherwise the result is a date when exactly one term is
    // a date, and a number when none is; two dates are refused.
    NodePtr combine(std::vector<NodePtr> terms) {
        auto node = std::make_unique<Node>();
        const bool text = terms.front()->type == 'C';
        int dates = 0;
        for (const auto& t : terms) {
            if ((t->type == 'C') != text)
                fail("+ joins text with a number or a date");
            if (t->type == 'D')
                ++dates;
        }
        if (text) {
            node->op = Op::Concat;
            node->type = 'C';
            for (const auto& t : terms)
                node->width += t->width;
        } else {
            if (dates > 1)
                fail("+ cannot add two dates");
            node->op = Op::Sum;
            node->type = dates ? 'D' : 'N';
        }
        node->children = std::move(terms);
        return node;
    }

    NodePtr parseTerm(int depth) {
        skipBlanks();
        if (pos_ >= text_.size())
            fail("it ends unexpectedly");
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            NodePtr inner = parseSum(depth + 1);
            expect(')');
            return inner;
        }
        // A string closes at the next matching delimiter with no escapes; '[' pairs with ']'.
        if (c == '\'' || c == '"' || c == '[')
            return parseString(c == '[' ? ']' : c);
        if (isDigit(c))
            return parseNumber();
        if (isIdentStart(c)) {
            const std::size_t begin = pos_;
            while (pos_ < text_.size() && isIdentChar(text_[pos_]))
                ++pos_;
            const std::string_view name = text_.substr(begin, pos_ - begin);
            skipBlanks();
            // A name followed by '(' after any blanks is a call, otherwise a field; the blanks are
            // consumed either way.
            if (pos_ < text_.size() && text_[pos_] == '(')
                return parseCall(name, depth);
            return fieldNode(name);
        }
        failAtCurrent();
    }

    // The width is the literal's byte count, blanks included.
    NodePtr parseString(char close) {
        const std::size_t begin = ++pos_;
        const std::size_t end = text_.find(close, begin);
        if (end == std::string_view::npos)
            fail("a string is not closed");
        pos_ = end + 1;
        auto node = std::make_unique<Node>();
        node->op = Op::Text;
        node->text = std::string(text_.substr(begin, end - begin));
        node->width = static_cast<int>(node->text.size());
        return node;
    }

    // Reads digits with an optional fraction, with no sign or exponent, and converts the scanned
    // span with from_chars.
    NodePtr parseNumber() {
        const std::size_t begin = pos_;
        while (pos_ < text_.size() && isDigit(text_[pos_]))
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            while (pos_ < text_.size() && isDigit(text_[pos_]))
                ++pos_;
        }
        auto node = std::make_unique<Node>();
        node->op = Op::Number;
        node->type = 'N';
        std::from_chars(text_.data() + begin, text_.data() + pos_, node->number);
        return node;
    }

    // Names compare without ASCII case and the first match in field order wins. The node records
    // where the field starts in the record and its stored width; only text fields get a key width
    // here.
    NodePtr fieldNode(std::string_view name) {
        const std::string wanted = text::upperAscii(name);
        for (const auto& f : fields_) {
            if (text::upperAscii(f.def.name) != wanted)
                continue;
            auto node = std::make_unique<Node>();
            node->op = Op::Field;
            node->offset = f.offset;
            node->fieldWidth = f.def.length;
            switch (f.def.type) {
            case FieldType::Character:
                node->type = 'C';
                node->width = f.def.length;
                break;
            case FieldType::Numeric:
            case FieldType::Float:
                node->type = 'N';
                break;
            case FieldType::Date:
                if (f.def.length != 8)
                    fail("the date field " + std::string(name) + " is not 8 bytes wide");
                node->type = 'D';
                break;
            default:
                fail("the field " + std::string(name) + " has a type that cannot be in a key");
            }
            return node;
        }
        fail("unknown field " + std::string(name));
    }

    // The name is resolved before the arguments are read, so an unknown function is reported even
    // when its arguments are broken. An empty list "()" parses but then fails the count, since
    // every function takes at least one argument.
    NodePtr parseCall(std::string_view name, int depth) {
        const std::string upper = text::upperAscii(name);
        const FunctionSpec* spec = findFunction(upper);
        if (!spec)
            fail("unknown function " + std::string(name));
        expect('(');
        std::vector<NodePtr> args;
        if (!accept(')')) {
            do {
                args.push_back(parseSum(depth + 1));
            } while (accept(','));
            expect(')');
        }
        const int n = static_cast<int>(args.size());
        if (n < spec->minArgs || n > spec->maxArgs)
            fail(std::string(spec->name) + " takes " + argumentCount(*spec));
        auto node = std::make_unique<Node>();
        node->op = spec->op;
        typeCall(*spec, *node, args);
        // Only the first argument stays as a child; any others were constants that typeCall has
        // already copied into count and start.
        node->children.push_back(std::move(args.front()));
        return node;
    }

    // E.g. SUBSTR gives "2 to 3 arguments" and UPPER "1 argument".
    static std::string argumentCount(const FunctionSpec& spec) {
        std::string s = std::to_string(spec.minArgs);
        if (spec.maxArgs != spec.minArgs)
            s += " to " + std::to_string(spec.maxArgs);
        return s + (spec.maxArgs == 1 ? " argument" : " arguments");
    }

    void requireType(const FunctionSpec& spec, const Node& arg, char type) const {
        if (arg.type == type)
            return;
        const char* what = type == 'C' ? "text" : type == 'N' ? "a number" : "a date";
        fail(std::string(spec.name) + " needs " + what + " as its first argument");
    }

    // The counts of LEFT, RIGHT, SUBSTR and STR must be written as numbers, since the key
    // length has to be known before any record is read.
    int constantArgument(const FunctionSpec& spec, const Node& arg, int low, int high) const {
        // A whole number such as 5.0 passes; 5.5, a field or a nested call is refused.
        if (arg.op != Op::Number || arg.number != std::floor(arg.number))
            fail(std::string(spec.name) + " needs a whole number written as digits");
        if (arg.number < low || arg.number > high)
            fail(std::string(spec.name) + " needs a number from " + std::to_string(low) + " to " +
                 std::to_string(high));
        return static_cast<int>(arg.number);
    }

    // Derives the result width from the first argument's width and the constant counts, and sets
    // the type only for VAL.
    void typeCall(const FunctionSpec& spec, Node& node, const std::vector<NodePtr>& args) const {
        const Node& first = *args.front();
        constexpr int kBig = 65535;
        switch (spec.op) {
        case Op::Upper:
        case Op::Trim:
        case Op::LTrim:
            requireType(spec, first, 'C');
            node.width = first.width;
            break;
        case Op::Left:
        case Op::Right:
            requireType(spec, first, 'C');
            node.count = constantArgument(spec, *args[1], 0, kBig);
            // LEFT(NAME,5) on a 20-byte field gives 5; LEFT(NAME,30) gives 20, never more than the
            // input.
            node.width = std::min(node.count, first.width);
            break;
        case Op::Substr:
            requireType(spec, first, 'C');
            node.start = constantArgument(spec, *args[1], 1, kBig);
            node.count = args.size() > 2 ? constantArgument(spec, *args[2], 0, kBig) : -1;
            // SUBSTR(NAME,18,5) on a 20-byte field gives 20-18+1 = 3, then min(3,5) = 3; a start
            // past the end gives 0, and a count of -1 means up to the end.
            node.width = std::max(0, first.width - node.start + 1);
            if (node.count >= 0)
                node.width = std::min(node.width, node.count);
            break;
        case Op::Str:
            requireType(spec, first, 'N');
            // STR defaults to 10 characters with no decimals, and its width is the requested
            // length whatever the value.
            node.count = args.size() > 1 ? constantArgument(spec, *args[1], 1, 255) : 10;
            node.start = args.size() > 2 ? constantArgument(spec, *args[2], 0, 18) : 0;
            node.width = node.count;
            break;
        case Op::Dtos:
        case Op::Dtoc:
            requireType(spec, first, 'D');
            node.width = 8;
            break;
        case Op::Val:
            requireType(spec, first, 'C');
            node.type = 'N';
            break;
        default:
            break;
        }
    }

    std::string_view text_;
    const std::vector<FieldLayout>& fields_;
    std::size_t pos_ = 0;
};

} // namespace

// Each call builds a fresh Parser, so nothing carries over between expressions.
std::unique_ptr<KeyExpression::Node> parseKeyExpression(std::string_view text,
                                                        const std::vector<FieldLayout>& fields) {
    return Parser(text, fields).parseAll();
}

} // namespace dbase
