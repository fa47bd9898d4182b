/*
 * Resolves the program's per-user folders from the XDG base-directory variables. A variable that
 * is unset, empty or relative falls back to the usual folder under home. A folder can also be
 * created and made owner-only.
 */
#include "KivoCore/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace kivo::Paths {

namespace {
QString xdg(const char* var, const char* fallbackUnderHome)
{
    const QByteArray value = qgetenv(var);
    // XDG base directories must be absolute; relative values are ignored.
    if (!value.isEmpty() && value.startsWith('/'))
        return QString::fromLocal8Bit(value);
    return home() + QLatin1Char('/') + QLatin1String(fallbackUnderHome);
}
} // namespace

QString home()
{
    // HOME is used as set, even when relative; only an empty or unset value falls back to
    // QDir::homePath.
    const QByteArray h = qgetenv("HOME");
    return h.isEmpty() ? QDir::homePath() : QString::fromLocal8Bit(h);
}

QString dataDir() { return xdg("XDG_DATA_HOME", ".local/share") + QStringLiteral("/Pomibar"); }
QString configDir() { return xdg("XDG_CONFIG_HOME", ".config") + QStringLiteral("/Pomibar"); }
QString cacheDir() { return xdg("XDG_CACHE_HOME", ".cache") + QStringLiteral("/Pomibar"); }
QString defaultsDir() { return configDir() + QStringLiteral("/defaults"); }

QString runtimeDir()
{
    const QByteArray value = qgetenv("XDG_RUNTIME_DIR");
    if (!value.isEmpty() && value.startsWith('/'))
        return QString::fromLocal8Bit(value) + QStringLiteral("/Pomibar");
    // The fallback sits in the temp folder, suffixed with the numeric user id so that users
    // sharing it get separate folders.
    return QDir::tempPath() + QStringLiteral("/Pomibar-") + QString::number(getuid());
}

bool ensureDir(const QString& path, bool privateToUser)
{
    if (!QDir().mkpath(path))
        return false;
    if (privateToUser)
        return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
    return true;
}

} // namespace kivo::Paths
