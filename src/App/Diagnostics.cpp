/*
 * Builds the plain-text problem report and the mailto link that carries it. The report gathers
 * system facts, the UI language, the shown character and the AI engine, plus one line for each
 * installed source that has something to say. The whole joined text then goes through scrubbed
 * before it is returned. Other subsystems fill the entries that sources() returns. Each entry is
 * asked through ask, so an unset one adds nothing. mailURL embeds a bounded prefix of the report
 * and percent-encodes each part before Qt validates the link.
 */
#include "App/Diagnostics.h"

#include "App/AppInfo.h"
#include "Assistant/Redact.h"
#include "KivoCore/Localization.h"
#include "KivoCore/PackArt.h"
#include "KivoCore/Paths.h"
#include "KivoCore/Text.h"
#include "Models/AppDefaults.h"
#include "Models/AppSettings.h"
#include "Platform/LinuxSystemInfoSource.h"

#include <QDir>
#include <QStringList>

namespace kivo::Diagnostics {

namespace {

QString orDash(const std::optional<std::string>& value)
{
    return value ? QString::fromStdString(*value) : QStringLiteral("-");
}

// An unset function yields nullopt without being called; a set one is called and its optional
// answer is returned as it is.
template <class T> std::optional<QString> ask(const std::function<T>& source)
{
    if (!source)
        return std::nullopt;
    return source();
}

// The push topic is masked first, then the home folder, then every Redact pattern. The topic is
// replaced only when it has more than five graphemes. Home is replaced only from two graphemes up,
// so a home of "/" does not turn every slash into "~".
QString scrubbed(QString text)
{
    if (const std::optional<QString> topic = ask(sources().ntfyTopic);
        topic && Text::graphemeCount(*topic) > 5)
        text.replace(*topic, Redact::mask);
    const QString home = QDir::cleanPath(Paths::home());
    if (Text::graphemeCount(home) >= 2)
        text.replace(home, QStringLiteral("~"));
    return Redact::masked(text);
}

} // namespace

// One instance per process, created on first call; every reader and installer shares it.
Sources& sources()
{
    static Sources installed;
    return installed;
}

const SystemInfoSource& localSystem()
{
    static const LinuxSystemInfoSource system;
    return system;
}

QString chip(const SystemInfoSource& system)
{
    return orDash(system.processorName());
}

QString systemText(const SystemInfoSource& system)
{
    return QStringLiteral("Linux: ") + orDash(system.osPrettyName()) + QStringLiteral(" (kernel ")
           + orDash(system.kernelRelease()) + QLatin1Char(')');
}

QString language()
{
    // "ko_KR.UTF-8@euro" names the language ko-KR; C and POSIX name none.
    QString name = Lang::firstUILanguage();
    // indexOf gives -1 when the character is absent, and left(-1) keeps the whole string, so a
    // name without '@' or '.' passes through unchanged.
    name = name.left(name.indexOf(QLatin1Char('@')));
    name = name.left(name.indexOf(QLatin1Char('.')));
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QStringLiteral("-");
    return name;
}

// Example: provider "claude" with no method or model source installed gives "claude apiKey -". An
// empty provider string counts as none.
QString engine()
{
    const Sources& s = sources();
    if (const auto provider = ask(s.byoProvider); provider && !provider->isEmpty()) {
        const QString method = s.byoMethod ? s.byoMethod(*provider) : QString();
        const QString model = s.byoModel ? s.byoModel(*provider) : QString();
        return *provider + QLatin1Char(' ') + (method.isEmpty() ? QStringLiteral("apiKey") : method)
               + QLatin1Char(' ') + (model.isEmpty() ? QStringLiteral("-") : model);
    }
    // Without an installed check the on-device model counts as unavailable.
    if (s.onDeviceUnavailableReason && !s.onDeviceUnavailableReason())
        return QStringLiteral("onDevice");
    return QStringLiteral("template");
}

QString characterLine(SpriteCharacter shown, const std::optional<QString>& catID,
                      const std::optional<QString>& originalID)
{
    QString line = QStringLiteral("character: ") + shown.rawValue();
    if (shown == SpriteCharacter::cat && catID)
        line += QLatin1Char(' ') + *catID;
    if (shown == SpriteCharacter::original && originalID)
        line += QLatin1Char(' ') + *originalID;
    return line;
}

// Optional lines appear only when their source is set and returns a value. Each skipped pack adds
// its own line. Scrubbing the joined text covers every line, the system facts included.
QString report(const SystemInfoSource& system)
{
    const Sources& s = sources();
    QStringList lines;
    lines << QStringLiteral("app: Kivomate ") + AppInfo::version() + QStringLiteral(" (") + AppInfo::build()
                 + QStringLiteral(") direct");
    lines << systemText(system);
    lines << QStringLiteral("chip: ") + chip(system);
    lines << QStringLiteral("language: ") + language();
    const AppSettings& settings = AppSettings::shared();
    lines << characterLine(settings.shownCharacter(), settings.catID(), settings.originalID());
    lines << QStringLiteral("engine: ") + engine();
    if (const auto failure = ask(s.byoLastFailure))
        lines << QStringLiteral("ai failure: ") + *failure;
    if (const auto notice = ask(s.integrationNotice))
        lines << QStringLiteral("integration: ") + *notice;
    if (const auto status = ask(s.updaterStatus))
        lines << QStringLiteral("update: ") + *status;
    for (const QString& entry : PackArt::skipped())
        lines << QStringLiteral("pack skipped: ") + entry;
    return scrubbed(lines.join(QLatin1Char('\n')));
}

QString supportAddress()
{
    // A stored value of only whitespace counts as unset and falls back to the default.
    const std::optional<QString> stored = AppDefaults::store().string(supportAddressKey);
    if (stored && !Text::trimmed(*stored).isEmpty())
        return Text::trimmed(*stored);
    return defaultSupportAddress;
}

std::optional<QString> percentEncoded(const QString& text, const QByteArray& alsoAllowed)
{
    // Text with a lone surrogate is rejected before any UTF-8 encoding is attempted.
    if (!QStringView(text).isValidUtf16())
        return std::nullopt;
    // Qt leaves exactly the unreserved set as it is and writes upper-case hex.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(alsoAllowed));
}

// The body holds at most the first 1500 graphemes of the report. A part that fails to encode
// becomes empty text rather than dropping its item.
std::optional<QUrl> mailURL(const QString& report)
{
    const QString subject = L(QStringLiteral("키보메이트 문제 보내기"));
    const QString body = L(QStringLiteral("어떤 문제인지 적어 주세요:")) + QStringLiteral("\n\n\n---\n")
                         + Text::graphemePrefix(report, 1500);

    QStringList items;
    if (!subject.isEmpty())
        items << QStringLiteral("subject=") + percentEncoded(subject).value_or(QString());
    if (!body.isEmpty())
        items << QStringLiteral("body=") + percentEncoded(body).value_or(QString());

    // One recipient; a list would be joined with ",".
    const QString recipients = percentEncoded(supportAddress(), "@").value_or(QString());

    QString link = QStringLiteral("mailto:") + recipients;
    if (!items.isEmpty())
        link += QLatin1Char('?') + items.join(QLatin1Char('&'));
    // Strict parsing rejects the link instead of silently correcting it, which turns a malformed
    // result into nullopt.
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace kivo::Diagnostics
