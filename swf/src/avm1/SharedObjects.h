#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

namespace swf::avm1 {

class Interpreter;
class Object;

// The local shared objects a movie has opened: one script object per file,
// so asking again gives the same object, written when the movie flushes it
// and once more when the movie goes.
class SharedObjects {
  public:
    // Stored files above this size are not read: the whole file is decoded at once.
    static constexpr size_t kMaxFileSize = size_t{16} * 1024 * 1024;

    explicit SharedObjects(Interpreter& in) : m_in(in) {}

    // The object for a name and local path, made (and read from its file)
    // on first use; null when the name is not allowed.
    Object* getLocal(const std::string& name, const std::string& localPath);
    // Writes the object's data to its file; false when it cannot be stored.
    bool flush(Object* sharedObject);
    // Empties the data and deletes the file.
    void clear(Object* sharedObject);
    // The size of the object's data as it would be stored, in bytes.
    size_t size(Object* sharedObject);

    // Writes every object that holds data or has a file (the movie is going).
    void flushAll();
    void mark() const;

  private:
    Interpreter& m_in;
    std::unordered_map<std::string, Object*> m_objects; // by file (or name, unstored)
};

} // namespace swf::avm1
