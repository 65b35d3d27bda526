/*
 * Tests how a command's state and texts are looked up. For the state, an update rule is run on a
 * CCmdUI carrying the command's id, and what the rule set there is read back as enabled or
 * checked. For the texts, a resource string is split at its line break into prompt and tip. Rule
 * and Strings supply the rules and strings from memory, and the CommandTexts fixture installs its
 * provider for the length of one test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/CommandState.h"
#include "core/IResourceProvider.h"

namespace {

class Rule : public CUpdateCommandUI {
public:
    explicit Rule(std::function<void(CCmdUI*)> rule) : m_rule(std::move(rule)) {}
    void UpdateCommandUI(CCmdUI* ui) override { m_rule(ui); }

private:
    std::function<void(CCmdUI*)> m_rule;
};

TEST(CommandState, EnabledAndCheckedFollowTheRule) {
    struct Case {
        const char* name;
        std::function<void(CCmdUI*)> rule;
        bool enabled, checked;
    };
    const Case cases[] = {
        {"untouched", [](CCmdUI*) {}, true, false},
        {"disabled", [](CCmdUI* ui) { ui->Enable(false); }, false, false},
        {"checked", [](CCmdUI* ui) { ui->SetCheck(1); }, true, true},
        {"indeterminate counts as checked", [](CCmdUI* ui) { ui->SetCheck(2); }, true, true},
        {"disabled and checked",
         [](CCmdUI* ui) {
             // Disabling wins: the check is set as well, yet the command is expected to count as
             // unchecked.
             ui->Enable(false);
             ui->SetCheck(1);
         },
         false, false},
        {"only command 7", [](CCmdUI* ui) { ui->Enable(ui->m_nID == 7); }, false, false},
    };
    for (const Case& c : cases) {
        Rule rule(c.rule);
        EXPECT_EQ(IsCommandEnabled(rule, 8), c.enabled) << c.name;
        EXPECT_EQ(IsCommandChecked(rule, 8), c.checked) << c.name;
    }
    // The table asks about command 8, which this rule disables; asking about 7 shows that the id
    // really reaches the rule.
    Rule onlySeven([](CCmdUI* ui) { ui->Enable(ui->m_nID == 7); });
    EXPECT_TRUE(IsCommandEnabled(onlySeven, 7));
}

class Strings : public IResourceProvider {
public:
    std::optional<std::vector<uint8_t>> GetResource(int, const std::string&) const override { return std::nullopt; }
    std::optional<std::string> GetString(int id) const override {
        const auto it = strings.find(id);
        return it == strings.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::map<int, std::string> strings;
};

// SetResourceProvider hands back the provider it replaces. TearDown must put that one back, as the
// installed pointer refers to a member that dies with the fixture.
class CommandTexts : public ::testing::Test {
protected:
    void SetUp() override { m_previous = SetResourceProvider(&strings); }
    void TearDown() override { SetResourceProvider(m_previous); }
    Strings strings;
    IResourceProvider* m_previous = nullptr;
};

TEST_F(CommandTexts, PromptIsTheFirstLineAndTipTheRest) {
    strings.strings[57600] = "新しい画像を作成します。\n新規作成";
    strings.strings[1] = "プロンプトだけ";
    EXPECT_EQ(GetCommandPrompt(57600), "新しい画像を作成します。");
    EXPECT_EQ(GetCommandToolTip(57600), std::optional<std::string>("新規作成"));
    EXPECT_EQ(GetCommandPrompt(1), "プロンプトだけ");
    EXPECT_EQ(GetCommandToolTip(1), std::nullopt);
    // An id without a string gives an empty prompt but no tip at all, just as a string without a
    // line break has no tip.
    EXPECT_EQ(GetCommandPrompt(2), "");
    EXPECT_EQ(GetCommandToolTip(2), std::nullopt);
}

TEST_F(CommandTexts, TipIsCutBeforeTheCharacterThatPasses79Bytes) {
    // 39 two-byte characters take 78 bytes; the 40th would pass 79.
    std::string tip;
    for (int i = 0; i < 41; ++i) tip += "あ";
    strings.strings[5] = "p\n" + tip;
    // The single-byte A shifts the count: 1 + 39 * 2 = 79 bytes still fits exactly, so the same 39
    // characters remain behind it.
    strings.strings[6] = "p\nA" + tip;
    std::string expected;
    for (int i = 0; i < 39; ++i) expected += "あ";
    EXPECT_EQ(GetCommandToolTip(5), expected);
    EXPECT_EQ(GetCommandToolTip(6), "A" + expected);
}

}  // namespace
