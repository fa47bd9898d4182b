#include "QA/CommandLine.h"

#include <QApplication>

namespace {

// The menu-bar application. The application delegate, the status item and the
// edit menu are installed here as they arrive; windows of their own are tool
// windows, so the application has no taskbar entry of its own.
int startGui(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pomibar"));
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    kivo::CommandLine::setProcessArguments(argc, argv);
    const QStringList args = kivo::CommandLine::processArguments();
    // A mode flag runs its mode and ends the process here.
    kivo::CommandLine::runModes(args);
    kivo::CommandLine::applyQADefaults(args);
    return startGui(argc, argv);
}
