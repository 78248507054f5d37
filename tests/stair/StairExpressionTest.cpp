// Stair variables and expressions: the grammar, names, node coordinates, the cache, and the
// guards against cycles and over-deep nesting.
#include "stair/StairExpression.h"

#include "stair/StairPrimaryNode.h"
#include "stair/StairSecondaryNode.h"
#include "stair/StairTestSupport.h"
#include "stair/StairVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <pthread.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's frames are several times larger.
constexpr size_t kSmallStack = size_t(4) << 20;
#else
constexpr size_t kSmallStack = size_t(1) << 20;
#endif

// Runs the work on a thread whose stack holds the bytes given; a deeper recursion crashes.
void RunOnStackOf(size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    auto entry = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, entry, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

class StairExpressionTest : public ::testing::Test {
protected:
    StairExpressionTest() : m_scope(m_driver) {}

    void Variable(const std::string& name, double value)
    {
        m_definition.AddVariable(std::make_unique<CStairVariable>(m_definition, name, name, value));
    }
    double Evaluate(const std::string& text)
    {
        CStairExpression expression(m_definition, text, 0);
        return expression.Evaluate();
    }

    CScriptedModalDriver m_driver;
    CModalDriverScope m_scope;
    CStairDefinition m_definition;
};

TEST_F(StairExpressionTest, GrammarTable)
{
    Variable("A", 3.0);
    Variable("B", 8.0);
    Variable("SQRT2", 7.0);
    Variable("ANGLE", 360.0);
    Variable("NEAR", 359.9);
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"-A*2+B/4", -4.0},
        {"2*(1+3)", 8.0},
        {"-(2+3)", -5.0},
        {"+5", 5.0},
        {"1+2*3-4/2", 5.0},
        {"8/2/2", 2.0},
        {"2*-3", -6.0},
        {"SIN(30)", 0.5},
        {"COS(60)", 0.5},
        {"TAN(45)", 1.0},
        {"ABS(-2)", 2.0},
        {"SQRT(16)", 4.0},
        {"SQRT(A*A+16)", 5.0},
        {"SQRT2", 7.0},          // a plain name, not a function
        {"2x", 2.0},             // a number token's leading number
        {"2.5", 2.5},
        {"1e-5", -4.0},          // "1e" is 1, then minus 5: not one number
        {"1e5", 100000.0},
        {"ANGLE", 359.99},       // a full turn never closes onto its start
        {"NEAR", 359.9},
        {"3,5", 3.0},            // an unexpected character ends the expression
        {"(1+2", 3.0},           // a missing ")" is not reported
        {"(1+2*4", 9.0},
        {"(1+2)3", 3.0},         // the token after the inner expression is taken for ")"
        {"A)+1", 3.0},           // a ")" without "(" ends it
        {"", 0.0},               // a missing factor is 0
        {"2*", 0.0},
        {"SQRT-4", -4.0},        // a function without "(": its factor is missing
        {"SIN", 0.0},
        // Nested parentheses: each closes into the factor, its sign and function, that opened it.
        {"-SIN(30)", -0.5},
        {"2*(3-(4/2))*-(1)", -2.0},
        {"ABS(-(2-5))*2", 6.0},
        {"(2)*(3)+((4)-1)", 9.0},
        {"((1+2)*3", 9.0},
        {"-(-(-(2)))", -2.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.text), c.value, 1e-9) << c.text;
    EXPECT_TRUE(m_driver.Boxes().empty());
    // A value that is not finite or lies beyond the model limit is a fault of the definition,
    // taken as 0 like a cycle.
    for (const char* text : {"1/0", "0/0", "SQRT(-1)", "1E200", "-1e300", "1E10", "2*1e9"}) {
        EXPECT_EQ(Evaluate(text), 0.0) << text;
        EXPECT_TRUE(m_definition.HasEvaluationFault()) << text;
        m_definition.Reset();
    }
    EXPECT_EQ(Evaluate("1e9"), 1e9);
    EXPECT_EQ(Evaluate("-1e9"), -1e9);
    EXPECT_FALSE(m_definition.HasEvaluationFault());
}

TEST_F(StairExpressionTest, TokensAreCutAt31Characters)
{
    const std::string longName(40, 'W');
    Variable(longName.substr(0, 31), 4.0);
    EXPECT_EQ(Evaluate(longName + "*2"), 8.0);
    EXPECT_TRUE(m_driver.Boxes().empty());
}

TEST_F(StairExpressionTest, NodeCoordinatesThroughXofAndYof)
{
    Variable("W", 3.0);
    USTAIR_FILE reader("NAME=P2\nX=W/2\nY=1\n");
    m_definition.AddPrimaryNode(CStairPrimaryNode::ReadText(m_definition, reader));
    m_definition.FindPrimaryNodeByName("P2")->SetDragOffset(0.25, 0.5);
    auto s2 = std::make_unique<CStairSecondaryNode>(m_definition, 9, "S2");
    m_definition.AddSecondaryNode(std::move(s2));
    m_definition.SetMirrored(true);
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"XOFP2", 1.75},        // without the mirror sign, with the drag offset
        {"YOFP2", 1.5},
        {"XOFS2", 0.0},         // a secondary node's computed x (method OFFSET of nothing)
        {"XOFP2*2", 3.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.text), c.value, 1e-12) << c.text;
    EXPECT_TRUE(m_driver.Boxes().empty());
    EXPECT_NEAR(m_definition.FindPrimaryNodeByName("P2")->GetX(true), -1.25, 1e-12);
}

TEST_F(StairExpressionTest, UnknownNamesBecomeVariablesWithOneMessage)
{
    EXPECT_EQ(Evaluate("Q*3"), 3.0);
    EXPECT_EQ(Evaluate("Q+1"), 2.0);
    // An XOF name of no node: the message names the node, the variable the whole name.
    EXPECT_EQ(Evaluate("XOFP7"), 1.0);
    EXPECT_EQ(Evaluate("XOFP7"), 1.0);
    EXPECT_EQ(BoxTexts(m_driver),
              (std::vector<std::string>{"Değişken \"Q\" bulunamadı !", "Değişken \"P7\" bulunamadı !"}));
    ASSERT_NE(m_definition.FindVariableByName("Q"), nullptr);
    EXPECT_EQ(m_definition.FindVariableByName("Q")->GetDescription(), "Q");
    EXPECT_NE(m_definition.FindVariableByName("XOFP7"), nullptr);
}

TEST_F(StairExpressionTest, TheCacheHoldsUntilReset)
{
    Variable("A", 2.0);
    auto node = CStairPrimaryNode::ReadText(m_definition, *std::make_unique<USTAIR_FILE>("NAME=P\nX=A*2\nY=A\n"));
    CStairPrimaryNode* p = node.get();
    m_definition.AddPrimaryNode(std::move(node));
    EXPECT_EQ(p->GetX(), 4.0);
    m_definition.FindVariableByName("A")->SetValue(5.0);
    EXPECT_EQ(p->GetX(), 4.0);
    EXPECT_TRUE(p->GetXExpression()->IsCached());
    m_definition.Reset();
    EXPECT_FALSE(p->GetXExpression()->IsCached());
    EXPECT_EQ(p->GetX(), 10.0);
    EXPECT_EQ(p->GetY(), 5.0);
}

TEST_F(StairExpressionTest, CyclesAndOverDeepNestingGiveZero)
{
    // P1's X names its own x.
    auto p1 = CStairPrimaryNode::ReadText(m_definition, *std::make_unique<USTAIR_FILE>("NAME=P1\nX=XOFP1+1\nY=2\n"));
    CStairPrimaryNode* p = p1.get();
    m_definition.AddPrimaryNode(std::move(p1));
    EXPECT_EQ(p->GetX(), 1.0);   // the inner visit gives 0
    EXPECT_TRUE(m_definition.HasEvaluationFault());
    m_definition.Reset();
    EXPECT_FALSE(m_definition.HasEvaluationFault());

    const std::string deep = std::string(64, '(') + "7" + std::string(64, ')');
    EXPECT_EQ(Evaluate(deep), 7.0);
    EXPECT_FALSE(m_definition.HasEvaluationFault());
    EXPECT_EQ(Evaluate("1+(" + deep + ")"), 0.0);
    EXPECT_TRUE(m_definition.HasEvaluationFault());
}

TEST_F(StairExpressionTest, ChainsNestUpToTheLimit)
{
    // Node N<i> has X = XOFN<i-1>+1: evaluating the last nests one evaluation per node.
    // With parentheses, every level of the chain stands as deep as allowed in its expression.
    const auto chain = [](int length, int parentheses = 0) {
        auto definition = std::make_unique<CStairDefinition>();
        for (int i = 0; i < length; ++i) {
            const std::string x = i == 0 ? std::string("1") : "XOFN" + std::to_string(i - 1) + "+1";
            const std::string text = "NAME=N" + std::to_string(i) + "\nX=" + std::string(size_t(parentheses), '(') +
                                     x + std::string(size_t(parentheses), ')') + "\nY=0\n";
            USTAIR_FILE reader(text);
            definition->AddPrimaryNode(CStairPrimaryNode::ReadText(*definition, reader));
        }
        return definition;
    };
    auto fits = chain(CStairExpression::kMaxNesting);
    EXPECT_EQ(fits->PrimaryNodes().back()->GetX(), double(CStairExpression::kMaxNesting));
    EXPECT_FALSE(fits->HasEvaluationFault());
    auto tooDeep = chain(CStairExpression::kMaxNesting + 1);
    tooDeep->PrimaryNodes().back()->GetX();
    EXPECT_TRUE(tooDeep->HasEvaluationFault());
    // Evaluated from the start, the same chain needs no depth at all.
    EXPECT_TRUE(tooDeep->EvaluateAll());
    // The deepest evaluation allowed stays within a small stack: parentheses nested in every
    // level of the chain used to take a call each, several megabytes in all.
    auto deepest = chain(CStairExpression::kMaxNesting, CStairExpression::kMaxParentheses);
    double x = 0.0;
    RunOnStackOf(kSmallStack, [&] { x = deepest->PrimaryNodes().back()->GetX(); });
    EXPECT_EQ(x, double(CStairExpression::kMaxNesting));
    EXPECT_FALSE(deepest->HasEvaluationFault());
}

TEST_F(StairExpressionTest, VariablesTravelAsTextAndBytes)
{
    USTAIR_FILE reader("NAME = W\nDEFINITION= Width of \"the\" flight // cm\nDEFAULT=1.2\n");
    auto variable = CStairVariable::ReadText(m_definition, reader);
    EXPECT_EQ(variable->GetName(), "W");
    EXPECT_EQ(variable->GetDescription(), " Width of \"the\" flight ");
    EXPECT_EQ(variable->Value(), 1.2);
    std::string text;
    variable->WriteText(text);
    EXPECT_EQ(text, "@VARIABLE\nNAME=W\nDEFINITION= Width of \"the\" flight \nDEFAULT=1.2\n");
    auto copy = variable->Copy(m_definition);
    EXPECT_EQ(copy->GetDescription(), variable->GetDescription());
    EXPECT_EQ(copy->GetStoredValue(), 1.2);
}

} // namespace
