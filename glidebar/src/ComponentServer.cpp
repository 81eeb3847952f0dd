/*
 * Exports the C entry points through which a host obtains the control's class factory and asks
 * whether the library may be unloaded. A host passes a class id to glidebarGetClassObject, then
 * creates controls through the factory it receives. Factory locks feed the shared server reference
 * count, and glidebarCanUnloadNow reports success only when that count is zero.
 */
#include "ServerLocks.h"
#include "SliderPicControl.h"

#include <glidebar/ComponentServer.h>

#include <cstring>

namespace glidebar::detail {

namespace {

class SliderPicFactory final : public ClassFactory {
  public:
    std::unique_ptr<SliderPic> createControl() override { return std::make_unique<SliderPicControl>(); }

    void lockServer(bool lock) override {
        if (lock) {
            ++m_locks;
            addServerReference();
        } else if (m_locks > 0) { // an unmatched unlock must not release a live control's reference
            --m_locks;
            releaseServerReference();
        }
    }

  private:
    // Locks taken through this factory and not yet undone; each one holds one server reference.
    int m_locks = 0;
};

// The single factory handed to every caller. It has static storage, so callers must not delete it.
SliderPicFactory g_factory;

} // namespace

} // namespace glidebar::detail

extern "C" {

// Registration has nothing to do here and reports success, as does its counterpart below.
GLIDEBAR_API std::int32_t glidebarRegisterServer() {
    return glidebar::kServerOk;
}

GLIDEBAR_API std::int32_t glidebarUnregisterServer() {
    return glidebar::kServerOk;
}

GLIDEBAR_API std::int32_t glidebarGetClassObject(const char* classId, glidebar::ClassFactory** factory) {
    if (!factory)
        return glidebar::kServerInvalidArg;
    *factory = nullptr;
    if (!classId)
        return glidebar::kServerInvalidArg;
    // The comparison is exact, including letter case.
    if (std::strcmp(classId, glidebar::kSliderPicClassId) != 0)
        return glidebar::kServerNoSuchClass;
    *factory = &glidebar::detail::g_factory;
    return glidebar::kServerOk;
}

GLIDEBAR_API std::int32_t glidebarCanUnloadNow() {
    return glidebar::detail::serverReferences() == 0 ? glidebar::kServerOk : glidebar::kServerFalse;
}
}
