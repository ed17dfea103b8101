/*
 * Keeps the game as a file in the state folder, guarded by a lock file that is taken before an
 * object exists and held until it is destroyed. The record is read in place, replaced as a whole
 * when a run begins, and then opened for appending. Older records are moved to names beside it by
 * renaming.
 */
#include "app/keeping/kept_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "host/recording/recording_file.h"
#include "host/state/state_folder.h"

namespace vorn::app {

namespace {

namespace fs = std::filesystem;

// Used both for the path in `record_` and for write_state_file, which must mean the same file.
constexpr const char* record_name = "game.keys";

fs::path beside(const fs::path& record, const char* suffix) {
    return fs::path(record.string() + suffix);
}

}  // namespace

std::unique_ptr<KeptFolder> KeptFolder::open() {
    const std::optional<fs::path> folder = host::state_folder();
    if (!folder) return nullptr;
    const fs::path lock_path = *folder / "game.lock";
    const int lock = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) return nullptr;
    // LOCK_NB fails at once where another program holds the lock, instead of waiting for it to
    // end.
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        close(lock);
        return nullptr;
    }
    return std::unique_ptr<KeptFolder>(new KeptFolder(*folder / record_name, lock));
}

KeptFolder::~KeptFolder() {
    // Closing the descriptor gives up the lock.
    close(lock_);
}

std::optional<KeptGame::Left> KeptFolder::left() const {
    struct stat status {};
    // Only a missing file counts as no record; after another failure the read below is still
    // tried.
    if (lstat(record_.c_str(), &status) != 0 && errno == ENOENT) return std::nullopt;
    return Left{host::read_recording_file(record_, host::UnendedLine::dropped), status.st_mtime};
}

void KeptFolder::set_aside() {
    std::rename(record_.c_str(), beside(record_, ".bad").c_str());
}

std::unique_ptr<host::RecordingOutput> KeptFolder::begin(std::string_view first, bool keep_old) {
    // Replaces an earlier game.keys.1, so one older game is kept at most.
    if (keep_old) std::rename(record_.c_str(), beside(record_, ".1").c_str());
    // Whole or not at all, so that a run ended meanwhile leaves a record that reads.
    if (!host::write_state_file(record_name, first)) return nullptr;
    try {
        return std::make_unique<host::RecordingFile>(record_, host::RecordingFile::Opening::append);
    } catch (const host::RecordingFileError&) {
        return nullptr;
    }
}

void KeptFolder::finished() {
    unlink(record_.c_str());
}

}  // namespace vorn::app
