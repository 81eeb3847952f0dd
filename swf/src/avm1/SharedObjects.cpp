#include "SharedObjects.h"

#include <swf/FileBytes.h>
#include <swf/storage/SharedObjectPath.h>

#include <fstream>
#include <system_error>

#include "Heap.h"
#include "Interpreter.h"
#include "SolFormat.h"

namespace swf::avm1 {
namespace {

namespace fs = std::filesystem;

// What a shared object script object keeps: its name and file (empty for a
// movie with no path, whose objects are never stored).
struct SharedObjectData : HostData {
    std::string name;
    fs::path file;
};

SharedObjectData* dataOf(Object* o) {
    return o ? dynamic_cast<SharedObjectData*>(o->host.get()) : nullptr;
}

// The data object as stored in its slot: no script runs while writing.
Object* dataObject(Object* so) {
    Object::Slot* slot = so->findOwn("data");
    return slot ? slot->value.objectOrNull() : nullptr;
}

} // namespace

Object* SharedObjects::getLocal(const std::string& name, const std::string& localPath) {
    if (!storage::validSharedObjectName(name))
        return nullptr;
    // A movie loaded from memory, or a user without a data folder, gets
    // objects that are never stored.
    const std::string& moviePath = m_in.clips().stage().moviePath;
    fs::path home = moviePath.empty() ? fs::path() : storage::userDataFolder();
    fs::path file;
    if (!home.empty()) {
        auto found = storage::sharedObjectFile(home, moviePath, name, localPath);
        if (!found.ok())
            return nullptr; // a local path that is not a folder of the movie's
        file = found.value();
    }
    std::string key = file.empty() ? "\n" + localPath + "\n" + name : file.string();
    if (auto it = m_objects.find(key); it != m_objects.end())
        return it->second;

    Object* proto = m_in.realm().prototype("SharedObject");
    Object* so = m_in.make(ObjectKind::Plain, proto ? proto : m_in.realm().objectProto);
    auto host = std::make_unique<SharedObjectData>();
    host->name = name;
    host->file = file;
    so->host = std::move(host);
    Object* data = m_in.makeObject();
    so->define("data", data, PropFlag::DontDelete);
    if (!file.empty()) {
        // A missing, unreadable or corrupt file reads as no data.
        auto bytes = readFileBytes(file.string(), kMaxFileSize);
        if (bytes.ok() && !decodeSol(m_in, bytes.value(), data))
            m_in.warn("the stored shared object \"" + name + "\" could not be read; it starts empty");
    }
    m_objects.emplace(std::move(key), so);
    return so;
}

bool SharedObjects::flush(Object* sharedObject) {
    SharedObjectData* host = dataOf(sharedObject);
    Object* data = host ? dataObject(sharedObject) : nullptr;
    if (!data || host->file.empty())
        return false;
    std::error_code ec;
    fs::create_directories(host->file.parent_path(), ec);
    if (ec)
        return false;
    auto bytes = encodeSol(host->name, data);
    // Written beside the old file and renamed over it, so a failed write never
    // leaves half a file behind.
    fs::path temporary = host->file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return false;
    }
    fs::rename(temporary, host->file, ec);
    if (ec)
        fs::remove(temporary, ec);
    return !ec;
}

void SharedObjects::clear(Object* sharedObject) {
    SharedObjectData* host = dataOf(sharedObject);
    if (!host)
        return;
    if (Object* data = dataObject(sharedObject))
        for (const auto& name : m_in.enumerate(data))
            data->remove(name);
    std::error_code ec;
    if (!host->file.empty())
        fs::remove(host->file, ec);
}

size_t SharedObjects::size(Object* sharedObject) {
    SharedObjectData* host = dataOf(sharedObject);
    Object* data = host ? dataObject(sharedObject) : nullptr;
    return data ? encodeSol(host->name, data).size() : 0;
}

void SharedObjects::flushAll() {
    for (const auto& [key, so] : m_objects) {
        SharedObjectData* host = dataOf(so);
        Object* data = dataObject(so);
        std::error_code ec;
        bool stored = host && !host->file.empty() && fs::exists(host->file, ec);
        if (data && (stored || !data->slots().empty()))
            flush(so);
    }
}

void SharedObjects::mark() const {
    for (const auto& [key, so] : m_objects)
        Heap::mark(so);
}

} // namespace swf::avm1
