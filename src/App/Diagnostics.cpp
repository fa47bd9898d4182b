#include "App/Diagnostics.h"

#include "App/AppInfo.h"
#include "Assistant/Redact.h"
#include "KivoCore/Localization.h"
#include "KivoCore/PackArt.h"
#include "KivoCore/Paths.h"
#include "KivoCore/Text.h"
#include "Models/AppDefaults.h"
#include "Models/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace kivo::Diagnostics {

namespace {

// Kernel and distribution files are small; anything larger is not what we expect.
QByteArray readSmallFile(const QString& path, qint64 limit = 1 << 20)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(limit); // /proc files report no size, so read up to the limit
}

QString joined(const QString& root, const char* relative)
{
    QString base = root;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + QLatin1String(relative);
}

// "key : value" lines of cpuinfo; the value of the first line with the key.
std::optional<QString> cpuinfoValue(const QList<QByteArray>& lines, const QByteArray& key)
{
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != key)
            continue;
        const QString value = QString::fromUtf8(line.mid(colon + 1)).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return std::nullopt;
}

// A value of os-release, which may be quoted in the shell's way.
QString unquoted(const QString& raw)
{
    const QString value = raw.trimmed();
    if (value.size() >= 2 && value.front() == QLatin1Char('\'') && value.back() == QLatin1Char('\''))
        return value.mid(1, value.size() - 2);
    if (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"')) {
        QString out;
        const QString inner = value.mid(1, value.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
                ++i;
            out += inner[i];
        }
        return out;
    }
    return value;
}

std::optional<QString> prettyName(const QString& osRoot)
{
    // The distribution's own file wins over the vendor default beneath /usr.
    for (const char* relative : {"etc/os-release", "usr/lib/os-release"}) {
        QFile file(joined(osRoot, relative));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.read(64 * 1024).split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (!text.startsWith(QLatin1String("PRETTY_NAME=")))
                continue;
            const QString name = unquoted(text.mid(12));
            if (!name.isEmpty())
                return name;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

template <class T> std::optional<QString> ask(const std::function<T>& source)
{
    if (!source)
        return std::nullopt;
    return source();
}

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

Sources& sources()
{
    static Sources installed;
    return installed;
}

QString chip(const QString& procRoot)
{
    const QList<QByteArray> lines = readSmallFile(joined(procRoot, "cpuinfo"), 4 << 20).split('\n');
    // x86 names the processor per core; ARM kernels name the board instead.
    for (const char* key : {"model name", "Hardware", "Model"})
        if (const auto value = cpuinfoValue(lines, key))
            return *value;
    return QStringLiteral("-");
}

QString systemText(const SystemRoots& roots)
{
    // The kernel's release, as uname reports it.
    const QString release = QString::fromUtf8(readSmallFile(joined(roots.proc, "sys/kernel/osrelease"))).trimmed();
    return QStringLiteral("Linux: ") + prettyName(roots.os).value_or(QStringLiteral("-"))
           + QStringLiteral(" (kernel ") + (release.isEmpty() ? QStringLiteral("-") : release) + QLatin1Char(')');
}

QString language()
{
    // "ko_KR.UTF-8@euro" names the language ko-KR; C and POSIX name none.
    QString name = Lang::firstUILanguage();
    name = name.left(name.indexOf(QLatin1Char('@')));
    name = name.left(name.indexOf(QLatin1Char('.')));
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return QStringLiteral("-");
    return name;
}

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

QString report(const SystemRoots& roots)
{
    const Sources& s = sources();
    QStringList lines;
    lines << QStringLiteral("app: Kivomate ") + AppInfo::version() + QStringLiteral(" (") + AppInfo::build()
                 + QStringLiteral(") direct");
    lines << systemText(roots);
    lines << QStringLiteral("chip: ") + chip(roots.proc);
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
    const std::optional<QString> stored = AppDefaults::store().string(supportAddressKey);
    if (stored && !Text::trimmed(*stored).isEmpty())
        return Text::trimmed(*stored);
    return defaultSupportAddress;
}

std::optional<QString> percentEncoded(const QString& text, const QByteArray& alsoAllowed)
{
    if (!QStringView(text).isValidUtf16())
        return std::nullopt;
    // Qt leaves exactly the unreserved set as it is and writes upper-case hex.
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(alsoAllowed));
}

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
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace kivo::Diagnostics
