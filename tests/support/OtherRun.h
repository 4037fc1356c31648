/*
 * Forks a child that opens the table at path with dbase::Table and holds it until the object is
 * destroyed. The constructor returns only after the child writes a byte on ready_ once open() has
 * returned. The destructor writes a byte on release_, waits for the child to exit and closes all
 * four pipe ends.
 */
#pragma once

// Another run of the program holding a table open, shared, in a second process for as long as
// the object lives.

#include "platform/dbase/Table.h"

#include <QFileInfo>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class OtherRun {
public:
    explicit OtherRun(const QString& path) {
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0)
            qFatal("no pipe");
        child_ = ::fork();
        if (child_ == 0) {
            dbase::Table table;
            table.setDatabaseName(QFileInfo(path).path().toStdString());
            table.setTableName(QFileInfo(path).fileName().toStdString());
            table.open();
            char byte = 1;
            (void)!::write(ready_[1], &byte, 1);
            (void)!::read(release_[0], &byte, 1);
            ::_exit(0);
        }
        char byte = 0;
        (void)!::read(ready_[0], &byte, 1);
    }
    ~OtherRun() {
        char byte = 1;
        (void)!::write(release_[1], &byte, 1);
        ::waitpid(child_, nullptr, 0);
        for (int fd : {ready_[0], ready_[1], release_[0], release_[1]})
            ::close(fd);
    }
    // Copies would release and reap the same child twice.
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;

private:
    pid_t child_ = -1;
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
};

} // namespace testsupport
