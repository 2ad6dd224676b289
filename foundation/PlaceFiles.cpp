// The place lookups of the measurements window and the map.
#include "PlaceFiles.h"

#include "DataFileLines.h"
#include "Exceptions.h"

#include <QSet>

namespace DataFiles {

using namespace Frame;

QStringList ReadCapitals(const QString& path)
{
    QStringList capitals;
    ForEachRecord(path, [&](const Layout& layout, const Converter& conv, const char* line, qsizetype size) {
        LineFields fields(layout, conv, line, size);
        fields.Skip(2);
        // The third field's text of each record line, in file order.
        capitals.append(fields.Text());
    });
    return capitals;
}

PlaceIndex ReadPlaces(const QString& path)
{
    PlaceIndex index;
    index.exists_ = ForEachRecord(path, [&](const Layout& layout, const Converter& conv, const char* line, qsizetype size) {
        FieldCursor<char> fields = layout.Fields(line, size);
        qsizetype s, n;
        fields.Next(s, n);
        PlaceIndex::Line place;
        // The ID's text is kept so a later caller can run the loud conversion again for its
        // message.
        place.IdText = Decode(line + s, n);
        place.IdOk = conv.TryInt(line + s, n, place.ID);
        fields.Next(s, n);
        place.Name = Decode(line + s, n);
        const int at = int(index.lines_.size());
        // Only the first bad ID's position and message are kept; the message comes from the
        // conversion that throws.
        if (!place.IdOk && index.firstBad_ < 0) {
            index.firstBad_ = at;
            try {
                Regional::StrToInt(place.IdText);
            } catch (const EConvertError& e) {
                index.badMessage_ = e.Message;
            }
        }
        // The first line of an ID wins; Name never reaches later duplicates.
        if (place.IdOk && !index.first_.contains(place.ID)) index.first_.insert(place.ID, at);
        index.lines_.append(std::move(place));
    });
    return index;
}

QString PlaceIndex::Name(int id) const
{
    const auto it = first_.constFind(id);
    // An ID not in the file counts as past the last line, so any bad line lies before it.
    const int at = it == first_.cend() ? int(lines_.size()) : it.value();
    if (firstBad_ >= 0 && firstBad_ < at) throw EConvertError(badMessage_);
    return at < lines_.size() ? lines_[at].Name : QString();
}

QList<int> PlaceIndex::IDs() const
{
    // Unlike Name, any bad ID at all makes the whole list fail.
    if (firstBad_ >= 0) throw EConvertError(badMessage_);
    QList<int> ids;
    ids.reserve(lines_.size());
    for (const Line& l : lines_) ids.append(l.ID);
    return ids;
}

int HighestReferencedPlace(const QString& folder, int level)
{
    // Level 0 picks regions; every other level counts as one group.
    const bool regions = level == 0;
    // The integers of the fields asked for, or false when one of them does not convert.
    auto ints = [](const Layout& layout, const Converter& conv, const char* line, qsizetype size,
                   std::initializer_list<std::pair<int, int*>> wanted) {
        FieldCursor<char> fields = layout.Fields(line, size);
        // at is the next field to be read, so wanted must run in rising field order: for fields 2
        // and 3, skip one field, read field 2, then skip none and read field 3.
        int at = 1;
        for (const auto& [field, value] : wanted) {
            fields.Skip(field - at);
            qsizetype s, n;
            fields.Next(s, n);
            at = field + 1;
            // One failing field rejects the whole line.
            if (!conv.TryInt(line + s, n, *value)) return false;
        }
        return true;
    };
    QSet<int> researches;
    ForEachRecord(folder + QLatin1Char('/') + ResearchRegisterFile,
                  [&](const Layout& layout, const Converter& conv, const char* line, qsizetype size) {
                      int id = 0, researchLevel = 0;
                      // Register lines: field 1 is the research ID and field 3 its level; only
                      // researches on the same side of level 0 are kept.
                      if (ints(layout, conv, line, size, {{1, &id}, {3, &researchLevel}}) && (researchLevel == 0) == regions)
                          researches.insert(id);
                  });
    int highest = 0;
    // The measurements file is read only when some research matched.
    if (!researches.isEmpty())
        ForEachRecord(folder + QLatin1Char('/') + MeasurementsFile,
                      [&](const Layout& layout, const Converter& conv, const char* line, qsizetype size) {
                          int research = 0, place = 0;
                          // Measurements lines: field 2 is the research and field 3 the place.
                          if (ints(layout, conv, line, size, {{2, &research}, {3, &place}}) && researches.contains(research))
                              highest = std::max(highest, place);
                      });
    ForEachRecord(folder + QLatin1Char('/') + LinksToMapFile,
                  [&](const Layout& layout, const Converter& conv, const char* line, qsizetype size) {
                      int linkLevel = 0, place = 0;
                      // Links lines: field 1 is the level and field 2 the place.
                      if (ints(layout, conv, line, size, {{1, &linkLevel}, {2, &place}}) && (linkLevel == 0) == regions)
                          highest = std::max(highest, place);
                  });
    // 0 when no line matched, or when no place was above 0.
    return highest;
}

QList<QPair<int, QString>> ReadPlaceNames(const QString& path)
{
    QList<QPair<int, QString>> names;
    const PlaceIndex places = ReadPlaces(path);
    for (const PlaceIndex::Line& l : places.Lines()) {
        if (l.IdOk) {
            names.append({l.ID, l.Name});
            continue;
        }
        // A bad identifier takes the loaders' error path: reported, and the place kept with ID 0.
        try {
            Regional::StrToInt(l.IdText);
        } catch (const EConvertError& e) {
            ReportKeyFieldError(e.Message);
        }
        // The place stays in the list, so names keep the file's order.
        names.append({0, l.Name});
    }
    return names;
}

}  // namespace DataFiles
