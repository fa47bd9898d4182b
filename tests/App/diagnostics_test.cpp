/*
 * Checks the diagnostics report and the support mail link built from it, plus the app's version
 * and locale. Each DiagnosticsReport test points the process at a temporary home and a throwaway
 * settings suite, shows the dog, clears the injectable sources and loads packs from an empty
 * folder, so each report line depends only on what the test sets. TearDown clears the sources and
 * drops the suite again. The report has a fixed head of app, system, chip, language, character and
 * engine lines, then optional failure, integration, update and pack-refusal lines. The
 * free-standing tests call the line builders and the mail link maker directly, with fake machines,
 * environment variables and a language override.
 */
#include "App/AppInfo.h"
#include "App/Diagnostics.h"

#include "KivoCore/Localization.h"
#include "KivoCore/PackArt.h"
#include "KivoCore/Text.h"
#include "Models/AppDefaults.h"
#include "Metrics/FakeSources.h"
#include "Models/AppSettings.h"
#include "Sprite/AnimatedCharacter.h"
#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // Records the variable's value before changing it, so the destructor can bring back the state
    // from before the guard touched it. A null value unsets the variable instead of setting it to
    // empty.
    void set(const char* name, const char* value)
    {
        remember(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    // Puts back each remembered variable: one that was set gets its old bytes again, and one that
    // was absent is unset again.
    ~EnvGuard()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }

private:
    void remember(const char* name)
    {
        // Only the first call for a name stores a value. A later set of the same name must not
        // overwrite the original with the guard's own earlier value.
        for (const auto& entry : saved_)
            if (entry.first == name)
                return;
        // nullopt marks a variable that was absent, which is not the same as one set to an empty
        // value, and the restore keeps that difference.
        saved_.append({QByteArray(name), qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    }
    QList<QPair<QByteArray, std::optional<QByteArray>>> saved_;
};

// A Debian machine with an x86 processor.
test::FakeSystemInfo debianMachine()
{
    // Fills the processor, distribution name and kernel, which the chip and system lines read.
    test::FakeSystemInfo machine;
    machine.processor = "AMD EPYC 7B13 64-Core Processor";
    machine.prettyName = "Debian GNU/Linux 12 \"bookworm\"";
    machine.kernel = "6.1.0-18-amd64";
    return machine;
}

// Wraps a literal as a present optional, the shape each text source returns.
std::optional<QString> some(const char* text) { return QString::fromUtf8(text); }

// A catalogue that knows one original and no cats.
class OneOriginal final : public CharacterDirectory {
    // Its frames are empty and it has no voice or cries; the character line needs only its id.
    class Original final : public AnimatedCharacter {
    public:
        QString id() const override { return QStringLiteral("original-tan-cat"); }
        QString displayName() const override { return QStringLiteral("탄 고양이"); }
        std::vector<Picture> frames(DogPose) const override { return {}; }
        std::optional<std::vector<Picture>> framesForExtra(ExtraMotion) const override { return std::nullopt; }
        QSizeF imageSize() const override { return {34, 20}; }
        std::optional<PersonaStyle> voice() const override { return std::nullopt; }
        QStringList cries() const override { return {}; }
    };

public:
    // No cat id resolves, so a chosen cat falls back to the dog in the report.
    Character cat(const QString&, const std::optional<CatProfile>&) const override { return nullptr; }
    Character original(const QString& id, const std::optional<ColorMap>&) const override
    {
        // Exactly one id resolves; any other id gives null.
        return id == QLatin1String("original-tan-cat") ? std::make_shared<Original>() : nullptr;
    }
    std::shared_ptr<const CustomCharacter> custom(const QString&) const override { return nullptr; }
    QString displayName(const AnimatedCharacter& c) const override { return c.displayName(); }
    std::optional<PersonaStyle> voice(const AnimatedCharacter&) const override { return std::nullopt; }
    QStringList cries(const AnimatedCharacter&) const override { return {}; }
};

class DiagnosticsReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The home is applied first so that the suite and the pack folder below live inside the
        // temporary home.
        home.applyToThisProcess();
        // The settings object reads (and writes) the suite, never the user's own domain.
        ASSERT_TRUE(AppDefaults::useSuite(QStringLiteral("qa.pomibar.diagnostics"), true));
        AppSettings::shared().setCharacter(SpriteCharacter::dog);
        // Empty sources leave out every optional line and make the engine fall back to template.
        Diagnostics::sources() = {};
        // Loading from a folder that does not exist replaces any refusals an earlier test left, so
        // a later test can count its own.
        PackArt::loadAll(home.path() + QStringLiteral("/no-packs")); // no pack refused so far
    }
    void TearDown() override
    {
        // Clears the sources so their lambdas cannot reach later tests, then removes the values
        // the suite stored.
        Diagnostics::sources() = {};
        AppDefaults::store().removePersistentDomain();
    }

    // Builds the report for the fake machine and splits it at each newline, so index 0 is the app
    // line, 4 the character line and 5 the engine line.
    QStringList lines() { return Diagnostics::report(debianMachine()).split(QLatin1Char('\n')); }

    test::TempHome home;
};

} // namespace

TEST_F(DiagnosticsReport, PlainMachineGivesSixLinesWithTheTemplateEngine)
{
    const QString expected = QStringLiteral("app: Kivomate ") + AppInfo::version()
                             + QString::fromUtf8(" (-) direct\n"
                                                 "Linux: Debian GNU/Linux 12 \"bookworm\" (kernel 6.1.0-18-amd64)\n"
                                                 "chip: AMD EPYC 7B13 64-Core Processor\n"
                                                 "language: ko\n"
                                                 "character: dog\n"
                                                 "engine: template");
    EXPECT_EQ(Diagnostics::report(debianMachine()).toStdString(), expected.toStdString());
}

// With a directory that knows the original, the character line names that original's id. The cat
// id is set, but this directory returns no cat for it.
TEST_F(DiagnosticsReport, CharacterLineNamesTheShownCharacter)
{
    AppSettings& settings = AppSettings::shared();
    settings.setDirectory(std::make_shared<OneOriginal>());
    settings.setCatID(QStringLiteral("cat-tabby"));
    settings.setOriginalID(QStringLiteral("original-tan-cat"));
    settings.setCharacter(SpriteCharacter::original);
    EXPECT_EQ(lines()[4], QStringLiteral("character: original original-tan-cat"));
    // A chosen cat that the catalogue lacks shows the dog, and the report says so.
    settings.setCharacter(SpriteCharacter::cat);
    EXPECT_EQ(lines()[4], QStringLiteral("character: dog"));
    // Clears the directory so the shared settings do not keep this test's catalogue.
    settings.setDirectory(nullptr);
}

TEST_F(DiagnosticsReport, OptionalLinesFollowInOrderAndPackRefusalsCloseIt)
{
    // An unfinished JSON object and a folder with no pack.json each give one refusal.
    test::writeFile(home.path() + QStringLiteral("/packs/pack-b/pack.json"), "{");
    test::writeFile(home.path() + QStringLiteral("/packs/pack-a/readme.txt"), "no pack file");
    PackArt::loadAll(home.path() + QStringLiteral("/packs"));
    ASSERT_EQ(PackArt::skipped().size(), 2);

    auto& s = Diagnostics::sources();
    s.byoLastFailure = [] { return some("Claude 응답 없음"); };
    s.integrationNotice = [] { return some("캘린더를 읽을 수 없어요"); };
    s.updaterStatus = [] { return some("최신 버전이에요"); };

    // Six fixed lines plus three sources and two refused packs make eleven. The refusal lines
    // follow the order skipped() gives, and pack-a comes before pack-b there.
    const QStringList all = lines();
    ASSERT_EQ(all.size(), 11);
    EXPECT_EQ(all[6], QString::fromUtf8("ai failure: Claude 응답 없음"));
    EXPECT_EQ(all[7], QString::fromUtf8("integration: 캘린더를 읽을 수 없어요"));
    EXPECT_EQ(all[8], QString::fromUtf8("update: 최신 버전이에요"));
    EXPECT_EQ(all[9], QStringLiteral("pack skipped: ") + PackArt::skipped()[0]);
    EXPECT_TRUE(all[9].startsWith(QStringLiteral("pack skipped: pack-a: ")));
    EXPECT_TRUE(all[10].startsWith(QStringLiteral("pack skipped: pack-b: ")));
}

// Traces the engine's order of choice: no sources gives template, and a reason the on-device model
// is unavailable keeps template. An absent reason makes on-device usable. A provider then wins and
// is written as provider, method and model joined by spaces.
TEST_F(DiagnosticsReport, EngineNamesTheOwnProviderElseOnDeviceElseTemplate)
{
    auto& s = Diagnostics::sources();
    EXPECT_EQ(lines()[5], QStringLiteral("engine: template"));

    s.onDeviceUnavailableReason = [] { return some("모델이 없어요"); };
    EXPECT_EQ(Diagnostics::engine(), QStringLiteral("template"));
    s.onDeviceUnavailableReason = [] { return std::optional<QString>(); };
    EXPECT_EQ(Diagnostics::engine(), QStringLiteral("onDevice"));

    // The method lambda gives cli for the first provider and apiKey for any other, and the model
    // lambda appends -model, which gives the two expected lines.
    s.byoProvider = [] { return some("claude"); };
    s.byoMethod = [](const QString& p) { return p == QLatin1String("claude") ? QStringLiteral("cli") : QStringLiteral("apiKey"); };
    s.byoModel = [](const QString& p) { return p + QStringLiteral("-model"); };
    EXPECT_EQ(Diagnostics::engine(), QStringLiteral("claude cli claude-model"));
    s.byoProvider = [] { return some("gemini"); };
    EXPECT_EQ(Diagnostics::engine(), QStringLiteral("gemini apiKey gemini-model"));
}

// The home folder's path becomes ~, while the mail address, the bearer token and the key-like word
// are each replaced by three dots.
TEST_F(DiagnosticsReport, HomePathSecretsAndAddressesAreMasked)
{
    const QString packs = QDir::cleanPath(home.home()) + QStringLiteral("/.local/share/Pomibar/Packs");
    auto& s = Diagnostics::sources();
    s.updaterStatus = [packs] {
        return std::optional(QStringLiteral("could not write ") + packs + QStringLiteral(", ask dev@kivomate.app"));
    };
    s.byoLastFailure = [] { return some("401 for Bearer abc.def with key sk-proj-Abc123XYZ"); };

    const QString report = Diagnostics::report(debianMachine());
    // No trace of the absolute home path may remain anywhere in the report.
    EXPECT_FALSE(report.contains(home.home()));
    EXPECT_TRUE(report.contains(QString::fromUtf8("update: could not write ~/.local/share/Pomibar/Packs, ask •••")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromUtf8("ai failure: 401 for ••• with key •••"))) << report.toStdString();
}

// The topic is masked wherever it appears in the report once it has six or more characters; five
// still shows as written.
TEST_F(DiagnosticsReport, PushTopicIsMaskedFromSixCharacters)
{
    struct Case {
        const char* topic;
        bool masked;
    };
    // Characters are grapheme clusters: five emoji are five characters however
    // many code units they take.
    const Case cases[] = {
        {"abcde", false}, {"abcdef", true}, {"가나다라마", false}, {"가나다라마바", true}, {"🐶🐱🦊🐻🐼", false},
        {"🐶🐱🦊🐻🐼x", true},
    };
    for (const Case& c : cases) {
        const QString topic = QString::fromUtf8(c.topic);
        Diagnostics::sources().ntfyTopic = [topic] { return std::optional(topic); };
        Diagnostics::sources().integrationNotice = [topic] { return std::optional(QStringLiteral("push to ") + topic); };
        // The topic source adds no line of its own, so the integration line is the first optional
        // line, at index 6.
        const QString last = lines()[6];
        EXPECT_EQ(last, QStringLiteral("integration: push to ") + (c.masked ? QString::fromUtf8("•••") : topic)) << c.topic;
    }
}

// A missing processor name gives a dash instead of an empty field.
TEST(Diagnostics, ChipIsTheProcessorNameOrADash)
{
    test::FakeSystemInfo machine;
    machine.processor = "BCM2835";
    EXPECT_EQ(Diagnostics::chip(machine), QStringLiteral("BCM2835"));
    machine.processor.reset();
    EXPECT_EQ(Diagnostics::chip(machine), QStringLiteral("-"));
}

// Each missing part becomes a dash, the kernel included.
TEST(Diagnostics, SystemTextNamesDistributionAndKernel)
{
    EXPECT_EQ(Diagnostics::systemText(debianMachine()),
              QStringLiteral("Linux: Debian GNU/Linux 12 \"bookworm\" (kernel 6.1.0-18-amd64)"));
    test::FakeSystemInfo fedora;
    fedora.prettyName = "Fedora Linux 39 (Workstation Edition)";
    EXPECT_EQ(Diagnostics::systemText(fedora), QStringLiteral("Linux: Fedora Linux 39 (Workstation Edition) (kernel -)"));
    EXPECT_EQ(Diagnostics::systemText(test::FakeSystemInfo()), QStringLiteral("Linux: - (kernel -)"));
}

TEST(Diagnostics, TheRunningMachineIsRead)
{
    // The process-wide source reads this machine, whose kernel always names its release.
    EXPECT_FALSE(Diagnostics::systemText().contains(QStringLiteral("(kernel -)")));
}

// The cases follow the lookup order: the first non-empty entry of LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG. The encoding and any @ modifier are cut, and the underscore becomes a
// hyphen. ":" holds no entry, so LANG decides. C, POSIX and no variables at all each give a dash.
TEST(Diagnostics, LanguageIsTheFirstUILanguage)
{
    const struct {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    } cases[] = {
        {"en_US:ko", nullptr, nullptr, "ko_KR.UTF-8", "en-US"},
        {":", nullptr, nullptr, "ko_KR.UTF-8", "ko-KR"},
        {nullptr, nullptr, "de_DE.UTF-8@euro", "ko_KR.UTF-8", "de-DE"},
        {nullptr, "ja_JP.eucJP", "de_DE", "ko_KR", "ja-JP"},
        {nullptr, "C.UTF-8", nullptr, "ko_KR.UTF-8", "-"},
        {nullptr, nullptr, nullptr, "POSIX", "-"},
        {nullptr, nullptr, nullptr, nullptr, "-"},
    };
    for (const auto& c : cases) {
        // A new guard for each case restores all four variables before the next case sets them.
        EnvGuard env;
        env.set("LANGUAGE", c.language);
        env.set("LC_ALL", c.lcAll);
        env.set("LC_MESSAGES", c.lcMessages);
        env.set("LANG", c.lang);
        EXPECT_EQ(Diagnostics::language(), QString::fromUtf8(c.expected)) << (c.lang ? c.lang : "unset");
    }
}

// The dog and custom lines carry no id. Cat and original add their chosen id, and a cat with no id
// stays bare.
TEST(Diagnostics, CharacterLineNamesTheChosenCatOrOriginalOnly)
{
    const std::optional<QString> cat = QStringLiteral("cat-tabby");
    const std::optional<QString> original = QStringLiteral("original-tan-cat");
    EXPECT_EQ(Diagnostics::characterLine(SpriteCharacter::dog, cat, original), QStringLiteral("character: dog"));
    EXPECT_EQ(Diagnostics::characterLine(SpriteCharacter::custom, cat, original), QStringLiteral("character: custom"));
    EXPECT_EQ(Diagnostics::characterLine(SpriteCharacter::cat, cat, original), QStringLiteral("character: cat cat-tabby"));
    EXPECT_EQ(Diagnostics::characterLine(SpriteCharacter::cat, std::nullopt, original), QStringLiteral("character: cat"));
    EXPECT_EQ(Diagnostics::characterLine(SpriteCharacter::original, cat, original),
              QStringLiteral("character: original original-tan-cat"));
}

// Each UTF-8 byte outside the letters, digits and ~-._ is written as %XX, so a space becomes %20
// and + becomes %2B. The body is the prompt, two blank lines, a --- separator and then the report.
TEST(DiagnosticsMail, LinkIsPercentEncodedPerUtf8Byte)
{
    const auto url = Diagnostics::mailURL(QString::fromUtf8("app: 키보 1.0\nok ~-._ a+b"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toEncoded(),
              QByteArray("mailto:support@kivomate.app"
                         "?subject=%ED%82%A4%EB%B3%B4%EB%A9%94%EC%9D%B4%ED%8A%B8%20%EB%AC%B8%EC%A0%9C%20%EB%B3%B4%EB%82%B4%EA%B8%B0"
                         "&body=%EC%96%B4%EB%96%A4%20%EB%AC%B8%EC%A0%9C%EC%9D%B8%EC%A7%80%20%EC%A0%81%EC%96%B4%20%EC%A3%BC%EC%84%B8"
                         "%EC%9A%94%3A%0A%0A%0A---%0Aapp%3A%20%ED%82%A4%EB%B3%B4%201.0%0Aok%20~-._%20a%2Bb"));
}

// The cut counts grapheme clusters, not code units: 1499 syllables plus one family emoji make
// exactly 1500, and the 200 syllables after them are dropped.
TEST(DiagnosticsMail, BodyKeepsTheFirst1500CharactersWhole)
{
    // A family emoji (five code points) ends exactly at the limit; nothing after it may follow.
    const QString family = QString::fromUtf8("👩‍👩‍👧");
    const QString head = QString(1499, QChar(0xAC00)) + family;
    const QString report = head + QString(200, QChar(0xB098));
    ASSERT_EQ(Text::graphemeCount(head), 1500);

    const auto url = Diagnostics::mailURL(report);
    ASSERT_TRUE(url);
    const QString body = QUrlQuery(*url).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_EQ(body, QString::fromUtf8("어떤 문제인지 적어 주세요:\n\n\n---\n") + head);

    // A shorter report is carried whole.
    const auto shortUrl = Diagnostics::mailURL(QStringLiteral("chip: -"));
    ASSERT_TRUE(shortUrl);
    EXPECT_TRUE(QUrlQuery(*shortUrl).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).endsWith(QStringLiteral("---\nchip: -")));
}

// The address is read from the suite at each call. With English forced, the subject and prompt are
// English and the space in the address is percent-encoded. A blank address falls back to the
// default.
TEST(DiagnosticsMail, AddressComesFromTheSettingsAndEnglishTextsFollowTheLanguage)
{
    test::TempHome home;
    home.applyToThisProcess();
    const auto previous = AppDefaults::storePtr();
    auto suite = AppDefaults::openSuite(QStringLiteral("qa.pomibar.diagnostics"));
    ASSERT_TRUE(suite);
    AppDefaults::setStore(suite);

    suite->setString(Diagnostics::supportAddressKey, QStringLiteral("help desk@example.org"));
    Lang::setOverride(true);
    const auto url = Diagnostics::mailURL(QStringLiteral("r"));
    // The override is cleared before any assertion, so a failure cannot leave English forced for
    // later tests.
    Lang::setOverride(std::nullopt);
    suite->setString(Diagnostics::supportAddressKey, QStringLiteral("  "));
    const QString fallback = Diagnostics::supportAddress();
    suite->removePersistentDomain();
    // The previous store is put back before the assertions for the same reason.
    AppDefaults::setStore(previous);

    ASSERT_TRUE(url);
    EXPECT_EQ(url->toEncoded(), QByteArray("mailto:help%20desk@example.org?subject=Kivomate%20problem%20report"
                                           "&body=Please%20tell%20us%20what%20went%20wrong%3A%0A%0A%0A---%0Ar"));
    EXPECT_EQ(fallback, Diagnostics::defaultSupportAddress);
}

// A lone high surrogate cannot be encoded as UTF-8. The body is then left empty, while the link
// itself is still made.
TEST(DiagnosticsMail, TextThatIsNotUnicodeIsWrittenEmpty)
{
    const auto url = Diagnostics::mailURL(QStringLiteral("bad ") + QChar(0xD800));
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->toEncoded().endsWith("&body=")) << url->toEncoded().toStdString();
}

// The version must equal the VERSION in the project() call of the top-level CMakeLists.txt. The
// override switches both the English check and the locale between en_US and ko_KR, and nullopt
// clears it.
TEST(AppInfo, VersionIsTheProjectVersionAndLocaleFollowsTheLanguage)
{
    QString cmake = QString::fromUtf8(test::readFile(test::sourceDir() + QStringLiteral("/CMakeLists.txt")));
    const auto match = QRegularExpression(QStringLiteral(R"(project\(\S+ VERSION (\S+))")).match(cmake);
    ASSERT_TRUE(match.hasMatch());
    EXPECT_EQ(AppInfo::version(), match.captured(1));

    Lang::setOverride(true);
    EXPECT_TRUE(appIsEnglish());
    EXPECT_EQ(appLocale().name(), QStringLiteral("en_US"));
    Lang::setOverride(false);
    EXPECT_FALSE(appIsEnglish());
    EXPECT_EQ(appLocale().name(), QStringLiteral("ko_KR"));
    Lang::setOverride(std::nullopt);
}
