#pragma once

#include <swf/avm1/Value.h>

#include "../input/ScriptHost.h"

namespace swf::avm1 {

class Interpreter;

// The scripts as the input dispatcher sees them: clip and button handlers,
// clip event actions, the Key, Mouse and Selection listeners, text field
// variables.
class InputBridge : public input::ScriptHost {
  public:
    explicit InputBridge(Interpreter& in) : m_in(in) {}

    void runActions(uint64_t clipSerial, std::span<const uint8_t> code) override;
    void runClipEvent(uint64_t clipSerial, uint32_t eventBit, uint8_t keyCode) override;
    void callHandler(uint64_t serial, const char* name) override;
    void buttonStateChanged(DisplayObject& button) override;
    void setDeferred(bool deferred) override { m_deferred = deferred; }
    void broadcast(input::Broadcaster from, const char* event, std::vector<double> args) override;
    bool hasButtonHandlers(uint64_t serial) override;
    bool enabled(uint64_t serial) override;
    bool useHandCursor(uint64_t serial) override;
    std::optional<bool> trackAsMenu(uint64_t serial) override;
    uint64_t hitArea(uint64_t serial) override;
    bool hasKeyListeners() override;
    bool hasKeyEvents(uint64_t clipSerial) override;
    input::FocusTraits focusTraits(uint64_t serial) override;
    std::optional<std::string> readVariable(uint64_t clipSerial, const std::string& path) override;
    void writeVariable(uint64_t clipSerial, const std::string& path, const std::string& value) override;
    void textChanged(uint64_t fieldSerial) override;
    void focusChanged(uint64_t oldSerial, uint64_t newSerial) override;
    // asfunction:name[,text] calls the function `name` (a path from the
    // field's clip, else a global) on the object holding it, with the text
    // after the first comma as its one argument.
    void linkClicked(uint64_t fieldSerial, const std::string& url) override;

    // What scripts see of an object that has or had the focus.
    Value focusValue(uint64_t serial);

  private:
    Interpreter& m_in;
    bool m_deferred = false;
};

} // namespace swf::avm1
