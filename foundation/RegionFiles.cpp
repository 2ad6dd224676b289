// The readers and writers of the regions and federal districts files.
#include "RegionFiles.h"

#include "DataFileLines.h"

namespace DataFiles {

using namespace Frame;

// Each Text call takes the next field after the identifier, so the order of the assignments is the
// column order: name, capital, then the five codes.
LoadResult LoadRegions(const QString& path, TORegions& list)
{
    return LoadTable(path, list, [](ORegions::TUnits& r, LineFields& fields) {
        r.Name = fields.Text();
        r.Capital = fields.Text();
        // Fields 4 to 8, in the order this list gives them; reordering the list would swap the
        // codes between columns.
        for (FixedText<50>* t : {&r.CodeMVD, &r.CodeMSH, &r.CodeAlpha, &r.CodeLatin, &r.CodeAlphaNum}) *t = fields.Text();
    });
}

LoadResult LoadFederalParts(const QString& path, TORegions& list)
{
    // Four fields in all: identifier, name, capital (headed as the centre when written) and the
    // one code.
    return LoadTable(path, list, [](ORegions::TUnits& r, LineFields& fields) {
        r.Name = fields.Text();
        r.Capital = fields.Text();
        r.CodeMSH = fields.Text();
    });
}

QString RegionLine(const ORegions::TUnits& r)
{
    // Each heading stands at the same position as its value in the Joined call below, so both
    // lists must keep the same length and order.
    static const QStringList names{QStringLiteral("Код"),       QStringLiteral("Наименование"), QStringLiteral("Столица"),
                                   QStringLiteral("Код МВД"),   QStringLiteral("Код МСХ"),      QStringLiteral("Код букв."),
                                   QStringLiteral("Код лат."), QStringLiteral("Код цифр.-букв.")};
    // The identifier is turned back into text as field 1, so the line has the same eight fields
    // that LoadRegions reads.
    return Joined({Regional::IntToStr(r.ID), r.Name, r.Capital, r.CodeMVD, r.CodeMSH, r.CodeAlpha, r.CodeLatin,
                   r.CodeAlphaNum},
                  names);
}

QString FederalPartLine(const ORegions::TUnits& r)
{
    static const QStringList names{QStringLiteral("Код"), QStringLiteral("Наименование"), QStringLiteral("Центр"),
                                   QStringLiteral("Код МСХ")};
    return Joined({Regional::IntToStr(r.ID), r.Name, r.Capital, r.CodeMSH}, names);
}

void SaveRegions(const QString& path, const TORegions& list, FileVersion* version)
{
    // Writing starts at item 1, so item 0 of the list never reaches the file.
    SaveTable(path, list, 1, RegionLine, version);
}

void SaveFederalParts(const QString& path, const TORegions& list, FileVersion* version)
{
    SaveTable(path, list, 1, FederalPartLine, version);
}

}  // namespace DataFiles
