#include "util/file.hpp"

#include "util/blocked_signals.hpp"
#include "util/text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace zelk {
namespace {

[[noreturn]] void cannotOpen(const std::string& path) {
    throw IOError("cannot open: " + path);
}

[[noreturn]] void transferFailed(int error) {
    throw IOError(concat("errno: ", std::to_string(error), " `", std::strerror(error), "`"));
}

/// The result of a `read`, a `write` or a seek, which is tried again if a signal interrupts it.
template <class Call>
std::size_t transfer(Call call) {
    while (true) {
        if (const ssize_t count = call(); count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            transferFailed(errno);
        }
    }
}

class File {
public:
    // Once this constructor has run, the destructor will, even if the next one throws.
    explicit File(int descriptor) : descriptor_(descriptor) {}
    /// Opens a file for reading. A directory counts as a file that cannot be opened.
    explicit File(const std::string& path) : File(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (descriptor_ < 0 || S_ISDIR(status().st_mode)) {
            cannotOpen(path);
        }
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }

    struct stat status() const {
        struct stat result {};
        if (::fstat(descriptor_, &result) != 0) {
            throw std::system_error(errno, std::generic_category());
        }
        return result;
    }

    /// Zero for a pipe or a device.
    std::size_t size() const { return static_cast<std::size_t>(status().st_size); }

    std::string read(std::size_t limit) const {
        // With one byte to spare, the end of an ordinary file is found without growing.
        std::string text(std::min(size() + 1, limit), '\0');
        std::size_t filled = 0;
        while (filled < limit) {
            if (filled == text.size()) {
                text.resize(std::min(2 * filled + 4096, limit));
            }
            const std::size_t count =
                transfer([&] { return ::read(descriptor_, &text[filled], text.size() - filled); });
            if (count == 0) {
                break;
            }
            filled += count;
        }
        text.resize(filled);
        return text;
    }

    void write(std::span<const std::uint8_t> bytes) const {
        while (!bytes.empty()) {
            const std::size_t count =
                transfer([&] { return ::write(descriptor_, bytes.data(), bytes.size()); });
            if (count == 0) {
                transferFailed(EIO);
            }
            bytes = bytes.subspan(count);
        }
    }

    void rewind() const {
        transfer([&] { return ::lseek(descriptor_, 0, SEEK_SET); });
    }

    void close() {
        // Some file systems report a failed write no sooner than this.
        if (::close(std::exchange(descriptor_, -1)) != 0) {
            transferFailed(errno);
        }
    }

private:
    int descriptor_;
};

/// Creates a file beside `path`, under a name that nothing had: no link, and no other process's
/// file. Returns its name and its descriptor.
std::pair<std::string, int> createBeside(const std::string& path) {
    for (std::size_t attempt = 0;; ++attempt) {
        std::string name = concat(path, ".", std::to_string(attempt), ".tmp");
        const int descriptor = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            return {std::move(name), descriptor};
        }
        if (errno != EEXIST) {
            cannotOpen(path);
        }
    }
}

} // namespace

std::string readFile(const std::string& path, std::size_t limit) {
    return File(path).read(limit);
}

std::string readRegularFile(const std::string& path) {
    const File file(path);
    return file.read(file.size());
}

std::string replaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    // These end the process, which must wait until the new file is renamed or removed.
    const BlockedSignals blocked{SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    const auto [name, descriptor] = createBeside(path);
    File file(descriptor);
    try {
        file.write(bytes);
        file.rewind();
        std::string stored = file.read(file.size());
        file.close();
        if (std::rename(name.c_str(), path.c_str()) != 0) {
            cannotOpen(path);
        }
        return stored;
    } catch (...) {
        ::unlink(name.c_str());
        throw;
    }
}

} // namespace zelk
