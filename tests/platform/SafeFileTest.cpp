// Whole-file writes that keep the old file on every failing step, the in-place rewrite where the
// folder refuses new files, and the refusal of what is not a regular file.
#include "Faults.h"
#include "SafeFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using TestSupport::ReadBytes;
using TestSupport::WriteBytes;
using namespace Qt::StringLiterals;

namespace {

class SafeFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name = u"data.txt"_s) const { return dir.path() + u'/' + name; }
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }
    static QString Refusal(const QString& path, const QString& reason) { return u"Unable to write to "_s + path + u": "_s + reason; }
    static void Write(const QString& path, const QByteArray& bytes) { SafeFile::WriteWhole(path, bytes.constData(), bytes.size()); }
    QTemporaryDir dir;
    SystemCallFaults faults;
};

TEST_F(SafeFileTest, EachFailingStepKeepsTheOldFileAndLeavesNoTemporary)
{
    const QByteArray old = "old bytes\r\n", data(4096, 'n');
    WriteBytes(Path(), old);
    SafeFile::SystemCalls& calls = SafeFile::Calls();
    const struct {
        std::function<void()> Break;
        QString Reason;
    } cases[] = {
        {[&] { calls.SyncFile = SystemCallFaults::SyncFails; }, u"Input/output error"_s},
        {[&] { calls.Close = SystemCallFaults::CloseFails; }, u"Input/output error"_s},
        {[&] { calls.Rename = SystemCallFaults::RenameFails; }, u"Input/output error"_s},
        {[&] { SystemCallFaults::Room = 1000, calls.WriteAt = SystemCallFaults::WriteFillsDisk; }, u"No space left on device"_s},
    };
    for (const auto& c : cases) {
        c.Break();
        EXPECT_EQ(MessageOf([&] { Write(Path(), data); }), Refusal(Path(), c.Reason));
        calls = SafeFile::Real();
        EXPECT_EQ(ReadBytes(Path()), old);
        EXPECT_EQ(Entries(), QStringList{u"data.txt"_s});
    }
    // Through a relative link the target is replaced, keeping its mode, and the folder synced; the link stays.
    ASSERT_EQ(::symlink("data.txt", QFile::encodeName(Path(u"link.txt"_s)).constData()), 0);
    ::chmod(QFile::encodeName(Path()).constData(), 0640);
    static int folderSyncs = 0;
    calls.SyncFolder = [](int fd) { return ++folderSyncs, ::fsync(fd); };
    Write(Path(u"link.txt"_s), data);
    EXPECT_EQ(folderSyncs, 1);
    EXPECT_EQ(ReadBytes(Path()), data);
    EXPECT_TRUE(QFileInfo(Path(u"link.txt"_s)).isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), QStringList({u"data.txt"_s, u"link.txt"_s}));
}

TEST_F(SafeFileTest, AFolderThatRefusesNewFilesGetsAWritableFileRewrittenInPlace)
{
    using P = QFileDevice;
    const QByteArray longer(10000, 'L'), shorter = "short\r\n";
    WriteBytes(Path(), "the old bytes\r\n");
    // Writable to whoever writes: the superuser writes as "nobody", of the superuser's group.
    ASSERT_TRUE(QFile::setPermissions(Path(), P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup | P::ReadOther | P::WriteOther));
    struct stat before {}, after {};
    ::stat(QFile::encodeName(Path()).constData(), &before);
    const auto write = [&](const QString& path, const QByteArray& bytes) {
        const P::Permissions noNewFiles = P::ReadOwner | P::ExeOwner | P::ReadGroup | P::ExeGroup | P::ReadOther | P::ExeOther;
        return MessageWithDirectoryPermissions(dir.path(), noNewFiles, [&] { Write(path, bytes); });
    };
    const QString grown = write(Path(), longer);
    if (grown == u"<no user>"_s) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(grown, u"<no error>"_s);
    EXPECT_EQ(ReadBytes(Path()), longer);
    EXPECT_EQ(write(Path(), shorter), u"<no error>"_s);
    EXPECT_EQ(ReadBytes(Path()), shorter);
    ::stat(QFile::encodeName(Path()).constData(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // A failing sync puts the old bytes back.
    SafeFile::Calls().SyncFile = SystemCallFaults::SyncFails;
    EXPECT_EQ(write(Path(), longer), Refusal(Path(), u"Input/output error"_s));
    SafeFile::Calls() = SafeFile::Real();
    EXPECT_EQ(ReadBytes(Path()), shorter);
    // A file that is not there cannot be made there.
    EXPECT_EQ(write(Path(u"new.txt"_s), shorter), Refusal(Path(u"new.txt"_s), u"Permission denied"_s));
    EXPECT_EQ(Entries(), QStringList{u"data.txt"_s});
    // A read-only file is not replaced, even where new files may be made.
    ASSERT_TRUE(QFile::setPermissions(Path(), P::ReadOwner | P::ReadGroup | P::ReadOther));
    const P::Permissions open = P::ReadOwner | P::WriteOwner | P::ExeOwner | P::ReadGroup | P::WriteGroup | P::ExeGroup |
                                P::ReadOther | P::WriteOther | P::ExeOther;
    EXPECT_EQ(MessageWithDirectoryPermissions(dir.path(), open, [&] { Write(Path(), longer); }), Refusal(Path(), u"Permission denied"_s));
    EXPECT_EQ(ReadBytes(Path()), shorter);
}

// A writer is never handed the link to /dev/zero: broken, as the superuser, it would replace the device.
TEST_F(SafeFileTest, AFifoADeviceOrAFolderIsRefusedAtOnce)
{
    const QString fifo = Path(u"fifo.txt"_s), zero = Path(u"zero.txt"_s), folder = Path(u"folder.txt"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    const auto opening = [](const QString& p) { return u"Cannot open file "_s + p + u": not a regular file"_s; };
    const QString got = ResultWithin(10, [&] {
        QStringList messages;
        for (const QString& p : {fifo, zero, folder}) messages << MessageOf([&] { SafeFile::OpenRegular(p); });
        for (const QString& p : {fifo, folder}) messages << MessageOf([&] { Write(p, "x"); });
        return messages.join(u'\n');
    });
    EXPECT_EQ(got, QStringList({opening(fifo), opening(zero), opening(folder), Refusal(fifo, u"not a regular file"_s),
                                Refusal(folder, u"not a regular file"_s)})
                       .join(u'\n'));
    struct stat st {};
    EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Nothing there is no error: the callers take it as no records.
    EXPECT_EQ(SafeFile::OpenRegular(Path(u"missing.txt"_s)), -1);
}

}  // namespace
