// alert questions: the answer is assigned to the abort flag, which ends the run with "fail" at its end;
// the question box is Yes/No with No as its default; a failed registry check shows nothing.
#include "RunRecords.h"
#include "ScreenIcons.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Wraps ui::PressOn with the box text and the button the case means to press, e.g. IDYES or IDNO.
ui::Response Answer(const std::wstring& text, int buttonId)
{
    return ui::PressOn(text, buttonId);
}

// Button 0 with the action switched to Enter: the key press lets the box's default button answer,
// which the Enter cases expect to be No.
ui::Response PressEnterOn(const std::wstring& text)
{
    ui::Response response = ui::PressOn(text, 0);
    response.action = ui::Action::Enter;
    return response;
}

// Builds one script line, e.g. Question(L"Q1", kOnYes) gives
// alert|title=Question|message=Q1|yes-no-set-abort-on-yes=yes.
std::wstring Question(const std::wstring& text, const std::wstring& options)
{
    return L"alert|title=Question|message=" + text + L"|" + options;
}

// With any of these options the alert becomes a Yes/No question; each option names the answer that
// sets the abort flag, and kOnBoth sets it on either answer.
constexpr wchar_t kOnYes[] = L"yes-no-set-abort-on-yes=yes";
constexpr wchar_t kOnNo[] = L"yes-no-set-abort-on-no=yes";
constexpr wchar_t kOnBoth[] = L"yes-no-set-abort-on-yes=yes|yes-no-set-abort-on-no=yes";

// Each case runs the program once, as a test of its own with its own time bound.
struct AnswerCase
{
    const char* name;
    std::vector<std::wstring> lines;
    // Each response is matched to its box by text, and the run must show exactly this many boxes.
    std::vector<ui::Response> answers; // one per box, in order
    // 2 when the last answer left the abort flag set, 0 otherwise.
    DWORD exitCode;
};

// Makes gtest print the case name in failure messages instead of the raw bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* out)
{
    *out << c.name;
}

class AlertAnswer : public testing::TestWithParam<AnswerCase>
{
};

TEST_P(AlertAnswer, AnswersAssignTheAbortFlag)
{
    const AnswerCase& c = GetParam();
    e2e::Sandbox sandbox(L"AlertAnswer");
    // The product key is present in every run, as the program reads its language override from it.
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, c.lines);
    e2e::RunOptions options;
    options.responses = c.answers;
    options.timeoutMs = 30000;
    const e2e::RunResult result = sandbox.Run(options);

    // A run that timed out leaves nothing reliable to check, so the test stops here.
    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // Equal counts catch a box that was shown too often or never appeared.
    EXPECT_EQ(result.dialogs.size(), c.answers.size()) << e2e::Describe(result.dialogs);
    // Every line, including a question whose answer set the flag, must report success in the
    // journal; the flag changes only the exit code.
    const auto journal = e2e::ReadScript(e2e::DiscScriptJournalPath());
    ASSERT_TRUE(journal.has_value());
    ASSERT_EQ(journal->size(), c.lines.size());
    for (const std::wstring& line : *journal)
        EXPECT_EQ(e2e::LineField(line, L"result"), L"success") << e2e::Narrow(line);
}

// The flag is assigned, not accumulated: in ALaterAnswerClearsAnEarlierAbort, Q1 answered Yes sets
// it, then Q2 (abort on No) answered Yes clears it, so the run exits 0; Q3 in the next case sets
// it again, giving 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlertAnswer,
    testing::Values(
        AnswerCase{"AbortOnYesAnsweredYes", {Question(L"Q1", kOnYes)}, {Answer(L"Q1", IDYES)}, 2},
        AnswerCase{"AbortOnYesAnsweredNo", {Question(L"Q1", kOnYes)}, {Answer(L"Q1", IDNO)}, 0},
        AnswerCase{"AbortOnNoAnsweredNo", {Question(L"Q1", kOnNo)}, {Answer(L"Q1", IDNO)}, 2},
        AnswerCase{"AbortOnNoAnsweredYes", {Question(L"Q1", kOnNo)}, {Answer(L"Q1", IDYES)}, 0},
        AnswerCase{"BothOptionsAnsweredYes", {Question(L"Q1", kOnBoth)}, {Answer(L"Q1", IDYES)}, 2},
        AnswerCase{"BothOptionsAnsweredNo", {Question(L"Q1", kOnBoth)}, {Answer(L"Q1", IDNO)}, 2},
        AnswerCase{"ALaterAnswerClearsAnEarlierAbort",
                   {Question(L"Q1", kOnYes), Question(L"Q2", kOnNo)},
                   {Answer(L"Q1", IDYES), Answer(L"Q2", IDYES)},
                   0},
        AnswerCase{"ALaterAnswerSetsTheAbortAgain",
                   {Question(L"Q1", kOnYes), Question(L"Q2", kOnNo), Question(L"Q3", kOnYes)},
                   {Answer(L"Q1", IDYES), Answer(L"Q2", IDYES), Answer(L"Q3", IDYES)},
                   2},
        // The flag does not stop the run: later lines still run.
        AnswerCase{"LaterLinesStillRun",
                   {Question(L"Q1", kOnYes), L"alert|title=Plain|message=Still running"},
                   {Answer(L"Q1", IDYES), Answer(L"Still running", IDOK)},
                   2},
        // Enter answers No, the default button.
        AnswerCase{"EnterAnswersNoAbortOnNo", {Question(L"Q1", kOnNo)}, {PressEnterOn(L"Q1")}, 2},
        AnswerCase{"EnterAnswersNoAbortOnYes", {Question(L"Q1", kOnYes)}, {PressEnterOn(L"Q1")}, 0}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

class AlertQuestionBox : public testing::TestWithParam<const wchar_t*>
{
};

// For each option set, the box must carry the Question caption and text, only the Yes and No
// buttons, and the standard question icon.
TEST_P(AlertQuestionBox, IsYesNoWithTheQuestionIcon)
{
    const e2e::KnownBoxIcons known;
    ASSERT_TRUE(known.AllLoaded());
    const wchar_t* const options = GetParam();
    e2e::Sandbox sandbox(L"AlertAnswer");
    sandbox.SetProductKeyPresent();
    sandbox.WriteScript(e2e::kDiscScript, {Question(L"Proceed?", options)});
    // Shared so that the match made in the before-hook, while the box is still on screen, can be
    // read after the run.
    const auto seen = std::make_shared<e2e::IconMatch>();
    ui::Response answer = Answer(L"Proceed?", IDYES);
    answer.before = [seen, &known](HWND box) { *seen = e2e::IdentifyBoxIcon(box, known.Candidates(), 3000); };
    e2e::RunOptions runOptions;
    runOptions.responses = {answer};
    runOptions.timeoutMs = 30000;
    const e2e::RunResult result = sandbox.Run(runOptions);
    const std::vector<e2e::LogEntry> log = e2e::LogEntries(sandbox.ReadLog());

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    ASSERT_EQ(result.dialogs.size(), 1u) << e2e::Describe(result.dialogs);
    const ui::DialogInfo& box = result.dialogs[0];
    EXPECT_EQ(box.caption, L"Question");
    EXPECT_EQ(box.text, L"Proceed?");
    EXPECT_TRUE(box.HasButton(IDYES));
    EXPECT_TRUE(box.HasButton(IDNO));
    EXPECT_FALSE(box.HasButton(IDOK));
    EXPECT_FALSE(box.HasButton(IDCANCEL));
    EXPECT_TRUE(box.hasIcon);
    EXPECT_EQ(seen->name, L"question");
    // A distance of at most 1.0 requires a near-exact match, not merely the nearest of the known
    // icons.
    EXPECT_LE(seen->distance, 1.0) << "the nearest icon is " << e2e::Narrow(seen->name);
    // The question passes no icon word: no warning, the style's own icon.
    EXPECT_TRUE(
        e2e::HasLogEntry(log, "Info", "PavexMessageBox",
                         "Displaying message box with title 'Question', message 'Proceed?' and a Pavex "
                         "icon."))
        << e2e::Describe(log, "Info", "PavexMessageBox");
    // Describe yields "  (none)\n" when nothing matches, so this requires that the box logged no
    // warning.
    EXPECT_EQ(e2e::Describe(log, "Warning", "PavexMessageBox"), "  (none)\n");
}

std::string OptionsName(const testing::TestParamInfo<const wchar_t*>& info)
{
    // Picked by index, so the names must keep the order of the Values list below.
    const char* const names[] = {"AbortOnYes", "AbortOnNo", "AbortOnBoth"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Options, AlertQuestionBox, testing::Values(kOnYes, kOnNo, kOnBoth), OptionsName);

struct RegistryCheckCase
{
    const char* name;
    std::wstring options;
    // Whether the check lets the box appear; only then is an OK response planned.
    bool shown;
};

void PrintTo(const RegistryCheckCase& c, std::ostream* out)
{
    *out << e2e::Narrow(c.options);
}

class AlertRegistryCheck : public testing::TestWithParam<RegistryCheckCase>
{
};

TEST_P(AlertRegistryCheck, DecidesWhetherTheBoxIsShown)
{
    const RegistryCheckCase& c = GetParam();
    e2e::Sandbox sandbox(L"AlertAnswer");
    sandbox.SetProductKeyPresent();
    // The check options follow a plain alert; one case appends kOnYes to show that a hidden
    // question sets no flag.
    sandbox.WriteScript(e2e::kDiscScript, {L"alert|title=Checked|message=Check passed|" + c.options});
    e2e::RunOptions options;
    // A hidden box gets no response, so a box shown by mistake fails the dialog count below.
    if (c.shown)
        options.responses = {Answer(L"Check passed", IDOK)};
    options.timeoutMs = 30000;
    const e2e::RunResult result = sandbox.Run(options);

    ASSERT_FALSE(result.timedOut);
    EXPECT_TRUE(result.unexpected.empty()) << e2e::Describe(result.unexpected);
    EXPECT_EQ(result.dialogs.size(), c.shown ? 1u : 0u) << e2e::Describe(result.dialogs);
    // Exit code 0 in every case: a hidden question never set the abort flag.
    EXPECT_EQ(result.exitCode, 0u);
    const auto journal = e2e::ReadScript(e2e::DiscScriptJournalPath());
    ASSERT_TRUE(journal.has_value());
    ASSERT_EQ(journal->size(), 1u);
    // A skipped alert still counts as a successful line in the journal.
    EXPECT_EQ(e2e::LineField(journal->front(), L"result"), L"success");
}

// The product key exists in every run (it holds the language override); the other key never does.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlertRegistryCheck,
    testing::Values(
        RegistryCheckCase{"MissingKeyHides",
                          L"if-registry-check=yes|registry-path=HKCU\\Software\\PavexE2eMissingKey", false},
        RegistryCheckCase{"OtherValueDataHides",
                          L"if-registry-check=yes|registry-path=HKCU\\Software\\Solmar|registry-value-name="
                          L"UserInterfaceLanguage|registry-value-data=de",
                          false},
        RegistryCheckCase{"MissingKeyHidesAQuestion",
                          L"if-registry-check=yes|registry-path=HKCU\\Software\\PavexE2eMissingKey|" +
                              std::wstring(kOnYes),
                          false},
        RegistryCheckCase{"PresentKeyShows", L"if-registry-check=yes|registry-path=HKCU\\Software\\Solmar",
                          true},
        RegistryCheckCase{"MatchingValueDataShows",
                          L"if-registry-check=yes|registry-path=HKCU\\Software\\Solmar|registry-value-name="
                          L"UserInterfaceLanguage|registry-value-data=en",
                          true},
        RegistryCheckCase{"CheckOffShows",
                          L"if-registry-check=no|registry-path=HKCU\\Software\\PavexE2eMissingKey", true},
        RegistryCheckCase{"CheckWordIsCaseSensitive",
                          L"if-registry-check=Yes|registry-path=HKCU\\Software\\PavexE2eMissingKey", true}),
    [](const testing::TestParamInfo<RegistryCheckCase>& info) { return std::string(info.param.name); });

} // namespace
