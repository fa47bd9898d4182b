/*
 * Turns UUIDs into upper-case text without braces and reads them back, accepting only the bare
 * 8-4-4-4-12 form.
 */
#include "KivoCore/Uuid.h"

#include <QRegularExpression>

namespace kivo::Uuid {

QString text(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

QString make() { return text(QUuid::createUuid()); }

QUuid parse(const QString& value)
{
    static const QRegularExpression form(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    // Braced text, which QUuid::fromString would also take, yields a null UUID here.
    if (!form.match(value).hasMatch())
        return {};
    return QUuid::fromString(value);
}

} // namespace kivo::Uuid
