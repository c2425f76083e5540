/*
 * Puts a layer between SQLite and its default VFS that can imitate a full or read-only disk. The
 * constructor registers a changed copy of that VFS as the default, so databases opened afterwards
 * without naming a VFS go through Open. Each file then forwards its calls to the real file, except
 * where a flag makes a call fail. The flags are global, so a setter also affects files already
 * open. Close such databases before the FaultyDisk is destroyed, because Open and Delete need
 * gReal, which is null afterwards.
 */
#include "FaultyDisk.h"

#include <sqlite3.h>

#include <atomic>
#include <cassert>

namespace {

// Atomic, so a test can switch the flags while another thread is inside SQLite.
std::atomic<bool> gFull{false};
std::atomic<bool> gReadOnly{false};
sqlite3_vfs* gReal = nullptr;
// SQLite keeps the pointer it is given and makes no copy, so the registered struct needs static
// storage.
sqlite3_vfs gVfs;

// The wrapped file: our methods first, the real file right after it.
struct File {
    // Must stay the first member: SQLite passes a sqlite3_file pointer, and the cast to File
    // relies on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    // Closes the real file and frees nothing, since SQLite owns the memory that holds both.
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return Real(f)->pMethods->xRead(Real(f), b, n, o);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    // Checked first, so read-only wins when both flags are set.
    if (gReadOnly) return SQLITE_READONLY;
    // Refuses overwrites too, even those that would not make the file longer.
    if (gFull) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
// Still works on a full disk, because cutting a file down needs no space.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (gReadOnly) return SQLITE_READONLY;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// While the disk is full this fails whatever extend says, even for a region that would not have to
// grow.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // A real full disk cannot grow the log's index file.
    if (gFull) return SQLITE_IOERR_SHMMAP;
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2 methods: no memory-mapped reads, so every read goes through Read.
const sqlite3_io_methods kMethods = {
    .iVersion = 2,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // SQLite allocates szOsFile bytes for f, and the constructor asked for enough to hold File and
    // the real file behind it.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open, so it stays
    // null until there is something to close.
    file->base.pMethods = nullptr;
    if (gReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        // An existing file still opens, but only for reading. The create flag has to go as well,
        // since it is valid only together with read-write.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    // Tests the methods and not rc: a failed open may still leave a real file that needs its
    // xClose.
    if (file->real->pMethods != nullptr) file->base.pMethods = &kMethods;
    return rc;
}

// The full flag is ignored here, as deleting takes no space.
int Delete(sqlite3_vfs*, const char* name, int sync) {
    if (gReadOnly) return SQLITE_IOERR_DELETE;
    return gReal->xDelete(gReal, name, sync);
}

}  // namespace

FaultyDisk::FaultyDisk() {
    // A non-null gReal marks the shared globals as in use.
    assert(gReal == nullptr && "one FaultyDisk at a time");
    // Has to run before the registration below, or the lookup would return this VFS and calls
    // would forward to themselves.
    gReal = sqlite3_vfs_find(nullptr);
    // Entries not replaced below keep pointing at the real functions, and the copy carries the
    // pAppData they may rely on.
    gVfs = *gReal;
    // Version 1 keeps SQLite from using the fields that later versions of the struct added.
    gVfs.iVersion = 1;
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
    gVfs.zName = "rubble-faulty-disk";
    gVfs.pNext = nullptr;
    gVfs.xOpen = Open;
    gVfs.xDelete = Delete;
    sqlite3_vfs_register(&gVfs, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&gVfs);
    // Registering a known VFS again only makes it the default once more.
    sqlite3_vfs_register(gReal, 1);
    gReal = nullptr;
    // Cleared so that the next FaultyDisk starts with a working disk.
    gFull = false;
    gReadOnly = false;
}

void FaultyDisk::SetFull(bool full) {
    gFull = full;
}

void FaultyDisk::SetReadOnly(bool readOnly) {
    gReadOnly = readOnly;
}
