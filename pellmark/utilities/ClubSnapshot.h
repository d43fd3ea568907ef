#pragma once
// Copies the club's table files as one picture of the club.
//
// The other program may commit at any moment, and some of its changes span
// several tables at once (a share transaction with its ledger entry). A copy
// that locked each table only while copying that table could take Members
// before such a change and HkpAcct after it. So a read transaction is opened
// on every table first, and only when all twelve read locks are held are the
// files copied: no writer can commit to any of them until every copy is done.
//
// The first read of each table also rolls back a hot journal a crash left
// beside it, so that no file is copied half saved. A writer that holds one of
// the tables and waits for another could wait on us while we wait on it; we
// wait only briefly, let go of every lock and try again, so the writer
// always gets through first.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

// Copies one file (source, target); raises PellError when it cannot.
using FileCopier = std::function<void(const QString& source, const QString& target)>;

// A plain copy that replaces nothing: the target must not exist.
void usrCopyFile(const QString& source, const QString& target);

// Copies each (table file, target) pair while every table's read lock is
// held. Raises PellError when a table cannot be read, or stays locked by a
// writer for longer than a backup should wait, or a copy fails.
void usrCopyTablesTogether(const std::vector<std::pair<QString, QString>>& files,
                           const FileCopier& copy = usrCopyFile);
