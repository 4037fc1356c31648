/*
 * Builds an export table under a unique hidden name beside its target, and renames it over the
 * target only on commit. The constructor creates the table and opens it exclusively, the caller
 * appends through table(), and commit() closes it and renames it. A destructor reached without a
 * commit closes and deletes the hidden file, so the target stays as it was.
 */
#include "exchange/DbfExportFile.h"

#include "platform/fileio/FaultInjection.h"
#include "platform/fileio/FileIo.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace exchange {

namespace {

[[noreturn]] void fail(const char* what, const std::string& path, int error) {
    throw std::system_error(error, std::generic_category(), std::string(what) + " " + path);
}

// A unique hidden name in the target's folder that still ends in ".DBF", as the engine expects.
std::string hiddenTableBeside(const std::string& target) {
    std::string name = fileio::folderOf(target) + "/." + fileio::fileNameOf(target) + ".XXXXXX.DBF";
    // The suffix length 4 keeps ".DBF" after the six X's that mkostemps replaces. The descriptor
    // is closed at once because only the reserved name is needed.
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0)
        fail("Cannot create a file beside", target, errno);
    ::close(fd);
    return name;
}

} // namespace

DbfExportFile::DbfExportFile(const std::string& target, const std::vector<dbase::FieldDef>& fields)
    : target_(target), path_(hiddenTableBeside(target)) {
    try {
        dbase::Table::create(path_, fields);
        table_.setDatabaseName(fileio::folderOf(path_));
        table_.setTableName(fileio::fileNameOf(path_));
        table_.setExclusive(true);
        table_.open();
    } catch (...) {
        ::unlink(path_.c_str());
        throw;
    }
}

DbfExportFile::~DbfExportFile() {
    if (committed_)
        return;
    try {
        table_.close();
    } catch (...) { // the file goes in any case
    }
    ::unlink(path_.c_str());
}

void DbfExportFile::commit() {
    table_.close();
    // fileio::injectedFailure may give an error number for this rename, and it is then thrown just
    // as a real rename failure would be.
    if (const int error = fileio::injectedFailure(fileio::FaultOperation::Rename, target_))
        fail("Cannot replace", target_, error);
    if (::rename(path_.c_str(), target_.c_str()) != 0)
        fail("Cannot replace", target_, errno);
    // This flag is set only after the rename, so a failed rename still lets the destructor delete
    // the hidden file.
    committed_ = true;
    fileio::syncFolderOfIfPossible(target_);
}

} // namespace exchange
