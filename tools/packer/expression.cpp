/*
 * Evaluates a small expression language by recursive descent, computing each value while it reads,
 * with no tree in between. Control runs from evaluate() through conditional(), binary() and
 * unary() down to primary(), which all consume the front of one shared view of the text.
 * applyOperator() and call() then work on finished values. A shared skipping flag lets a branch be
 * read without being computed. Errors are thrown as ExpressionError, and evaluate() adds the
 * expression to the message.
 */
#include "packer/expression.h"

#include "base/strings.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace velmora::packer {
namespace {

using Arguments = std::vector<Json>;

double numberOf(const Json& value) {
    // NaN as the fallback marks what is no number, so such a value stops the evaluation instead of
    // counting as 0.
    double number = value.asNumber(NaN);
    if (std::isnan(number))
        throw ExpressionError(concat("'", value, "' is not a number"));
    return number;
}

// Attributes arrive as text, so "0" counts as false and "2" + 1 is 3.
bool isNumeric(const Json& value) {
    return !std::isnan(value.asNumber(NaN)) && value != "";
}

bool isTrue(const Json& value) {
    return isNumeric(value) ? value.asNumber() != 0 : bool(value);
}

// Blends "#rrggbb" colours.
std::string mix(const std::string& from, const std::string& to, double share) {
    std::string color = "#";
    for (size_t i : {1, 3, 5}) {
        auto channel = [&](const std::string& text) {
            // A text that is not seven characters long gets words added so that numberOf() throws
            // and its message names the format: 'red as #rrggbb' is not a number.
            return numberOf(text.size() == 7 ? "0x" + text.substr(i, 2) : text + " as #rrggbb");
        };
        // Halfway from "#000000" to "#ffffff" is 127.5, which rounds up to 128 and is written as
        // "80". The mask keeps both digit indexes below 16.
        int value = toInt32(roundHalfUp(std::lerp(channel(from), channel(to), share))) & 255;
        color += {"0123456789abcdef"[value >> 4], "0123456789abcdef"[value & 15]};
    }
    return color;
}

// Looks random, and is the same for the same argument.
double noise(double seed) {
    // Without the factor, 0.1 and 0.2 would become the same integer and so give the same noise.
    uint64_t bits = static_cast<uint64_t>(toInt64(seed * 1000)) + 0x9E3779B97F4A7C15;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    // Dropping 11 bits leaves 53, which a double holds exactly, so the result is at least 0 and
    // below 1.
    return static_cast<double>((bits ^ bits >> 31) >> 11) * 0x1p-53;
}

Json call(std::string_view name, const Arguments& arguments) {
    static const std::map<std::string_view, double (*)(double)> ofOneNumber = {
        {"floor", std::floor}, {"ceil", std::ceil}, {"round", roundHalfUp}, {"abs", std::fabs},
        {"sqrt", std::sqrt},   {"sin", std::sin},   {"cos", std::cos},      {"noise", noise}};
    size_t count = arguments.size();
    // A known name with the wrong number of arguments falls through to the error at the end, which
    // reports the count.
    if (auto function = ofOneNumber.find(name); function != ofOneNumber.end() && count == 1)
        return function->second(numberOf(arguments[0]));
    // Comparing through numberOf() orders by value: min('10', '9') is 9, although '10' comes first
    // as text.
    if (name == "min" && count > 0)
        return std::ranges::min(arguments, {}, numberOf).asNumber();
    if (name == "max" && count > 0)
        return std::ranges::max(arguments, {}, numberOf).asNumber();
    if (name == "has" && count == 2)
        return std::ranges::count(arguments[0].items(), arguments[1].asString(),
                                  [](const Json& item) { return item.asString(); }) > 0
                   ? 1
                   : 0;
    if (name == "size" && count == 1)
        return arguments[0].size();
    if (name == "mix" && count == 3)
        return mix(arguments[0].asString(), arguments[1].asString(), numberOf(arguments[2]));
    if ((name == "lighten" || name == "darken") && count == 2)
        return mix(arguments[0].asString(), name == "lighten" ? "#ffffff" : "#000000",
                   numberOf(arguments[1]));
    throw ExpressionError(concat("no function ", name, " takes ", count, " arguments"));
}

Json applyOperator(std::string_view op, const Json& left, const Json& right) {
    // Gives back an operand, not true or false: 0 || 5 is 5, and 2 && 3 is 3. Both sides are
    // evaluated before this runs, so unlike "?:" these do not keep an unknown name on the right
    // from throwing.
    if (op == "||")
        return isTrue(left) ? left : right;
    if (op == "&&")
        return isTrue(left) ? right : left;
    bool numeric = isNumeric(left) && isNumeric(right);
    // The last comparison inverts the result for "!=".
    if (op == "==" || op == "!=")
        return (numeric ? left.asNumber() == right.asNumber() : left == right) == (op == "==");
    if (op == "+" && !numeric)
        return left.asString() + right.asString();
    double a = numberOf(left), b = numberOf(right);
    // The first character is enough, as the sign comes from OPERATORS; only "^" reaches the
    // default.
    switch (op[0]) {
    case '<': return op.size() == 2 ? a <= b : a < b;
    case '>': return op.size() == 2 ? a >= b : a > b;
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/': return a / b;
    case '%': return std::fmod(a, b);
    default: return std::pow(a, b);
    }
}

/// Evaluates while it parses.
class Evaluator {
public:
    Evaluator(std::string_view text, const Scope& scope) : _rest(text), _scope(scope) {}

    Json whole() {
        Json value = conditional();
        // peek() has skipped trailing blanks, so whatever is left, as in "1 2", is an error.
        if (peek())
            throw ExpressionError(concat("unexpected '", _rest, "'"));
        return value;
    }

private:
    static constexpr int POWER = 7;
    struct Operator {
        std::string_view sign;
        int precedence;
    };
    // The first sign that fits is taken, so "<=" must stand before "<". A higher precedence binds
    // tighter.
    static constexpr Operator OPERATORS[] = {{"||", 1}, {"&&", 2}, {"==", 3}, {"!=", 3},   {"<=", 4},
                                             {">=", 4}, {"<", 4},  {">", 4},  {"+", 5},    {"-", 5},
                                             {"*", 6},  {"/", 6},  {"%", 6},  {"^", POWER}};

    Json conditional() {
        Json condition = binary(1);
        if (!accept("?"))
            return condition;
        // Inside a skipped branch the condition may be absent and is not tested. Both branches are
        // then skipped too, because branch() never switches off skipping that was on before it.
        bool holds = !_skipping && isTrue(condition);
        Json whenTrue = branch(holds);
        expect(":");
        Json whenFalse = branch(!holds);
        return holds ? whenTrue : whenFalse;
    }

    // The branch that is not taken is parsed only, so it may name what does not exist.
    Json branch(bool taken) {
        bool wasSkipping = std::exchange(_skipping, _skipping || !taken);
        Json value = conditional();
        _skipping = wasSkipping;
        return value;
    }

    Json binary(int leastPrecedence) {
        Json left = unary();
        while (true) {
            peek();
            auto op = std::ranges::find_if(OPERATORS, [&](auto& op) { return _rest.starts_with(op.sign); });
            if (op == std::end(OPERATORS) || op->precedence < leastPrecedence)
                return left;
            expect(op->sign);
            // Asking for one level more on the right groups equal operators from the left: 8 - 3 -
            // 2 is 3. The cap at POWER makes "^" group from the right: 2 ^ 3 ^ 2 is 2 ^ 9, or 512.
            Json right = binary(std::min(op->precedence + 1, POWER));
            left = _skipping ? Json() : applyOperator(op->sign, left, right);
        }
    }

    Json unary() {
        if (accept("!"))
            return !isTrue(unary());
        if (accept("-")) {
            // Reads a whole power first, so -2 ^ 2 is -4. A skipped value may be absent and must
            // not reach numberOf(). Subtracting from 0 keeps zero from becoming -0.
            Json value = binary(POWER);
            return _skipping ? value : 0 - numberOf(value);
        }
        Json value = primary();
        while (true) {
            if (accept(".")) {
                value = value[word()];
            } else if (accept("[")) {
                // The index becomes text, so a[1] and a.1 look up the same key.
                value = value[conditional().asString()];
                expect("]");
            } else {
                return value;
            }
        }
    }

    Json primary() {
        if (accept("[")) {
            return listUntil("]");
        } else if (accept("(")) {
            Json value = conditional();
            expect(")");
            return value;
        } else if (accept("'")) {
            // A string ends at the next quote, with no way to escape one. If there is none, take()
            // uses up the rest and expect() throws.
            Json text = take(_rest.find('\''));
            expect("'");
            return text;
        } else if (std::isdigit(peek()) || peek() == '.') {
            // Takes any run of digits and dots and leaves the check to numberOf(), which throws
            // for "1.2.3".
            return numberOf(take(_rest.find_first_not_of("0123456789.")));
        }
        std::string_view name = word();
        if (!accept("("))
            return variable(name);
        Arguments arguments = listUntil(")");
        return _skipping ? Json() : call(name, arguments);
    }

    Json variable(std::string_view name) const {
        // Variables come first, so one named "pi" hides the constant.
        if (Json value = _scope.find(name); !value.isAbsent() || _skipping)
            return value;
        if (name == "pi")
            return std::numbers::pi;
        if (name == "true" || name == "false")
            return name == "true";
        if (name == "null")
            return nullptr;
        throw ExpressionError(concat("unknown name '", name, "'"));
    }

    Arguments listUntil(std::string_view end) {
        Arguments values;
        // An empty list is accepted, but "[1,]" throws, because a value must follow each comma.
        while (!accept(end)) {
            if (!values.empty())
                expect(",");
            values.push_back(conditional());
        }
        return values;
    }

    std::string_view word() {
        // A hyphen ends a word, so "scale-x" reads as scale minus x.
        auto end = std::ranges::find_if(_rest, [](unsigned char c) { return !std::isalnum(c) && c != '_'; });
        if (end == _rest.begin())
            throw ExpressionError(concat("expected a value at '", _rest, "'"));
        return take(end - _rest.begin());
    }

    unsigned char peek() {
        take(_rest.find_first_not_of(" \t\r\n"));
        return _rest.empty() ? 0 : _rest.front();
    }
    std::string_view take(size_t count) {
        // substr() cuts a count that is too large, so npos from a failed search takes all that is
        // left.
        std::string_view taken = _rest.substr(0, count);
        _rest.remove_prefix(taken.size());
        return taken;
    }
    bool accept(std::string_view token) {
        // take() runs only if the token fits; it is in the condition to consume the token.
        return peek() && _rest.starts_with(token) && !take(token.size()).empty();
    }
    void expect(std::string_view token) {
        if (!accept(token))
            throw ExpressionError(concat("expected '", token, "' at '", _rest, "'"));
    }

    std::string_view _rest;
    const Scope& _scope;
    bool _skipping = false;
};

} // namespace

Json Scope::find(std::string_view name) const {
    Json value = variables[name];
    // An inner variable hides an outer one of the same name.
    return value.isAbsent() && outer ? outer->find(name) : value;
}

Json evaluate(std::string_view expression, const Scope& scope) {
    try {
        return Evaluator(expression, scope).whole();
    } catch (const ExpressionError& error) {
        throw ExpressionError(concat(error.what(), " in \"", expression, "\""));
    }
}

std::string interpolate(std::string_view text, const Scope& scope) {
    std::string result;
    for (size_t start; (start = text.find("${")) != text.npos;) {
        // The first "}" closes the expression, even one inside quotes.
        size_t end = text.find('}', start);
        if (end == text.npos)
            throw ExpressionError(concat("'${' is not closed in \"", text, "\""));
        result += text.substr(0, start);
        // The value goes to the result and not back into the text, so a "${" within it is not
        // expanded again.
        result += evaluate(text.substr(start + 2, end - start - 2), scope).asString();
        text.remove_prefix(end + 1);
    }
    return result += text;
}

} // namespace velmora::packer
