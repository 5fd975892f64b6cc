/*
 * Keeps the latest bytes per path; an empty path fails like a refused write.
 */
#include "platform/headless/MemoryFiles.h"

namespace cl {

bool MemoryFiles::WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    if (failWrites_ || path.empty()) return false;
    files_[path] = bytes;
    return true;
}

} // namespace cl
