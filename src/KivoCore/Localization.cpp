/*
 * Decides whether texts show in English and maps Korean source texts to their English entries. The
 * decision is an atomic override that setOverride may change at any time; otherwise it is the
 * environment's first UI language, read once and then fixed for the process. The English table
 * merges every JSON file under :/strings/en once, on the first lookup. L combines the two and
 * falls back to the Korean text.
 */
#include "KivoCore/Localization.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace kivo {

namespace {

// Atomic, so setOverride and isEnglish may run on different threads.
std::atomic<int> g_override{-1}; // -1 environment, 0 Korean, 1 English

bool environmentIsEnglish() { return Lang::firstUILanguage().startsWith(QLatin1String("en")); }

const QHash<QString, QString>& englishTable()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        // One table file per area, so features add their texts without touching each other's.
        const QDir dir(QStringLiteral(":/strings/en"));
        // Files are read in name order, and later files overwrite keys from earlier ones. An
        // unreadable file is skipped, a file that is not a JSON object adds nothing, and a
        // non-string value is stored as an empty string.
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject obj = QJsonDocument::fromJson(file.readAll()).object();
            for (auto it = obj.begin(); it != obj.end(); ++it)
                t.insert(it.key(), it.value().toString());
        }
        return t;
    }();
    return table;
}

} // namespace

namespace Lang {

QString firstUILanguage()
{
    // gettext's order: LANGUAGE (a list) first, then LC_ALL, LC_MESSAGES, LANG.
    const QString languages = QString::fromLocal8Bit(qgetenv("LANGUAGE"));
    // Only the first non-empty entry of LANGUAGE counts, so ":en:ko" gives "en".
    for (const QString& entry : languages.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        return entry;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray v = qgetenv(var);
        if (!v.isEmpty())
            return QString::fromLocal8Bit(v);
    }
    return {};
}

bool isEnglish()
{
    const int o = g_override.load();
    if (o >= 0)
        return o == 1;
    // Read once, so later changes to the environment are ignored, while the override is checked on
    // every call.
    static const bool fromEnvironment = environmentIsEnglish();
    return fromEnvironment;
}

void setOverride(std::optional<bool> english) { g_override = english ? int(*english) : -1; }

std::optional<QString> english(const QString& korean)
{
    const auto& table = englishTable();
    auto it = table.constFind(korean);
    if (it == table.constEnd())
        return std::nullopt;
    return it.value();
}

} // namespace Lang

QString L(const QString& korean)
{
    if (!Lang::isEnglish())
        return korean;
    // An English session with no table entry still shows the Korean text.
    return Lang::english(korean).value_or(korean);
}

} // namespace kivo
