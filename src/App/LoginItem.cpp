/*
 * Manages the autostart desktop entry that starts the running executable at login. Before anything
 * is written, refusalReason checks the executable: it must be an absolute, existing, executable
 * file whose path has no control characters. Every folder from the file up to the root must belong
 * to root or the user and not be world-writable. setEnabled writes the entry through QSaveFile, or
 * removes it. status reads the entry's [Desktop Entry] values back with the same executable check
 * applied first.
 */
#include "App/LoginItem.h"

#include "KivoCore/Localization.h"
#include "KivoCore/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kivo {

namespace {

bool hasControlCharacter(const QString& text)
{
    // Each UTF-16 unit below 0x20, or DEL, counts, so tab, line feed and carriage return are all
    // refused.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// Another user can replace a file when it, or any folder above it, belongs to
// someone other than root and us, or is writable by everyone (a temporary
// folder, for one). What starts at login must not be such a file.
std::optional<QString> unsafeLocation(const QString& path)
{
    const uid_t me = ::getuid();
    QString current = path;
    // Example: /usr/bin/kivomate is checked, then /usr/bin, /usr and "/". stat follows symbolic
    // links, and a failing stat returns the error text with the path. An empty parent is treated
    // as the root so the walk still ends.
    while (true) {
        struct stat st {};
        if (::stat(QFile::encodeName(current).constData(), &st) != 0)
            return QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + current;
        if (st.st_uid != 0 && st.st_uid != me)
            return L("다른 사용자의 폴더에 있어요: %1", current);
        if (st.st_mode & S_IWOTH)
            return L("누구나 바꿀 수 있는 곳에 있어요: %1", current);
        if (current == QLatin1String("/"))
            return std::nullopt;
        const QString parent = QFileInfo(current).path();
        current = parent.isEmpty() ? QStringLiteral("/") : parent;
    }
}

// Values of the [Desktop Entry] group, as far as the autostart state needs them.
QMap<QString, QString> entryValues(const QString& path)
{
    QMap<QString, QString> values;
    QFile file(path);
    // A missing or unreadable file yields an empty map.
    if (!file.open(QIODevice::ReadOnly))
        return values;
    bool inEntry = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // A group header switches reading on only for [Desktop Entry], so keys of later groups are
        // ignored.
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' or with an empty key are skipped. A repeated key keeps its last value,
        // because QMap::insert replaces.
        if (eq <= 0)
            continue;
        values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return values;
}

} // namespace

LoginItem::LoginItem() : LoginItem(runningExecutable(), defaultEntryPath()) {}

LoginItem::LoginItem(QString executable, QString entryPath)
    : executable_(std::move(executable)), entryPath_(std::move(entryPath))
{
}

QString LoginItem::runningExecutable()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString LoginItem::defaultEntryPath()
{
    // The autostart folder sits beside our own folder in the user's config home.
    return QFileInfo(Paths::configDir()).path() + QStringLiteral("/autostart/kivomate.desktop");
}

// The checks run from cheapest to costliest. The location walk uses the canonical path, so the
// folders checked are those of the real file behind any symbolic link.
std::optional<QString> LoginItem::refusalReason() const
{
    if (executable_.isEmpty() || !executable_.startsWith(QLatin1Char('/')))
        return L("실행 파일의 위치를 알 수 없어요.");
    const QFileInfo info(executable_);
    if (!info.exists() || !info.isFile() || !info.isExecutable())
        return L("실행 파일이 없어요: %1", executable_);
    // The entry cannot carry a line break or other control character safely.
    if (hasControlCharacter(executable_))
        return L("실행 파일의 경로에 쓸 수 없는 글자가 있어요.");
    const QString real = info.canonicalFilePath();
    if (real.isEmpty())
        return L("실행 파일이 없어요: %1", executable_);
    return unsafeLocation(real);
}

// Example: /opt/a$b/k becomes "/opt/a\$b/k" after quoting, then "/opt/a\\$b/k" once backslashes
// are doubled. 50% becomes 50%%.
QString LoginItem::execValue(const QString& executable)
{
    // Inside a quoted argument ", `, $ and \ take a backslash; % is a field
    // code everywhere and is doubled. The string-value escaping of the file
    // then doubles every backslash once more.
    QString quoted;
    for (QChar c : executable) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    return quoted;
}

QByteArray LoginItem::entryContents(const QString& executable)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Kivomate\n");
    text += QStringLiteral("Name[ko]=키보메이트\n");
    text += QStringLiteral("Exec=") + execValue(executable) + QLatin1Char('\n');
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

// Disabling when no entry exists succeeds without change.
void LoginItem::setEnabled(bool enabled)
{
    if (!enabled) {
        QFile file(entryPath_);
        if (file.exists() && !file.remove())
            throw LoginItemError(file.errorString());
        return;
    }
    // An entry is never written for an executable that refusalReason rejects.
    if (const auto reason = refusalReason())
        throw LoginItemError(*reason);
    const QString folder = QFileInfo(entryPath_).path();
    if (!QDir().mkpath(folder))
        throw LoginItemError(QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + folder);
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any previous entry intact.
    QSaveFile file(entryPath_);
    if (!file.open(QIODevice::WriteOnly))
        throw LoginItemError(file.errorString());
    // The canonical path written is the same one the safety walk checked.
    file.write(entryContents(QFileInfo(executable_).canonicalFilePath()));
    if (!file.commit())
        throw LoginItemError(file.errorString());
}

LoginItem::Status LoginItem::status() const
{
    // An executable that fails the checks reports notFound even while an entry exists.
    if (refusalReason())
        return Status::notFound;
    if (!QFileInfo(entryPath_).isFile())
        return Status::notRegistered;
    const auto values = entryValues(entryPath_);
    // Hidden=true or X-GNOME-Autostart-enabled=false mean the desktop will not start the entry, so
    // both read as not registered.
    if (values.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return Status::notRegistered;
    if (values.value(QStringLiteral("X-GNOME-Autostart-enabled")) == QLatin1String("false"))
        return Status::notRegistered;
    return Status::enabled;
}

QString LoginItem::statusText() const { return statusText(status()); }

QString LoginItem::statusText(Status status)
{
    switch (status) {
    case Status::notRegistered:
        return L("등록 안 됨");
    case Status::enabled:
        return L("켜짐");
    case Status::requiresApproval:
        return L("승인 필요 (시스템 설정 > 일반 > 로그인 항목에서 켜 주세요)");
    case Status::notFound:
        return L("찾지 못함 (설치된 실행 파일에서 실행해 주세요)");
    }
    // Reached only for a value outside the enumerators.
    return L("알 수 없음");
}

} // namespace kivo
