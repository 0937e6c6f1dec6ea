// OtherProcessLock.h - a lock on a file that another process holds for as long as the holder object lives.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// How the other process locks the file: a record lock for writing or for reading over the whole file, or a
// whole-file lock.
enum class LockKind { RecordWrite, RecordRead, WholeFile };

// Starts a process that opens the file, locks it and holds the lock until Release or the end of this object.
// One holder at a time: a second process would keep the first one's release pipe open.
class OtherProcessLock {
  public:
    OtherProcessLock(const std::string& path, LockKind kind) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(release) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        const char* name = path.c_str();
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only system calls here: the parent has threads.
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(name, kind == LockKind::RecordRead ? O_RDONLY : O_RDWR);
            struct flock lock {};
            lock.l_type = kind == LockKind::RecordRead ? F_RDLCK : F_WRLCK;
            lock.l_whence = SEEK_SET;
            const bool taken = fd >= 0 && (kind == LockKind::WholeFile ? ::flock(fd, LOCK_EX) == 0
                                                                       : ::fcntl(fd, F_SETLK, &lock) == 0);
            const char answer = taken ? '1' : '0';
            if (::write(ready[1], &answer, 1) == 1) {
                char end;
                while (::read(release[0], &end, 1) > 0) {
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char answer = '0';
        held_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~OtherProcessLock() { Release(); }
    OtherProcessLock(const OtherProcessLock&) = delete;
    OtherProcessLock& operator=(const OtherProcessLock&) = delete;

    bool Held() const { return held_; }
    // The other process lets go of the lock and ends.
    void Release() {
        if (release_ >= 0) ::close(release_);
        release_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        held_ = false;
    }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};
