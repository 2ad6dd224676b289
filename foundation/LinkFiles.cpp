// The reader and writer of the link points file.
#include "LinkFiles.h"

#include "AnsiCodec.h"
#include "DataFileLines.h"
#include "Exceptions.h"

namespace DataFiles {

using namespace Frame;

namespace {

// A line's bytes as a file line: a last line without its end gets CR LF.
QByteArray WholeLine(const char* line, qsizetype full)
{
    // Keeps whatever end the line had; a lone CR gets LF after it, so "1;2\r" becomes "1;2\r\n",
    // and a line with no end at all gets CR LF.
    QByteArray bytes(line, full);
    if (bytes.endsWith('\r')) bytes += '\n';
    else if (!bytes.endsWith('\n')) bytes += "\r\n";
    return bytes;
}

// The shared reading; kept, when given, takes the lines and origins; report chooses the
// key-field error path or silence.
LoadResult ReadLinks(const QString& path, TOCoordinates& list, LinksLayout* kept, bool report)
{
    // These hold the line last handed to the second callback; the catch below keeps those bytes as
    // the failed line's text.
    const char* raw = nullptr;
    qsizetype rawSize = 0;
    return LoadFile(
        path,
        [&](const Layout& layout, const Converter& conv, const char* line, qsizetype size, LoadResult& result) {
            // The record is added and counted before any field converts, so a line that fails
            // still leaves a record in list.
            list.Add();
            ++result.Records;
            OCoordinates::TUnits& p = list.Items(list.Count() - 1);
            LineFields fields(layout, conv, line, size);
            try {
                // Fields 1 to 4 in order; a throw leaves the later fields as Add left them.
                for (int32_t* field : {&p.Level, &p.PlaceID, &p.X, &p.Y}) *field = fields.Int();
                if (kept) {
                    // The record's origin is the index of the empty placeholder appended next,
                    // which marks where SaveLinks writes the point back.
                    kept->Origin.append(int(kept->Lines.size()));
                    kept->Lines.append(QByteArray());
                }
            } catch (const EConvertError& e) {
                if (kept) {
                    // A failed line is kept as bytes, so SaveLinks writes these bytes and never
                    // this record's fields.
                    kept->Origin.append(LinksLayout::KeptLine);
                    kept->Lines.append(WholeLine(raw, rawSize));
                }
                if (report) ReportKeyFieldError(e.Message);
            }
        },
        [&](const char* line, qsizetype full, bool skipped) {
            raw = line;
            rawSize = full;
            // Skipped lines keep their bytes here; read lines get their entry in the record
            // callback instead.
            if (kept && skipped) kept->Lines.append(WholeLine(line, full));
        });
}

}  // namespace

LoadResult LoadLinks(const QString& path, TOCoordinates& list)
{
    return ReadLinks(path, list, nullptr, true);
}

LoadResult LoadLinks(const QString& path, TOCoordinates& list, LinksLayout& layout)
{
    return ReadLinks(path, list, &layout, true);
}

LoadResult LoadLinksSilently(const QString& path, TOCoordinates& list)
{
    return ReadLinks(path, list, nullptr, false);
}

QString LinkLine(const OCoordinates::TUnits& p)
{
    static const QStringList names{QStringLiteral("Уровень"), QStringLiteral("Код объекта"), QStringLiteral("X"),
                                   QStringLiteral("Y")};
    return Joined({Regional::IntToStr(p.Level), Regional::IntToStr(p.PlaceID), Regional::IntToStr(p.X),
                   Regional::IntToStr(p.Y)},
                  names);
}

void SaveLinks(const QString& path, const TOCoordinates& list)
{
    SaveTable(path, list, 0, LinkLine);
}

void SaveLinks(const QString& path, const TOCoordinates& list, LinksLayout& layout, FileVersion* version)
{
    UsableLayout();
    // Origin needs one entry per record: a caller that adds a record also appends NewPoint, and
    // one that deletes a record removes its entry.
    if (layout.Origin.size() != list.Count()) throw EInOutError(QStringLiteral("Link points and their lines disagree"));
    // Which record stands at each line that was read as a point.
    QList<int> pointAt(layout.Lines.size(), -1);
    // Only origins inside Lines are placed; NewPoint and KeptLine are negative. A placeholder
    // whose record was deleted stays at -1, and its line is dropped.
    for (int i = 0; i < list.Count(); ++i)
        if (layout.Origin[i] >= 0 && layout.Origin[i] < layout.Lines.size()) pointAt[layout.Origin[i]] = i;
    LinksLayout written;
    written.Origin = layout.Origin;
    QByteArray bytes;
    auto point = [&](int i) {
        // Each written point gets a fresh placeholder, so written.Origin gives its place in the
        // new file.
        written.Origin[i] = int(written.Lines.size());
        written.Lines.append(QByteArray());
        bytes += AnsiCodec::Encode(LinkLine(list.Items(i)));
        bytes += "\r\n";
    };
    // Example: Lines = [comment, "", ""], Origin = [1, 2, NewPoint] gives the comment, record 0,
    // record 1, then record 2 from the loop below.
    for (qsizetype k = 0; k < layout.Lines.size(); ++k) {
        if (!layout.Lines[k].isEmpty()) {
            written.Lines.append(layout.Lines[k]);
            bytes += layout.Lines[k];
        } else if (pointAt[k] >= 0) {
            point(pointAt[k]);
        }
    }
    for (int i = 0; i < list.Count(); ++i)
        if (layout.Origin[i] == LinksLayout::NewPoint) point(i);
    WriteVersioned(path, bytes, version);
    // Replaced only after WriteVersioned returns, so a write that throws leaves layout as it was
    // read.
    layout = std::move(written);
}

}  // namespace DataFiles
