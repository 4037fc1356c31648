#include "model/SafetyCopy.h"

#include "model/FileCopy.h"
#include "platform/fileio/FileError.h"
#include "platform/fileio/FileIo.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace model {

namespace {

[[noreturn]] void fail(const std::string& kept, int error) {
    throw fileio::FileError("Cannot keep \"" + kept + "\": " + std::strerror(error) + ".");
}

} // namespace

std::string backupNameOf(const std::string& path) {
    const std::string name = fileio::fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    const std::string stem =
        dot == std::string::npos ? path : path.substr(0, path.size() - name.size() + dot);
    return stem + ".BAK";
}

void keepReplacedFile(const std::string& path, const std::string& keptPath) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return;
    // The second name is made under a name of its own and then renamed over an older kept
    // file, so that at every moment one complete kept file exists.
    const std::string linkPath = keptPath + ".new";
    ::unlink(linkPath.c_str());
    if (::link(path.c_str(), linkPath.c_str()) == 0) {
        if (::rename(linkPath.c_str(), keptPath.c_str()) != 0) {
            const int error = errno;
            ::unlink(linkPath.c_str());
            fail(keptPath, error);
        }
        fileio::syncFolderOfIfPossible(keptPath);
        return;
    }
    errno = 0;
    if (!CopyWholeFile(path, keptPath))
        fail(keptPath, errno != 0 ? errno : EIO);
}

} // namespace model
