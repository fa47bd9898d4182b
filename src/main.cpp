#include "QA/CommandLine.h"
#include "Sprite/CharacterPack.h"
#include "Sprite/SpriteCharacterDirectory.h"

#include <QApplication>

namespace {

QtMessageHandler g_defaultHandler = nullptr;

// Command-line runs from cron or a root shell have no runtime folder; Qt's
// note about that would read like an error of the mode on standard error.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    g_defaultHandler(type, context, message);
}

// The menu-bar application. The application delegate, the status item and the
// edit menu are installed here as they arrive; windows of their own are tool
// windows, so the application has no taskbar entry of its own.
int startGui(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pomibar"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Installed packs join the originals before anything asks the settings
    // which character is shown.
    kivo::CharacterPack::installAll();
    kivo::SpriteCharacterDirectory::install();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    g_defaultHandler = qInstallMessageHandler(quietHandler);
    kivo::CommandLine::setProcessArguments(argc, argv);
    const QStringList args = kivo::CommandLine::processArguments();
    // A mode flag runs its mode and ends the process here.
    kivo::CommandLine::runModes(args);
    kivo::CommandLine::applyQADefaults(args);
    return startGui(argc, argv);
}
