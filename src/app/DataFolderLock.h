#pragma once
#include <string>

// One game per data folder: an advisory lock on the folder itself, held for the life of the
// process (the system drops it when the process ends, however it ends). A second copy of the
// game on the same folder would lose the first one's updates, so it is refused.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock; false, with a message naming the folder, when another process holds it.
    // A folder that cannot be opened is not locked (the store reports what is wrong with it).
    bool Acquire(const std::string& dir, std::string& error);
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
