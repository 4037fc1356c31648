/*
 * Gathers a run's lines in memory as UTF-8 with CR LF endings, and writes them to a temporary file
 * beside the target each time about a megabyte has gathered. On commit that file takes the
 * target's place. create must come first, because a flush without a started file throws. Each
 * write or commit failure becomes a fileio::FileError naming the path.
 */
#include "reports/ReportTextFile.h"

#include "platform/fileio/FileError.h"
#include "platform/fileio/FileIo.h"

#include <QFile>

#include <cstring>
#include <system_error>

namespace reports {
namespace {

// Large enough that a report of many pages takes few writes.
constexpr std::size_t FlushBytes = 1 << 20;

} // namespace

ReportTextFile::ReportTextFile(QString path) : path_(std::move(path)) {}

ReportTextFile::~ReportTextFile() = default;

void ReportTextFile::fail(const std::exception& error) const {
    std::string reason = error.what();
    // For a system error, the reason given is strerror of its code rather than the error's own
    // message.
    if (const auto* system = dynamic_cast<const std::system_error*>(&error))
        reason = std::strerror(system->code().value());
    throw fileio::FileError("Cannot write the report file \"" + path_.toStdString() +
                            "\": " + reason + ".");
}

void ReportTextFile::create() {
    discard();
    const std::string target = QFile::encodeName(path_).toStdString();
    try {
        file_ = std::make_unique<fileio::TempFile>(target);
        file_->setMode(fileio::modeForReplacing(target));
    } catch (const std::exception& error) {
        file_.reset();
        fail(error);
    }
}

void ReportTextFile::writeLine(const QString& line) {
    pending_ += line.toStdString();
    pending_ += "\r\n";
    if (pending_.size() >= FlushBytes)
        flush();
}

void ReportTextFile::flush() {
    if (!file_)
        throw fileio::FileError("The report file \"" + path_.toStdString() + "\" was not started.");
    try {
        fileio::writeAll(file_->fd(), pending_, file_->path());
    } catch (const std::exception& error) {
        fail(error);
    }
    pending_.clear();
}

// The last gathered lines are written before the file replaces the target.
void ReportTextFile::commit() {
    flush();
    try {
        file_->commit();
    } catch (const std::exception& error) {
        fail(error);
    }
    file_.reset();
}

void ReportTextFile::discard() noexcept {
    file_.reset();
    pending_.clear();
}

} // namespace reports
