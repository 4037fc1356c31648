#pragma once

#include "platform/fileio/TempFile.h"

#include <QString>

#include <memory>
#include <string>

namespace reports {

// The text file of a report run: UTF-8, lines ending in CR LF. It is written beside its target
// and replaces the target only when the run completes, so a cancelled or failed run leaves
// whatever file was there before. Failures throw fileio::FileError naming the file.
class ReportTextFile {
public:
    explicit ReportTextFile(QString path);
    ~ReportTextFile();
    ReportTextFile(const ReportTextFile&) = delete;
    ReportTextFile& operator=(const ReportTextFile&) = delete;

    const QString& path() const { return path_; }

    // Starts a new file; what an earlier start wrote is dropped.
    void create();
    void writeLine(const QString& line);
    // The run is complete: the file takes the place of the target.
    void commit();
    // The run did not complete: nothing of it stays.
    void discard() noexcept;

private:
    void flush();
    [[noreturn]] void fail(const std::exception& error) const;

    QString path_;
    std::unique_ptr<fileio::TempFile> file_;
    std::string pending_;
};

} // namespace reports
