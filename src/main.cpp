#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pomibar"));
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}
