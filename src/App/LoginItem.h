#pragma once
#include <QString>

#include <optional>
#include <stdexcept>

namespace kivo {

// A failure to change the login item, carrying the system's description.
class LoginItemError : public std::runtime_error {
public:
    explicit LoginItemError(const QString& description)
        : std::runtime_error(description.toStdString()), description_(description) {}
    QString description() const { return description_; }

private:
    QString description_;
};

// Starting the application at login through the desktop's autostart folder
// ($XDG_CONFIG_HOME/autostart/kivomate.desktop).
class LoginItem {
public:
    enum class Status { notRegistered, enabled, requiresApproval, notFound };

    // The running executable and the user's autostart entry.
    LoginItem();
    LoginItem(QString executable, QString entryPath);

    // The real path of the running executable.
    static QString runningExecutable();
    // $XDG_CONFIG_HOME/autostart/kivomate.desktop
    static QString defaultEntryPath();

    // Why the executable must not start at login (a missing file, or one in a
    // place another user could change, such as a temporary folder); nullopt
    // when it is an installed file that is safe to start at login.
    std::optional<QString> refusalReason() const;

    // true writes the autostart entry, false removes it; throws LoginItemError.
    void setEnabled(bool enabled);
    Status status() const;
    bool isEnabled() const { return status() == Status::enabled; }
    QString statusText() const;
    static QString statusText(Status status);

    // The Exec value that starts the executable: the path as one quoted
    // argument, escaped for the desktop-entry format.
    static QString execValue(const QString& executable);
    // The whole entry written for the executable.
    static QByteArray entryContents(const QString& executable);

    QString executable() const { return executable_; }
    QString entryPath() const { return entryPath_; }

private:
    QString executable_;
    QString entryPath_;
};

} // namespace kivo
