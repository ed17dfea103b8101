#include "app/keeping/kept_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vorn::app {

namespace {

namespace fs = std::filesystem;

// The record as the game goes, appended to line by line.
class RecordFile : public host::RecordSink {
  public:
    RecordFile(fs::path path, int fd, const char* program)
        : path_(std::move(path)), fd_(fd), program_(program) {}
    ~RecordFile() override {
        if (fd_ >= 0) close(fd_);
    }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    void write(std::string_view line) override {
        while (fd_ >= 0 && !line.empty()) {
            const ssize_t n = ::write(fd_, line.data(), line.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return give_up();
            line.remove_prefix(static_cast<std::size_t>(n));
        }
    }

  private:
    // The player loses only the chance to continue this game.
    void give_up() {
        std::fprintf(stderr, "%s: cannot keep this game in %s: %s\n", program_, path_.c_str(),
                     std::strerror(errno));
        close(std::exchange(fd_, -1));
    }

    fs::path path_;
    int fd_;
    const char* program_;
};

fs::path beside(const fs::path& record, const char* suffix) {
    return fs::path(record.string() + suffix);
}

}  // namespace

std::unique_ptr<KeptFolder> KeptFolder::open(const fs::path& folder, const char* program) {
    const fs::path lock_path = folder / "game.lock";
    const int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) return nullptr;
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        close(lock);
        return nullptr;
    }
    return std::unique_ptr<KeptFolder>(new KeptFolder(folder / "game.keys", lock, program));
}

KeptFolder::~KeptFolder() {
    close(lock_);
}

std::optional<KeptGame::Record> KeptFolder::left() const {
    const int fd = ::open(record_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    Record record;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    record.written = status.st_mtime;
    char buffer[8192];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        record.text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    // A line cut off while it was written is no part of the record.
    record.text.erase(record.text.rfind('\n') + 1);
    return record;
}

void KeptFolder::set_aside() {
    std::rename(record_.c_str(), beside(record_, ".bad").c_str());
}

std::unique_ptr<host::RecordSink> KeptFolder::begin(std::string_view first, bool keep_old) {
    if (keep_old) std::rename(record_.c_str(), beside(record_, ".1").c_str());
    const int fd = ::open(record_.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    auto file = std::make_unique<RecordFile>(record_, fd, program_);
    file->write(first);
    return file;
}

std::unique_ptr<host::RecordSink> KeptFolder::go_on(std::size_t whole) {
    const int fd = ::open(record_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, static_cast<off_t>(whole)) != 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<RecordFile>(record_, fd, program_);
}

void KeptFolder::finished() {
    unlink(record_.c_str());
}

}  // namespace vorn::app
