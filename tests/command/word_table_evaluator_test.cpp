// The evaluator's use of the word table: a word a folder registers comes
// before the entry of the words not built yet, and a word its handler
// declines goes on to the field request.
#include "evaluator_fixture.h"

#include "language/word_registry.h"

namespace kest::test {
namespace {

int g_doubled = 0;   // calls of the doubling word
int g_declined = 0;  // words the declining prefix handed on

// "DBLE": doubles the top grid.
WordOutcome doubleTop(OperatorWordCall& call) {
    ++g_doubled;
    if (call.count < 1) return WordOutcome::Fail;
    const size_t n = size_t(call.nx) * size_t(call.ny);
    for (size_t k = 0; k < n; ++k) call.gridStack[size_t(call.count - 1) * n + k] *= 2.0f;
    return WordOutcome::Next;
}

// "TE" and anything: declines every word.
WordOutcome declineAll(OperatorWordCall&) {
    ++g_declined;
    return WordOutcome::NotTaken;
}

class WordTableEval : public EvaluatorTest {
  protected:
    void SetUp() override {
        EvaluatorTest::SetUp();
        g_doubled = g_declined = 0;
        auto& words = language::wordRegistry().operatorWords;
        ASSERT_TRUE(words.add(language::WordKey::word("DBLE"), doubleTop));
        ASSERT_TRUE(words.add(language::WordKey::prefix("TE"), declineAll));
    }
    void TearDown() override {
        language::wordRegistry() = saved;  // the table as start-up left it
        EvaluatorTest::TearDown();
    }
    const language::WordRegistry saved = language::wordRegistry();
};

TEST_F(WordTableEval, FolderWordBeforeTheNotBuiltClassDeclinedWordFetched) {
    EXPECT_EQ(doit({"DBLE", "HGHT"}), 0);
    EXPECT_EQ(g_doubled, 1);
    // The folder's own operator words declined HGHT; the field request took it.
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"HGHT"}));
    ASSERT_EQ(scalar.size(), 1u);
    std::vector<float> twice = field("HGHT");
    for (auto& v : twice) v *= 2.0f;
    EXPECT_EQ(scalar[0].grid, twice);

    clearCalls();
    EXPECT_EQ(doit({"TEMP"}), 0);
    EXPECT_EQ(g_declined, 1);
    EXPECT_EQ(fetchedCodes(), (std::vector<std::string>{"TEMP"}));
    ASSERT_EQ(scalar.size(), 1u);
    EXPECT_EQ(scalar[0].grid, field("TEMP"));
}

}  // namespace
}  // namespace kest::test
