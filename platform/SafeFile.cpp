// Checked whole-file writes and the opening of regular files to read.
#include "SafeFile.h"

#include "Exceptions.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

int OpenCall(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

const SystemCalls RealCalls{OpenCall, ::pread, ::pwrite, ::fallocate, ::ftruncate, ::fdatasync, ::fsync, ::close, ::rename};
SystemCalls Current = RealCalls;

// A failed step: errno as the step left it; Creating for the new file that could not be made.
struct Failure {
    int Error;
    bool Creating = false;
};

[[noreturn]] void Fail(int error = errno)
{
    throw Failure{error};
}

void Check(int result)
{
    if (result != 0) Fail();
}

void WriteAll(int fd, const char* data, qsizetype size)
{
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = Current.WriteAt(fd, data + done, size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail();
        if (n == 0) Fail(ENOSPC);
        done += n;
    }
}

// The file a symlink chain ends at, which need not exist yet; path itself when it is no link.
QByteArray Resolved(const QByteArray& path)
{
    QByteArray p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        QByteArray target(qMax<qsizetype>(st.st_size, 255) + 1, Qt::Uninitialized);
        const ssize_t n = ::readlink(p.constData(), target.data(), size_t(target.size()));
        if (n < 0 || n >= target.size()) return p;
        target.truncate(n);
        const qsizetype slash = p.lastIndexOf('/');
        p = target.startsWith('/') || slash < 0 ? target : p.left(slash + 1) + target;
    }
    return p;
}

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// A new file beside target, created without following links and never over another file.
int CreateBeside(const QByteArray& target, QByteArray& name, mode_t mode)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        for (int i = 0; i < 6; ++i) name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        const int fd = Current.Open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A power cut after the rename must not bring the old file back. A folder that cannot be opened
// to read, or a file system that does not sync folders, is taken as it is; a failure is reported
// although the new file stands, so the change stays unsaved and the next save tries again.
void SyncFolder(const QByteArray& folder)
{
    const int fd = Current.Open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return;
    const int result = Current.SyncFolder(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0 && error != EINVAL && error != ENOTSUP && error != EROFS) Fail(error);
}

void Replace(const QByteArray& target, const struct stat* old, const char* data, qsizetype size)
{
    QByteArray temporary;
    const int fd = CreateBeside(target, temporary, old ? 0600 : 0666);
    if (fd < 0) throw Failure{errno, true};
    bool open = true;
    try {
        if (old) Check(::fchmod(fd, old->st_mode & 07777));
        WriteAll(fd, data, size);
        Check(Current.SyncFile(fd));
        open = false;  // closed even when close reports an error
        Check(Current.Close(fd));
        Check(Current.Rename(temporary.constData(), target.constData()));
    } catch (const Failure&) {
        if (open) ::close(fd);
        ::unlink(temporary.constData());
        throw;
    }
    SyncFolder(FolderOf(target));
}

// The old bytes back in place after a rewrite failed part-way, as far as the disk lets them.
void PutBack(const QByteArray& target, int fd, const QByteArray& old)
{
    if (fd < 0) fd = Current.Open(target.constData(), O_WRONLY | O_CLOEXEC, 0);
    if (fd < 0) return;
    try {
        WriteAll(fd, old.constData(), old.size());
    } catch (const Failure&) {
    }
    Current.Truncate(fd, off_t(old.size()));
    Current.SyncFile(fd);
    Current.Close(fd);
}

// For a folder that refuses new files while the file itself may be written.
void Rewrite(const QByteArray& target, const char* data, qsizetype size)
{
    int fd = Current.Open(target.constData(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) Fail();
    QByteArray old;
    try {
        struct stat st {};
        Check(::fstat(fd, &st));
        if (!S_ISREG(st.st_mode)) Fail(EINVAL);
        old.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        for (;;) {
            if (got == old.size()) old.resize(got + 65536);
            const ssize_t n = Current.ReadAt(fd, old.data() + got, size_t(old.size() - got), off_t(got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) Fail();
            if (n == 0) break;
            got += n;
        }
        old.truncate(got);
        // A disk without room for the new bytes fails here, before anything changed.
        if (size > old.size() && Current.Allocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 &&
            errno != EOPNOTSUPP && errno != ENOSYS)
            Fail();
    } catch (const Failure&) {
        ::close(fd);
        throw;
    }
    try {
        WriteAll(fd, data, size);
        Check(Current.Truncate(fd, off_t(size)));
        Check(Current.SyncFile(fd));
        const int closing = fd;
        fd = -1;
        Check(Current.Close(closing));
    } catch (const Failure&) {
        PutBack(target, fd, old);
        throw;
    }
}

}  // namespace

SystemCalls& Calls()
{
    return Current;
}

const SystemCalls& Real()
{
    return RealCalls;
}

void WriteWhole(const QString& path, const char* data, qsizetype size)
{
    const auto failed = [&](const QString& reason) {
        return EInOutError(QStringLiteral("Unable to write to %1: %2").arg(path, reason));
    };
    const QByteArray target = Resolved(QFile::encodeName(path));
    struct stat st {};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (!exists && errno != ENOENT) throw failed(qt_error_string(errno));
    // Never put a file where a FIFO, a device or a folder was.
    if (exists && !S_ISREG(st.st_mode)) throw failed(QStringLiteral("not a regular file"));
    // A file that may not be written is not replaced, though the folder would let a rename do it.
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) throw failed(qt_error_string(errno));
    try {
        Replace(target, exists ? &st : nullptr, data, size);
    } catch (const Failure& f) {
        if (!exists || !f.Creating || (f.Error != EACCES && f.Error != EPERM)) throw failed(qt_error_string(f.Error));
        try {
            Rewrite(target, data, size);
        } catch (const Failure& g) {
            throw failed(qt_error_string(g.Error));
        }
    }
}

int OpenRegular(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    // Not blocking, so a FIFO without a writer opens at once and is refused below.
    int fd;
    do
        fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return -1;
        throw EInOutError(QStringLiteral("Cannot open file %1: %2").arg(path, qt_error_string(errno)));
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular) {
        ::close(fd);
        throw EInOutError(QStringLiteral("Cannot open file %1: not a regular file").arg(path));
    }
    // Blocking reads again, as for any regular file.
    ::fcntl(fd, F_SETFL, 0);
    return fd;
}

}  // namespace SafeFile
