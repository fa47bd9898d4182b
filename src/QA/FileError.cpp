/*
 * Builds the user's text for a FileError from its code, path and reason; the same text goes into
 * the std::runtime_error message at construction and is built again by description(), so the two
 * always agree.
 */
#include "QA/FileError.h"

#include "KivoCore/Localization.h"

namespace kivo {

namespace {
QString describe(FileError::Code code, const QString& path, const QString& reason)
{
    switch (code) {
    case FileError::Code::writeUnknown:
        return path.isEmpty() ? L(QStringLiteral("그림을 만들지 못했어요."))
                              : L(QStringLiteral("%1 파일을 만들지 못했어요."), path);
    case FileError::Code::writeFailed:
        // Both at once: a path holding "%2" must stay as it is.
        return L(QStringLiteral("%1 파일을 쓰지 못했어요: %2")).arg(path, reason);
    }
    return {};
}
} // namespace

FileError::FileError(Code code, QString path, QString reason)
    : std::runtime_error(describe(code, path, reason).toStdString()), code_(code), path_(std::move(path)),
      reason_(std::move(reason))
{
}

QString FileError::description() const { return describe(code_, path_, reason_); }

FileError FileError::withPath(const QString& path) const
{
    // Only a missing path is filled in; an error that already names a file comes back unchanged,
    // so the innermost path wins.
    return path_.isEmpty() ? FileError(code_, path, reason_) : *this;
}

} // namespace kivo
