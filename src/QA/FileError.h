#pragma once
#include <QString>

#include <optional>
#include <stdexcept>

namespace kivo {

// A picture or file a render could not make or write. The kind stays
// machine-readable; the description is the user's line after "실패: ".
class FileError : public std::runtime_error {
public:
    enum class Code {
        writeUnknown,  // a bitmap or PNG could not be made, or a write failed without a reason
        writeFailed,   // the system refused the write; `reason` says why
    };

    FileError(Code code, QString path = {}, QString reason = {});

    Code code() const { return code_; }
    QString path() const { return path_; }
    QString reason() const { return reason_; }
    QString description() const;
    // The same error, naming the file when it named none.
    FileError withPath(const QString& path) const;

private:
    Code code_;
    QString path_;
    QString reason_;
};

} // namespace kivo
