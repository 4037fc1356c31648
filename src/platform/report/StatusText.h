#pragma once

#include <QString>
#include <QStringList>

namespace report {

// The progress text of a run: in the format, "%p" stands for the page number, "%0" to "%9" for
// the lines of status text (empty when not set), "%%" for a percent sign, and a carriage return
// (alone or before a line feed) for a line break.
QString statusText(const QString& format, int pageNumber, const QStringList& lines);

} // namespace report
