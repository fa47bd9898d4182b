#include "Platform/LinuxDiskSource.h"

#include <QStorageInfo>
#include <QString>
#include <sys/statvfs.h>

namespace kivo {

LinuxDiskSource::LinuxDiskSource(std::string root) : root_(std::move(root)) {}

std::optional<DiskReading> LinuxDiskSource::read()
{
    struct statvfs st{};
    if (::statvfs(root_.c_str(), &st) != 0)
        return std::nullopt;
    DiskReading r;
    const uint64_t unit = st.f_frsize ? st.f_frsize : st.f_bsize;
    r.total = uint64_t(st.f_blocks) * unit;
    // f_bavail leaves out the blocks reserved for root, as the user meets it.
    r.available = uint64_t(st.f_bavail) * unit;
    r.name = QStorageInfo(QString::fromStdString(root_)).name().toStdString();
    return r;
}

} // namespace kivo
