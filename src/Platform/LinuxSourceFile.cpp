/*
 * LinuxSourceFile owns one descriptor and a buffer that only grows. It opens its file lazily on
 * the first read and re-reads from offset zero each time. readUntil passes its callable through a
 * function pointer and a void* context into readImpl, so only one non-template read loop exists.
 * The SourceText helpers hold no state: they open, read and close small files in a single call,
 * and they split text into lines and blank-separated fields.
 */
#include "Platform/LinuxSourceFile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivo {

// A buffer of size zero would stay zero under doubling, and every read would then return empty
// text; the 256-byte minimum rules that out.
LinuxSourceFile::LinuxSourceFile(std::string path, size_t initialCapacity)
    : path_(std::move(path)), buffer_(std::max<size_t>(initialCapacity, 256))
{
}

LinuxSourceFile::~LinuxSourceFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool LinuxSourceFile::ensureOpen()
{
    // A failed open leaves fd_ at -1, so every later call tries to open the file again.
    if (fd_ < 0)
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    return fd_ >= 0;
}

std::optional<std::string_view> LinuxSourceFile::read()
{
    return readImpl(nullptr, nullptr);
}

std::optional<std::string_view> LinuxSourceFile::readImpl(bool (*enough)(std::string_view, void*), void* ctx)
{
    // A descriptor that went bad is reopened once before the read counts as failed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!ensureOpen())
            return std::nullopt;
        size_t used = 0;
        bool failed = false;
        for (;;) {
            // The buffer doubles when full, for example from 4096 to 8192 bytes. It never shrinks,
            // so once it has grown to fit the file, reads allocate nothing.
            if (used == buffer_.size())
                buffer_.resize(buffer_.size() * 2);
            const ssize_t n = ::pread(fd_, buffer_.data() + used, buffer_.size() - used, off_t(used));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                failed = true;
                break;
            }
            if (n == 0)
                break;
            used += size_t(n);
            // The predicate sees all the text read so far. When it returns true, the rest of the
            // file is never read.
            if (enough && enough(std::string_view(buffer_.data(), used), ctx))
                break;
        }
        // On a read error, any partial text is thrown away, the descriptor is closed, and one
        // fresh open is tried. A second failure returns nothing. A successful view points into
        // buffer_ and is invalid after the next read.
        if (!failed)
            return std::string_view(buffer_.data(), used);
        ::close(fd_);
        fd_ = -1;
    }
    return std::nullopt;
}

namespace SourceText {

std::optional<std::string> readSmallFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string out;
    char chunk[512];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.append(chunk, size_t(n));
        // The size check runs after each append, so the result can exceed 1 MiB by up to 511
        // bytes. It is returned truncated rather than as a failure.
        if (out.size() > (1u << 20)) // attributes are short; never slurp a runaway file
            break;
    }
    ::close(fd);
    return out;
}

std::optional<std::string> readLine(const std::string& path)
{
    auto text = readSmallFile(path);
    if (!text)
        return std::nullopt;
    std::string_view v = *text;
    // When there is no newline, find returns npos and the whole text is kept.
    v = v.substr(0, v.find('\n'));
    return std::string(trim(v));
}

std::optional<int64_t> readInt(const std::string& path)
{
    const auto line = readLine(path);
    if (!line)
        return std::nullopt;
    return parseNumber<int64_t>(*line);
}

// stat follows symbolic links, so a dangling link counts as absent.
bool exists(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::vector<std::string>> listDir(const std::string& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> names;
    // A readdir error ends the listing just as the end of the folder would, and the names read so
    // far are still returned.
    while (dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Leading blanks are skipped, and the field ends at the next blank. The view is left at that
// blank, and the returned field is empty once nothing remains; callers loop until they get an
// empty field.
std::string_view nextField(std::string_view& s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t')
        ++end;
    const std::string_view field = s.substr(0, end);
    s.remove_prefix(end);
    return field;
}

} // namespace SourceText

} // namespace kivo
