#pragma once

#include "exchange/ExportRun.h"

#include <QString>
#include <QStringList>

#include <string>

namespace exchange {

// The file the format window chose and read, as the matching window takes it.
struct ImportFile {
    ExchangeFormat format = ExchangeFormat::AsciiDelimited;
    QString path;
    std::string bytes;      // the text file's bytes (not kept for a dBase table)
    QStringList fieldNames; // the import fields in file order, as shown (at most 20 characters)
};

} // namespace exchange
