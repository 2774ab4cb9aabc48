// A Stream over an open POSIX file, with an optional advisory lock that keeps other users of the
// program's own file functions away while a file is read or written.
// Thread: any one thread at a time (never the audio thread); does file I/O, may allocate.
#pragma once

#include "engine/Stream.h"

#include <cstdint>
#include <string>

namespace nd {

class FileStream : public Stream {
public:
    enum class Mode {
        Read, // an existing file, read-only
        ReadWrite, // an existing file, read and write
        Create, // created, or an existing one emptied once the lock is held
    };
    // flock(2) locks: Shared keeps writers out, Exclusive keeps everyone out. Both are advisory:
    // they stop the program's own readers and writers, not other programs.
    enum class Lock { None, Shared, Exclusive };

    // Throws StreamError naming the file and the reason (missing, no permission, in use).
    FileStream(const std::string& path, Mode mode, Lock lock);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t Read(void* data, std::size_t count) override;
    // Throws StreamError when not every byte could be written (disk full, I/O error).
    void Write(const void* data, std::size_t count) override;
    std::int64_t Position() const override { return position_; }
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override;

    const std::string& Path() const { return path_; }

private:
    [[noreturn]] void Fail(const std::string& what, int error) const;

    std::string path_;
    int fd_ = -1;
    std::int64_t position_ = 0;
};

} // namespace nd
