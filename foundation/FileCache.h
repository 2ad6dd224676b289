// Knowing, without reading a file, whether it changed since it was last read; and the
// measurements file kept read between the map's commands on that ground.
#pragma once

#include "DataFiles.h"

#include <QString>

// The measurements index of one file, built again only when the file's stamp or a setting the
// reading depends on (delimiter, comment character, decimal separator) changed.
class TMeasurementCache {
public:
    // False, with nothing kept, when the file does not exist or the delimiter is unusable.
    // EInOutError when the file is there but cannot be read, or is not a regular file.
    bool Refresh(const QString& path);
    // Valid after Refresh returned true.
    DataFiles::MeasurementIndex& Index() { return index_; }

private:
    struct Key {
        QString Path;
        TFileStamp Stamp;
        QString Delimiter;
        QString Comment;
        QChar Decimal;
        bool operator==(const Key&) const = default;
    };
    bool valid_ = false;
    Key key_;
    DataFiles::MeasurementIndex index_;
};
