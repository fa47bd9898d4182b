#pragma once
#include <QString>
#include <QUuid>

namespace kivo::Uuid {

// A new random UUID as upper-case text, 8-4-4-4-12.
QString make();
// Upper-case text of a UUID.
QString text(const QUuid& id);
// The UUID in a text of the 8-4-4-4-12 form (either case), or a null UUID.
QUuid parse(const QString& text);

} // namespace kivo::Uuid
