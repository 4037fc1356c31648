#include "platform/dbase/TableProbe.h"

#include "platform/dbase/DbfHeader.h"
#include "platform/dbase/FileIo.h"
#include "platform/dbase/FileLock.h"

#include <fcntl.h>

namespace dbase {

TableStructure readTableStructure(const std::string& path) {
    if (!fileExists(path)) {
        throw DatabaseError("Table does not exist: " + path);
    }
    UniqueFd fd = openFile(path, O_RDONLY);
    const DbfHeader header = readHeader(fd.get(), fileSize(fd.get(), path), path);
    TableStructure structure;
    structure.fields = header.fields;
    structure.version = header.version;
    structure.lastUpdate = Date{1900 + header.updateYear, header.updateMonth, header.updateDay};
    structure.headerRecordCount = header.recordCount;
    structure.headerLength = header.headerLength;
    structure.recordLength = header.recordLength;
    structure.languageDriver = header.languageDriver;
    structure.productionIndexFlag = header.mdxFlag;
    structure.readOnlyFormat = header.readOnlyFormat;
    return structure;
}

bool tableInUse(const std::string& path) {
    if (!fileExists(path)) {
        return false;
    }
    UniqueFd fd;
    try {
        fd = openFile(path, O_RDWR);
    } catch (const DatabaseError&) {
        // A write lock needs a handle open for writing; a file we may only read is tested.
        fd = openFile(path, O_RDONLY);
        return ByteLock::wouldConflict(fd.get(), OpenLockOffset, ByteLock::Kind::Write);
    }
    return !ByteLock::tryAcquire(fd.get(), OpenLockOffset, ByteLock::Kind::Write).held();
}

void clearProductionIndexFlag(const std::string& path) {
    if (!fileExists(path)) {
        return;
    }
    UniqueFd fd;
    DbfHeader header;
    unsigned char flag = 0;
    try {
        fd = openFile(path, O_RDWR);
        header = readHeader(fd.get(), fileSize(fd.get(), path), path);
        if (readAt(fd.get(), &flag, 1, MdxFlagOffset, path) != 1) {
            return;
        }
    } catch (const DatabaseError&) {
        return; // not a table we may write, so not ours to change
    }
    // Other formats keep other flags in that byte, and a table another run holds exclusively
    // is left alone as if it could not be opened.
    if (header.readOnlyFormat || flag == 0 ||
        ByteLock::wouldConflict(fd.get(), OpenLockOffset, ByteLock::Kind::Read)) {
        return;
    }
    const char zero = 0;
    writeAt(fd.get(), &zero, 1, MdxFlagOffset, path);
    syncData(fd.get(), path);
}

} // namespace dbase
