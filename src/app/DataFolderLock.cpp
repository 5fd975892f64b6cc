/*
 * Keeps the folder's descriptor open to hold its flock; only a lock held elsewhere makes Acquire
 * fail, and any other locking error lets the game go on unlocked.
 */
#include "DataFolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool DataFolderLock::Acquire(const std::string& dir, std::string& error) {
    if (fd_ >= 0) return true;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may change errno, so it is copied first.
        const int why = errno;
        ::close(fd);
        if (why != EWOULDBLOCK) return true;
        error = "another copy of the game is running on the data folder '" + dir + "'";
        return false;
    }
    fd_ = fd;
    return true;
}
