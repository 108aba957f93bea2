#pragma once
// The databases alive in the process, so that entity names coming back from the
// interpreter can be checked before they are trusted.
#include <mutex>
#include <unordered_set>

class OdDbDatabase;

class OdLiveDatabases {
public:
    void add(OdDbDatabase* db) { std::lock_guard lock(m_mutex); m_databases.insert(db); }
    void remove(OdDbDatabase* db) { std::lock_guard lock(m_mutex); m_databases.erase(db); }
    bool contains(const OdDbDatabase* db) const
    {
        std::lock_guard lock(m_mutex);
        return m_databases.count(const_cast<OdDbDatabase*>(db)) != 0;
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_set<OdDbDatabase*> m_databases;
};

OdLiveDatabases& odLiveDatabases();
