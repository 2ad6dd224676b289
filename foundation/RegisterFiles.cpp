// The reader and writer of the research register file.
#include "RegisterFiles.h"

#include "DataFileLines.h"

namespace DataFiles {

using namespace Frame;

LoadResult LoadResearches(const QString& path, TOResearches& list)
{
    // Name is taken as text. The level and the kind are taken as integers, the same third and
    // fourth fields that ResearchLine writes.
    return LoadTable(path, list, [](OResearches::TUnits& r, LineFields& fields) {
        r.Name = fields.Text();
        r.Ref1 = fields.Int();
        r.Ref2 = fields.Int();
    });
}

QString ResearchLine(const OResearches::TUnits& r)
{
    static const QStringList names{QStringLiteral("Код"), QStringLiteral("Наименование"), QStringLiteral("Уровень"),
                                   QStringLiteral("Вид")};
    // Level and kind are written back as integers, keeping the four-field layout that
    // LoadResearches reads.
    return Joined({Regional::IntToStr(r.ID), r.Name, Regional::IntToStr(r.Ref1), Regional::IntToStr(r.Ref2)}, names);
}

void SaveResearches(const QString& path, const TOResearches& list, FileVersion* version)
{
    // Starts at item 1, so item 0 is never written.
    SaveTable(path, list, 1, ResearchLine, version);
}

}  // namespace DataFiles
