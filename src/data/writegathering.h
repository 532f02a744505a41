#pragma once

#include <QString>

namespace data {

// Makes SQLite hand the program's table files their writes in pieces of up to 120 KiB
// instead of one system call per page (and three per page of a rollback journal). A long
// run that rewrites a large bank writes every page of it twice, once into the journal and
// once into the table; on a virtual machine each system call costs several microseconds,
// so a million cards cost seconds in calls alone.
//
// It wraps SQLite's own file layer and becomes the default for every connection opened
// afterwards. Only appends are gathered, and only for table files and their rollback
// journals; everything else goes straight through, and any other operation on a file
// (a read, its size, a flush to disk, a lock released, its close) writes what it gathered
// first. So the file reads back as it was written, every flush to disk SQLite asks for
// covers every write before it, and no table page reaches the file before the journal
// entries written before it (a table page written by the same thread first writes out the
// journals that thread gathered), and no journal is deleted, emptied or given a new header
// before every page its table gathered is in the file. So a program killed at any moment
// leaves what SQLite's own file layer would leave, whatever the connection's sync level:
// the system holds every write made before the kill, in order. A table file in
// write-ahead-log mode is never gathered.
//
// A write-out the system refuses (a full disk, a failing drive) is never forgotten: the
// refused bytes stay gathered and the refusal is returned by the next read, write, sync or
// size of that file, where SQLite fails the transaction and rolls it back. File controls
// that are only hints to the file layer (whose results SQLite ignores) write nothing out.
//
// Reads of a table file in order, page after page (a pass walking every card), are served
// from pieces of 120 KiB read ahead in one call. Only while the connection holds a lock
// that keeps every other connection from writing the file: the pieces are dropped when the
// lock is given up or taken anew, and at every write of the connection's own.
//
// Safe to call more than once and from any thread; the first call installs it.
void gatherTableWrites();

// The system's error number (errno) of the latest write, flush to disk or truncation of the
// table file at `path`, or of its rollback journal or write-ahead log, that the system
// refused through this file layer; 0 when none was refused, or where the layer is not in
// use. SQLite reports such a refusal only as a write error: this tells a drive that has no
// room left (ENOSPC) from one that failed or went away (EIO).
int refusedWriteErrno(const QString& path);

// While it lives, connections opened in the process use SQLite's own file layer, one system
// call per write: the benchmarks open their native references, SQLite's own cost for the
// same work, under it. Connections opened before or after are not affected.
class OwnFileLayer
{
public:
    OwnFileLayer();
    ~OwnFileLayer();
    OwnFileLayer(const OwnFileLayer&) = delete;
    OwnFileLayer& operator=(const OwnFileLayer&) = delete;
};

} // namespace data
