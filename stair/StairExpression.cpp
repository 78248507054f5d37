/*
 * Works out the number a stair formula stands for, on demand, and keeps it. Evaluate runs a Scan
 * over the text: NextToken cuts off one token at a time, and ReadSum combines them and asks the
 * owning definition for the values of names. The Scan holds the token not yet used, so NextToken
 * has to run once before ReadSum. Faults are not thrown but noted on the owner, with 0 as the
 * value. Files and copies carry the text alone, so the value is worked out afresh there.
 */
#include "stair/StairExpression.h"

#include "model/ModelLimit.h"
#include "model/ZelFile.h"
#include "platform/Cp1254.h"
#include "stair/StairDefinition.h"
#include "stair/UstairFile.h"
#include "utilities/NumberText.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kDegreesToRadians = 0.01745329252;
// The stored text's field: 255 characters and the NUL.
constexpr size_t kTextField = USTAIR_FILE::kValueChars + 1;

bool IsOperator(char c)
{
    return c == '/' || c == '*' || c == '+' || c == '-' || c == '(' || c == ')';
}

// Bytes from 0x80 up belong to UTF-8 letters outside ASCII, so a name may start with one. The cast
// is needed because char can be signed, which would make those bytes negative.
bool IsLetter(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

CStairExpression::CStairExpression(CStairDefinition& owner, std::string text)
    : m_text(std::move(text)), m_owner(&owner)
{
}

CStairExpression::CStairExpression(CStairDefinition& owner, USTAIR_FILE& reader, std::string_view key,
                                   int field)
    : m_owner(&owner)
{
    std::string value;
    reader.ReadString(key, value, true);
    USTAIR_FILE::GetField(value, m_text, field, '|');
}

// Takes a value already read, so several expressions can come from one line without reading its
// key again. Fields count from 0: field 1 of W|H+2 is H+2.
CStairExpression::CStairExpression(CStairDefinition& owner, std::string_view value, int field)
    : m_owner(&owner)
{
    USTAIR_FILE::GetField(value, m_text, field, '|');
}

// The copy is bound to the target, so its names are looked up among the target's variables. The
// kept value stays behind, as it may not hold there.
std::unique_ptr<CStairExpression> CStairExpression::Copy(CStairDefinition& target) const
{
    return std::unique_ptr<CStairExpression>(new CStairExpression(target, m_text));
}

void CStairExpression::Write(ZEL_FILE& file) const
{
    file.WriteString(m_text, kTextField);
}

std::unique_ptr<CStairExpression> CStairExpression::Read(CStairDefinition& owner, ZEL_FILE& file)
{
    std::string text;
    if (!file.ReadString(text, kTextField))
        return nullptr;
    return std::unique_ptr<CStairExpression>(new CStairExpression(owner, std::move(text)));
}

void WriteExpressionRef(ZEL_FILE& file, const CStairExpression* expression)
{
    file.WriteByte(expression ? 1 : 0);
    if (expression)
        expression->Write(file);
}

// Reads what WriteExpressionRef wrote. True with a null expression means none was stored; the
// reset at the start makes sure a failure also leaves null and not the old expression.
bool ReadExpressionRef(ZEL_FILE& file, CStairDefinition& owner,
                       std::unique_ptr<CStairExpression>& expression)
{
    expression.reset();
    uint8_t present = 0;
    if (!file.ReadByte(present))
        return false;
    if (present == 0)
        return true;
    if (present != 1) {
        file.SetDamaged();
        return false;
    }
    expression = CStairExpression::Read(owner, file);
    return expression != nullptr;
}

double CStairExpression::Evaluate()
{
    if (m_cached)
        return m_value;
    CStairDefinition::EvaluationGuard guard(*m_owner);
    // An expression met again while it is being evaluated depends on itself. If A is B+1 and B is
    // A+1, evaluating A comes back to A, which returns 0 here, and the outer calls still end with
    // ordinary numbers. The fault noted on the owner is what tells, not the value.
    if (m_evaluating || !guard.Entered()) {
        m_owner->NoteEvaluationFault();
        return 0.0;
    }
    m_evaluating = true;
    Scan scan;
    NextToken(scan);
    double value = ReadSum(scan);
    m_evaluating = false;
    // A value beyond the model limit or not finite (1E200, W/0, SQRT(-1)) would reach the plan
    // and the 3D faces as a length or a coordinate: it counts as a fault of the definition.
    if (scan.tooDeep || !IsWithinModelLimit(value)) {
        m_owner->NoteEvaluationFault();
        value = 0.0;
    }
    // The 0 of a refused value is kept too, so later calls return it without noting the fault
    // again.
    m_value = value;
    m_cached = true;
    return value;
}

void CStairExpression::NextToken(Scan& scan) const
{
    scan.token.clear();
    if (scan.position >= m_text.size()) {
        scan.kind = TOKEN_END;
        return;
    }
    const char c = m_text[scan.position];
    if (IsOperator(c)) {
        scan.token.assign(1, c);
        scan.kind = TOKEN_OPERATOR;
        ++scan.position;
        return;
    }
    if (!IsLetter(c) && !IsDigit(c)) {
        scan.kind = TOKEN_END;   // the expression ends here, without advancing
        return;
    }
    // The first character decides that a token starts, and only an operator or the end of the text
    // ends it, so 2.5 and W2 are one token each.
    size_t end = scan.position;
    while (end < m_text.size() && !IsOperator(m_text[end]))
        ++end;
    const std::string_view token = std::string_view(m_text).substr(scan.position, end - scan.position);
    if (token.size() <= kMaxTokenChars)
        scan.token.assign(token);
    else
        scan.token = Utf8Truncate(token, kMaxTokenChars);
    // The scan moves past the whole token even when it was cut to the limit; otherwise its tail
    // would be read as another token.
    scan.position = end;
    // The first character also decides the kind. Function names must be in capitals; sin is looked
    // up as a variable.
    if (IsDigit(c))
        scan.kind = TOKEN_NUMBER;
    else if (scan.token == "SIN" || scan.token == "COS" || scan.token == "TAN" ||
             scan.token == "ABS" || scan.token == "SQRT")
        scan.kind = TOKEN_FUNCTION;
    else
        scan.kind = TOKEN_NAME;
}

namespace {

// The angles are in degrees, so SIN(90) gives 1. An empty function name, the usual case, returns
// the value unchanged.
double ApplyFunction(const std::string& function, double value)
{
    if (function == "SIN")
        return std::sin(value * kDegreesToRadians);
    if (function == "COS")
        return std::cos(value * kDegreesToRadians);
    if (function == "TAN")
        return std::tan(value * kDegreesToRadians);
    if (function == "ABS")
        return std::fabs(value);
    if (function == "SQRT")
        return std::sqrt(value);
    return value;
}

// One sum being read: the outermost, or one in parentheses with the sign and function of
// the factor it stands for.
struct SumLevel {
    double sum = 0.0;
    bool hasSum = false;
    // subtract and divide hold the operator last read until its right-hand side is complete. They
    // count only once hasSum or hasProduct is set.
    bool subtract = false;
    double product = 0.0;
    bool hasProduct = false;
    bool divide = false;
    bool negative = false;
    std::string function;
};

} // namespace

// sum := product {("+" | "-") product}; product := factor {("*" | "/") factor};
// factor := ["+" | "-"] [function] ("(" sum ")" | number | name | nothing).
double CStairExpression::ReadSum(Scan& scan)
{
    // Open parentheses are kept in this vector and not by recursion. For 2*(3+4)-1 the first level
    // holds the product 2 while a second one sums 3 and 4; the 7 then goes back as a factor and
    // makes 14, and the 1 is subtracted, giving 13.
    std::vector<SumLevel> levels(1);
    for (;;) {
        // A factor: its sign, its function, then an opening parenthesis or a value.
        bool negative = false;
        if (scan.kind == TOKEN_OPERATOR && (scan.token == "+" || scan.token == "-")) {
            negative = scan.token == "-";
            NextToken(scan);
        }
        std::string function;
        if (scan.kind == TOKEN_FUNCTION) {
            function = scan.token;
            NextToken(scan);
        }
        if (scan.kind == TOKEN_OPERATOR && scan.token == "(") {
            if (++scan.parentheses > kMaxParentheses) {
                // Too deep: stop the whole expression here.
                scan.tooDeep = true;
                // Moving to the end of the text keeps any further token from being read. Evaluate
                // sees tooDeep and discards the result.
                scan.position = m_text.size();
                scan.kind = TOKEN_END;
                scan.token.clear();
                return 0.0;
            }
            NextToken(scan);
            SumLevel inner;
            inner.negative = negative;
            inner.function = std::move(function);
            levels.push_back(std::move(inner));
            continue;
        }
        // A missing factor counts as 0, so an empty text gives 0 and 5+ gives 5.
        double value = 0.0;   // a missing factor
        if (scan.kind == TOKEN_NUMBER) {
            value = AtofText(scan.token);
            NextToken(scan);
        } else if (scan.kind == TOKEN_NAME) {
            value = m_owner->GetVariableValue(scan.token);
            NextToken(scan);
        }
        // The function comes before the sign: -SQRT(4) is -2, not the root of -4.
        value = ApplyFunction(function, value);
        if (negative)
            value = -value;
        // The factor ends a product, the product a sum, and a sum in parentheses a factor.
        for (;;) {
            // The reference is taken anew on each turn, because the pop at the end of the loop
            // removes the level it points to.
            SumLevel& level = levels.back();
            // Factors are joined from left to right: 12/2*3 is 6*3, which is 18.
            level.product = !level.hasProduct ? value
                            : level.divide    ? level.product / value
                                              : level.product * value;
            level.hasProduct = true;
            if (scan.kind == TOKEN_OPERATOR && (scan.token == "*" || scan.token == "/")) {
                level.divide = scan.token == "/";
                NextToken(scan);
                break;
            }
            // Products are joined in the same way: 10-4-3 is 6-3, which is 3.
            level.sum = !level.hasSum    ? level.product
                        : level.subtract ? level.sum - level.product
                                         : level.sum + level.product;
            level.hasSum = true;
            level.hasProduct = false;
            if (scan.kind == TOKEN_OPERATOR && (scan.token == "+" || scan.token == "-")) {
                level.subtract = scan.token == "-";
                NextToken(scan);
                break;
            }
            if (levels.size() == 1)
                return level.sum;
            // At the end of the text NextToken changes nothing, so a parenthesis left open is
            // closed here: (2+3 gives 5.
            NextToken(scan);   // the closing parenthesis, whatever stands there
            --scan.parentheses;
            value = ApplyFunction(level.function, level.sum);
            if (level.negative)
                value = -value;
            levels.pop_back();
        }
    }
}
