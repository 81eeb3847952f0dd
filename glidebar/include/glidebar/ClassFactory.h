#pragma once

#include <glidebar/Export.h>
#include <glidebar/SliderPic.h>

#include <memory>

namespace glidebar {

// Creates controls of one class. The factory belongs to the library and lives
// as long as it stays loaded; a host never deletes it.
class GLIDEBAR_API ClassFactory {
  public:
    virtual std::unique_ptr<SliderPic> createControl() = 0;
    // Keep the library loaded while a host holds the factory for later use.
    virtual void lockServer(bool lock) = 0;

  protected:
    ~ClassFactory() = default;
};

} // namespace glidebar
