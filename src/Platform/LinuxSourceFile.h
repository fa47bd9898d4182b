#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kivo {

// A kernel text file kept open and re-read from the start with pread, so a
// once-a-second sampler pays no open/close and no allocation after warm-up.
// Not synchronised: one owner thread.
class LinuxSourceFile {
public:
    explicit LinuxSourceFile(std::string path, size_t initialCapacity = 4096);
    ~LinuxSourceFile();
    LinuxSourceFile(const LinuxSourceFile&) = delete;
    LinuxSourceFile& operator=(const LinuxSourceFile&) = delete;

    // The whole file as it is now; nothing when it cannot be opened or read.
    // The view stays valid until the next call.
    std::optional<std::string_view> read();
    // Reads until `enough` says the text so far holds everything wanted, or to
    // the end; saves regenerating long tails such as /proc/stat's interrupt list.
    template <class Pred> std::optional<std::string_view> readUntil(Pred enough);

    const std::string& path() const { return path_; }

private:
    bool ensureOpen();
    std::optional<std::string_view> readImpl(bool (*enough)(std::string_view, void*), void* ctx);

    std::string path_;
    int fd_ = -1;
    std::vector<char> buffer_;
};

template <class Pred> std::optional<std::string_view> LinuxSourceFile::readUntil(Pred enough)
{
    return readImpl([](std::string_view text, void* ctx) { return (*static_cast<Pred*>(ctx))(text); }, &enough);
}

namespace SourceText {

// Reads a small file whole (sysfs attributes); nothing when it cannot be read.
std::optional<std::string> readSmallFile(const std::string& path);
// The first line of a small file without its line break and surrounding blanks.
std::optional<std::string> readLine(const std::string& path);
std::optional<int64_t> readInt(const std::string& path);
bool exists(const std::string& path);
// Names in a folder, sorted in byte order; nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> listDir(const std::string& path);

std::string_view trim(std::string_view s);
// Splits off the next blank-separated field.
std::string_view nextField(std::string_view& s);

template <class T> std::optional<T> parseNumber(std::string_view s, int base = 10)
{
    s = trim(s);
    T value{};
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(s.data(), s.data() + s.size(), value);
    else
        r = std::from_chars(s.data(), s.data() + s.size(), value, base);
    const auto [end, ec] = r;
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// Calls f(line) for every line of the text.
template <class F> void forEachLine(std::string_view text, F f)
{
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        f(line);
        if (nl == std::string_view::npos)
            break;
        text.remove_prefix(nl + 1);
    }
}

} // namespace SourceText

} // namespace kivo
