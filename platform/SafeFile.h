// Whole-file writes that either put every byte on the disk or leave the old file as it was, and
// the opening of a file to read that refuses anything but a regular file.
#pragma once

#include <QString>

#include <sys/types.h>

namespace SafeFile {

// Replaces the file at path (a symlink's target) by the bytes: a new file beside it, written,
// synced, closed and renamed over it, then the folder synced; each step checked. When the
// folder refuses new files but the file is there and writable, the file is rewritten in place
// (space reserved first where the file system can, the old bytes put back on a failure).
// EInOutError "Unable to write to <path>: <the system's message>" on the first failure, the old
// file then byte-identical and no temporary file left; also when path names something other
// than a regular file, or a file that may not be written.
void WriteWhole(const QString& path, const char* data, qsizetype size);

// The descriptor of path opened to read (links followed), or -1 when nothing is there.
// EInOutError "Cannot open file <path>: <reason>" at once for a FIFO, a device or a folder, and
// for a file that cannot be opened; a FIFO without a writer never blocks it.
int OpenRegular(const QString& path);

// The system calls WriteWhole makes. Tests replace an entry by one that fails with an errno of
// their choice, and put Real() back after.
struct SystemCalls {
    int (*Open)(const char* path, int flags, mode_t mode);
    ssize_t (*ReadAt)(int fd, void* data, size_t size, off_t offset);
    ssize_t (*WriteAt)(int fd, const void* data, size_t size, off_t offset);
    int (*Allocate)(int fd, int mode, off_t offset, off_t length);
    int (*Truncate)(int fd, off_t length);
    int (*SyncFile)(int fd);    // the data of a file
    int (*SyncFolder)(int fd);  // the entries of a folder
    int (*Close)(int fd);
    int (*Rename)(const char* from, const char* to);
};
SystemCalls& Calls();
const SystemCalls& Real();

}  // namespace SafeFile
