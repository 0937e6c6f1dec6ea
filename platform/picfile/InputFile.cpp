// Opening a file named from outside for reading: regular files only, never blocking.
#include "platform/picfile/InputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int OpenInputFile(const std::string& path, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    int refusal = 0;
    if (::fstat(fd, &st) != 0)
        refusal = errno;
    else if (S_ISDIR(st.st_mode))
        refusal = EISDIR;
    else if (!S_ISREG(st.st_mode))
        refusal = EINVAL;
    // Reads of the regular file then behave as on any descriptor opened without the flag.
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refusal = errno;
    if (refusal == 0) return fd;
    ::close(fd);
    errno = refusal;
    return -1;
}
