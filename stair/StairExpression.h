#pragma once
// An arithmetic expression of a stair template (a node coordinate, a length, a ratio) in its
// text form, with the value of its last evaluation cached until the owning record's reset.
// The grammar is the templates' own: "+ - * /" with the usual precedence, one optional sign
// before each factor, parentheses, numbers (the leading number of a token: "2x" is 2), names
// (variables, or node coordinates as XOF<node> and YOF<node>) and the functions SIN, COS,
// TAN (degrees), ABS and SQRT. An unexpected character ends the expression quietly.
//
// Names resolve through CStairDefinition::GetVariableValue, which may evaluate the
// expressions of nodes: an expression met again while it is being evaluated (a cycle),
// parentheses deeper than kMaxParentheses, evaluations nested deeper than kMaxNesting and
// a result beyond the model limit or not finite give 0.0 and are noted in the definition
// (HasEvaluationFault).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CStairDefinition;
class USTAIR_FILE;
class ZEL_FILE;

class CStairExpression {
public:
    static constexpr int kMaxParentheses = 64;
    static constexpr int kMaxNesting = 256;
    static constexpr size_t kMaxTokenChars = 31;

    // Field n at "|" of the key's value (read cleaned).
    CStairExpression(CStairDefinition& owner, USTAIR_FILE& reader, std::string_view key, int field);
    // Field n at "|" of the value text.
    CStairExpression(CStairDefinition& owner, std::string_view value, int field);
    CStairExpression(const CStairExpression&) = delete;
    CStairExpression& operator=(const CStairExpression&) = delete;

    // The same text owned by the target, with an empty cache.
    std::unique_ptr<CStairExpression> Copy(CStairDefinition& target) const;

    // The text as one string; the stored text is bounded (a longer one damages the stream).
    void Write(ZEL_FILE& file) const;
    static std::unique_ptr<CStairExpression> Read(CStairDefinition& owner, ZEL_FILE& file);

    const std::string& GetText() const { return m_text; }
    double Evaluate();
    bool IsCached() const { return m_cached; }
    void Reset() { m_cached = false; }

private:
    enum TokenKind : int { TOKEN_END = 0, TOKEN_NUMBER = 1, TOKEN_OPERATOR = 2, TOKEN_NAME = 3,
                           TOKEN_FUNCTION = 4 };
    // The state of one evaluation.
    struct Scan {
        size_t position = 0;
        std::string token;
        int kind = TOKEN_END;
        int parentheses = 0;
        bool tooDeep = false;
    };

    CStairExpression(CStairDefinition& owner, std::string text);
    void NextToken(Scan& scan) const;
    // The sum at the scan. Parentheses are kept on a list, not on the call stack, so that
    // evaluations nested to kMaxNesting, each as deep as allowed, fit in any thread's stack.
    double ReadSum(Scan& scan);

    std::string m_text;
    CStairDefinition* m_owner;
    double m_value = 0.0;
    bool m_cached = false;
    bool m_evaluating = false;
};

// A byte 1 and the expression, or a byte 0 for none.
void WriteExpressionRef(ZEL_FILE& file, const CStairExpression* expression);
// False (the stream damaged) when the stream fails or the presence byte is neither 0 nor 1;
// expression is none for a byte 0.
bool ReadExpressionRef(ZEL_FILE& file, CStairDefinition& owner,
                       std::unique_ptr<CStairExpression>& expression);
