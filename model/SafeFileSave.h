#pragma once
// Saving without risking the previous file: the new file is written under a temporary name
// beside its target and renamed over the target only when it is complete, so a failed save
// (disk full, a write error, a crash) leaves the previous file as it was.
//
//     CSafeFileSave save(path);
//     ... write save.GetTempPath() and close it, checking every step ...
//     if (!written || !save.Commit()) report;   // the temporary file is gone either way

#include <cstddef>
#include <string>

class CSafeFileSave {
public:
    // Creates the empty temporary file beside the target (with the permissions of the target
    // when it exists). IsOpen() tells whether that worked.
    explicit CSafeFileSave(const std::string& target);
    // Removes the temporary file unless it was committed.
    ~CSafeFileSave();
    CSafeFileSave(const CSafeFileSave&) = delete;
    CSafeFileSave& operator=(const CSafeFileSave&) = delete;

    bool IsOpen() const { return !m_tempPath.empty(); }
    const std::string& GetTargetPath() const { return m_target; }
    const std::string& GetTempPath() const { return m_tempPath; }
    // Renames the temporary file over the target. False (the temporary file removed, the
    // target untouched) when that fails.
    bool Commit();
    // Removes the temporary file.
    void Abandon();

private:
    std::string m_target;
    std::string m_tempPath;
};

// Copies the file to the destination through a temporary file, so that a copy that fails
// keeps whatever was at the destination. True on success.
bool CopyFileSafely(const std::string& source, const std::string& destination);
// Makes the backup copy of a file that is about to be replaced by a rename (CSafeFileSave):
// the backup becomes a second name of the file itself (no bytes are copied; the replacement
// gets a file of its own), or, where the folder takes no second names, a copy. Either way a
// failure keeps whatever was at the backup's name. True on success.
bool BackUpFile(const std::string& source, const std::string& backup);
// Writes the bytes as the whole file through a temporary file renamed over the target, so a
// failed write keeps what was there. True when every byte was written and the rename succeeded.
bool WriteFileSafely(const std::string& path, const void* data, size_t size);
