#pragma once
// A file as a document last read or wrote it: whether it existed, its size and its
// modification time. Comparing it with the file's present stamp tells whether
// another program or session changed the file meanwhile, as editors check it.
#include <QString>
#include <cstdint>

namespace host {

struct FileStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t modifiedNs = 0;   // nanoseconds since the epoch

    static FileStamp Of(const QString& path);   // an empty or missing path: a stamp that does not exist
    bool operator==(const FileStamp&) const = default;
};

}  // namespace host
