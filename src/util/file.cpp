#include "util/file.hpp"

#include "util/text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace zelk {
namespace {

[[noreturn]] void transferFailed(int error) {
    throw IOError(concat("errno: ", std::to_string(error), " `", std::strerror(error), "`"));
}

/// The byte count of a `read` or a `write`, which is tried again if a signal interrupts it.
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
    /// A directory counts as a file that cannot be opened.
    File(const std::string& path, int flags) : File(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {
        if (descriptor_ < 0 || S_ISDIR(status().st_mode)) {
            throw IOError("cannot open: " + path);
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

    void writeAndClose(std::span<const std::uint8_t> bytes) {
        while (!bytes.empty()) {
            const std::size_t count =
                transfer([&] { return ::write(descriptor_, bytes.data(), bytes.size()); });
            if (count == 0) {
                transferFailed(EIO);
            }
            bytes = bytes.subspan(count);
        }
        // Some file systems report a failed write no sooner than this.
        if (::close(std::exchange(descriptor_, -1)) != 0) {
            transferFailed(errno);
        }
    }

private:
    // Once this constructor has run, the destructor will, even if the public one throws.
    explicit File(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};

} // namespace

std::string readFile(const std::string& path, std::size_t limit) {
    return File(path, O_RDONLY).read(limit);
}

std::string readRegularFile(const std::string& path) {
    const File file(path, O_RDONLY);
    return file.read(file.size());
}

void writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    File(path, O_WRONLY | O_CREAT | O_TRUNC).writeAndClose(bytes);
}

} // namespace zelk
