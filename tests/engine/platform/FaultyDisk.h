#pragma once

// Puts a file system in front of SQLite's default one that can fail like a real disk: while full,
// every write and every new shared-memory index fails as on a disk with no space left; while
// read-only, files open for reading only and writes fail. One at a time, for the life of a test.
class FaultyDisk {
public:
    // Registers the faulty file system as SQLite's default.
    FaultyDisk();
    // Restores the previous default.
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Makes the disk full (true) or gives its space back (false).
    void SetFull(bool full);
    // Makes every file read-only (true) or writable again (false).
    void SetReadOnly(bool readOnly);
};
