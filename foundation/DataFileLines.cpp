// The rules every data file shares, and the frame of the layout units.
#include "DataFileLines.h"

#include "AppConfig.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "SafeFile.h"

#include <ctime>
#include <unistd.h>

namespace DataFiles {

const QString DelimiterWarning = QStringLiteral(
    "Разделитель полей в настройках должен быть одним символом. Файлы данных не читаются и не записываются.");

QString DelimiterProblem(const QString& delimiter)
{
    if (delimiter.size() != 1) return DelimiterWarning;
    const QChar d = delimiter[0];
    const QString refused = QStringLiteral(" Файлы данных не читаются и не записываются.");
    if (AnsiCodec::FirstUnencodable(delimiter) >= 0)
        return QStringLiteral("Разделитель полей \"%1\" нельзя записать в кодировке Windows-1251.").arg(delimiter) + refused;
    // What the program writes inside a field: digits, signs and the exponent of numbers, the
    // decimal separator, and the literal characters of dates and times (and AM/PM when shown).
    const Regional::Settings& s = Regional::Current();
    bool inside = (d >= QLatin1Char('0') && d <= QLatin1Char('9')) || QStringLiteral("+-Ee").contains(d) ||
                  d == s.DecimalSeparator;
    if (!d.isLetter()) inside = inside || s.ShortDateFormat.contains(d) || s.LongTimeFormat.contains(d);
    else if (s.LongTimeFormat.contains(QLatin1Char('a'), Qt::CaseInsensitive))
        inside = inside || QStringLiteral("AMPamp").contains(d);
    if (inside)
        return QStringLiteral("Разделитель полей \"%1\" встречается в записи чисел, дат или времени.").arg(delimiter) + refused;
    return QString();
}

EFileChanged::EFileChanged(const QString& path)
    : Exception(QStringLiteral("The file %1 was changed by another program").arg(path))
{
}

LineHash LineHash::Of(const char* data, qsizetype size)
{
    LineHash hash;
    Frame::ForEachLine(data, size, [&hash](const char* line, qsizetype length, qsizetype) {
        hash.Add(line, length);
        return true;
    });
    return hash;
}

namespace {

qint64 ClockNow()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Writes closer together than this may leave one modification time (coarse clocks, FAT's two
// seconds): a stamp that close to its read cannot tell them apart, the lines must.
constexpr qint64 StampGrain = qint64(2) * 1000000000;

QString DelimiterName(const QString& d)
{
    if (d == QLatin1String(" ")) return QStringLiteral("(пробел)");
    if (d == QLatin1String("\t")) return QStringLiteral("(табуляция)");
    return QStringLiteral("«%1»").arg(d);
}

}  // namespace

FileVersion VersionNow(const QString& path)
{
    FileVersion v;
    v.Known = true;
    v.ReadAt = ClockNow();
    v.Stamp = TFileStamp::Of(path);
    return v;
}

bool StillAsRead(const QString& path, const FileVersion& version)
{
    if (!version.Known) return true;
    const TFileStamp now = TFileStamp::Of(path);
    // Gone (or no file at all): nothing another program wrote stands to be lost, and the writer
    // says what it must. Made since a read that found none: the other program's file would go.
    if (!now.Exists) return true;
    if (!version.Stamp.Exists) return false;
    if (now == version.Stamp && now.Modified < version.ReadAt - StampGrain) return true;
    Frame::FileBytes file;
    if (!file.Open(path)) return false;
    LineHash hash;
    file.Lines([&](const char* line, qsizetype size, qsizetype) {
        hash.Add(line, size);
        return true;
    });
    return hash.Value() == version.Hash;
}

Dialogs::Answer AskAboutChangedFile(const QString& path)
{
    return Dialogs::Ask(QStringLiteral("Файл %1 изменила другая программа после того, как это окно его прочитало.\n"
                                       "Да — записать изменения этого окна поверх, Нет — отказаться от них и прочитать "
                                       "файл заново, Отмена — пока ничего не записывать.")
                            .arg(path));
}

void Frame::WriteVersioned(const QString& path, const QByteArray& bytes, FileVersion* version)
{
    if (version && !StillAsRead(path, *version)) throw EFileChanged(path);
    FileVersion written;
    written.Known = true;
    written.ReadAt = ClockNow();
    written.Hash = LineHash::Of(bytes.constData(), bytes.size()).Value();
    try {
        Frame::WriteBytesAtomic(path, bytes.constData(), bytes.size());
    } catch (const EInOutError&) {
        // A step that failed after the new file stood (the folder's sync) leaves this window's own
        // bytes there: the next save must not take them for another program's.
        written.Stamp = TFileStamp::Of(path);
        if (version && written.Stamp.Exists && StillAsRead(path, written)) *version = written;
        throw;
    }
    if (!version) return;
    written.Stamp = TFileStamp::Of(path);
    *version = written;
}

namespace Frame {

Layout::Layout()
{
    const TAppConfig& c = EnsureAppConfig();
    DelimiterText = c.Delimiter;
    QByteArray byte;
    Problem = DelimiterProblem(c.Delimiter);
    if (Problem.isEmpty() && AnsiCodec::TryEncode(c.Delimiter, byte) && byte.size() == 1) {
        Usable = true;
        Delimiter = byte[0];
    }
    const QString comment = c.CommentChar.isEmpty() ? QStringLiteral("#") : c.CommentChar;
    if (comment.size() == 1 && AnsiCodec::TryEncode(comment, byte) && byte.size() == 1) {
        HasComment = true;
        Comment = byte[0];
    }
}

Layout UsableLayout()
{
    Layout layout;
    if (!layout.Usable) throw EInOutError(layout.Problem);
    return layout;
}

bool FileBytes::Open(const QString& path)
{
    const int fd = SafeFile::OpenRegular(path);
    if (fd < 0) return false;
    path_ = path;
    if (!file_.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EInOutError(QStringLiteral("Cannot open file %1: %2").arg(path, file_.errorString()));
    }
    size_ = file_.size();
    return true;
}

void FileBytes::ReadFailed() const
{
    throw EInOutError(QStringLiteral("Cannot read file %1: %2").arg(path_, file_.errorString()));
}

void WriteBytesAtomic(const QString& path, const char* data, qsizetype size)
{
    SafeFile::WriteWhole(path, data, size);
}

bool ReadKey(const Converter& conv, const char* s, qsizetype n, int32_t& id)
{
    try {
        id = conv.Int(s, n);
        return true;
    } catch (const EConvertError& e) {
        ReportKeyFieldError(e.Message);
        return false;
    }
}

QString Joined(std::initializer_list<QString> fields, const QStringList& names)
{
    const TAppConfig& c = EnsureAppConfig();
    const QString& d = c.Delimiter;
    const QString comment = c.CommentChar.isEmpty() ? QStringLiteral("#") : c.CommentChar;
    const QString* field = fields.begin();
    auto refuse = [&](qsizetype at, const QString& what) {
        const QString record = fields.size() > 1 ? QStringLiteral("%1 («%2»)").arg(field[0], field[1]) : field[0];
        throw EInOutError(QStringLiteral("Запись %1 нельзя записать: поле «%2» %3. Файл не изменён.")
                              .arg(record, names.value(at), what));
    };
    QString line;
    for (qsizetype i = 0; i < qsizetype(fields.size()); ++i) {
        const QString& f = field[i];
        // Read back, such a field would be split, or end its line.
        if (!d.isEmpty() && f.contains(d)) refuse(i, QStringLiteral("содержит разделитель полей ") + DelimiterName(d));
        if (f.contains(QLatin1Char('\n'))) refuse(i, QStringLiteral("содержит перевод строки"));
        if (i > 0) line += d;
        line += f;
    }
    // Such a line would be skipped as a comment or as one without its first field.
    if (line.isEmpty() || line.startsWith(comment) || line.startsWith(d))
        refuse(0, QStringLiteral("пусто или начинается с символа комментария «%1»").arg(comment));
    return line;
}

}  // namespace Frame

using namespace Frame;

QString PathOf(const QString& fileName)
{
    return EnsureAppConfig().DBPath + QLatin1Char('/') + fileName;
}

bool DelimiterUsable()
{
    return Layout().Usable;
}

bool CheckDelimiter()
{
    const Layout layout;
    if (layout.Usable) return true;
    Dialogs::Warning(layout.Problem);
    return false;
}

bool IsSkipped(QStringView line)
{
    if (line.isEmpty()) return true;
    const TAppConfig& c = EnsureAppConfig();
    const QStringView first = line.left(1);
    const QString comment = c.CommentChar.isEmpty() ? QStringLiteral("#") : c.CommentChar;
    return first == c.Delimiter || first == comment;
}

QByteArray EncodedLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += AnsiCodec::Encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

void WriteLinesAtomic(const QString& path, const QStringList& lines)
{
    const QByteArray bytes = EncodedLines(lines);
    WriteBytesAtomic(path, bytes.constData(), bytes.size());
}

void ReportKeyFieldError(const QString& message)
{
    ReportError(QStringLiteral("Ошибка доступа к файлу!"), message);
}

void ReportSaveError(const QString& message)
{
    ReportError(QStringLiteral("При сохранении данных произошла ошибка!"), message);
}

}  // namespace DataFiles
