/*
 * Assembles small ActionScript programs as stack operations and wraps them in a playable movie.
 * The StreamScript methods append to one assembler and return the script, so statements run in the
 * order they are chained. Operands go on the stack before the action that consumes them, and each
 * statement leaves the stack as it found it. writeStreamMovie() then gives each script a frame of
 * its own, while solidColourFlv() encodes the pictures that such a movie can play.
 */
#include "NetStreamScript.h"

#include <fstream>

#include <swf/Tag.h>
#include <swf/testing/BitWriter.h>
#include <swf/testing/SwfWriter.h>

#include "FlvWriter.h"
#include "VideoEncoder.h"

namespace swf::testing {

using avm1::ActionCode;

// A Var becomes its name followed by GetVariable, so it is looked up when the script runs, not
// when it is built. A plain string is pushed as text.
StreamScript& StreamScript::push(const Arg& v) {
    if (auto* d = std::get_if<double>(&v))
        a.num(*d);
    else if (auto* s = std::get_if<std::string>(&v))
        a.str(*s);
    else if (auto* var = std::get_if<Var>(&v))
        a.str(var->name).op(ActionCode::GetVariable);
    else
        a.null();
    return *this;
}

namespace {
// Arguments go on in reverse, so the first ends nearest the top, with the count above it. For {x,
// y} the pushes are y, x, 2.
void pushArgs(StreamScript& s, const std::vector<Arg>& args) {
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        s.push(*it);
    s.a.i32(static_cast<int32_t>(args.size()));
}
} // namespace

StreamScript& StreamScript::assignNew(const std::string& var, const std::string& className,
                                      const std::vector<Arg>& args) {
    // The name goes on before the arguments because SetVariable needs it underneath the new object
    // at the end.
    a.str(var);
    pushArgs(*this, args);
    a.str(className).op(ActionCode::NewObject).op(ActionCode::SetVariable);
    return *this;
}

StreamScript& StreamScript::call(const std::string& var, const std::string& method,
                                 const std::vector<Arg>& args) {
    pushArgs(*this, args);
    // Pop discards the method's result; without it each call would leave a value behind on the
    // stack.
    a.str(var).op(ActionCode::GetVariable).str(method).op(ActionCode::CallMethod).op(ActionCode::Pop);
    return *this;
}

StreamScript& StreamScript::traceCall(const std::string& var, const std::string& method,
                                      const std::vector<Arg>& args) {
    pushArgs(*this, args);
    a.str(var).op(ActionCode::GetVariable).str(method).op(ActionCode::CallMethod).trace();
    return *this;
}

StreamScript& StreamScript::traceMember(const std::string& var, const std::string& member) {
    a.str(var).op(ActionCode::GetVariable).str(member).op(ActionCode::GetMember).trace();
    return *this;
}

// SetMember takes the value from the top, then the member name, then the object, hence this order
// of pushes.
StreamScript& StreamScript::setMember(const std::string& var, const std::string& member, const Arg& value) {
    a.str(var).op(ActionCode::GetVariable).str(member);
    push(value);
    a.op(ActionCode::SetMember);
    return *this;
}

StreamScript& StreamScript::traceText(const std::string& text) {
    a.str(text).trace();
    return *this;
}

// The handler's body is assembled separately, since defineFunction() takes it as finished bytes.
// Having no name, the function is left on the stack as a value, where SetMember picks it up and
// stores it as onStatus.
StreamScript& StreamScript::statusTracer(const std::string& var, const std::string& prefix) {
    tests::ActionAssembler body;
    body.str(prefix).str("info").op(ActionCode::GetVariable).str("code").op(ActionCode::GetMember);
    // Joins from the left: prefix + code, then the space, then the level on the next line. Code
    // "X", level "error" and prefix "nc " trace "nc X error".
    body.op(ActionCode::Add2).str(" ").op(ActionCode::Add2);
    body.str("info").op(ActionCode::GetVariable).str("level").op(ActionCode::GetMember).op(ActionCode::Add2);
    body.trace();
    a.str(var).op(ActionCode::GetVariable).str("onStatus");
    a.defineFunction("", {"info"}, body.bytes()).op(ActionCode::SetMember);
    return *this;
}

StreamScript& StreamScript::dataTracer(const std::string& var, const std::string& handler,
                                       const std::string& member) {
    tests::ActionAssembler body;
    body.str(handler + " ").str("m").op(ActionCode::GetVariable).str(member).op(ActionCode::GetMember);
    body.op(ActionCode::Add2).trace();
    a.str(var).op(ActionCode::GetVariable).str(handler);
    a.defineFunction("", {"m"}, body.bytes()).op(ActionCode::SetMember);
    return *this;
}

// The stream creates the file but not its folder, so the folder must exist beforehand. The
// temporary closes at the end of the statement, so the file is complete on return.
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path writeStreamMovie(const std::filesystem::path& folder,
                                       const std::vector<StreamScript>& scripts, uint8_t videoFlags) {
    // The stage is given in twips, 20 to a pixel.
    SwfWriter w(8, {0, 200 * 20, 0, 150 * 20}, 10);
    w.setBackgroundColor({255, 255, 255});
    // The first field is the character id, which placeObject() below must repeat.
    BitWriter def;
    // No frames of its own, 64 x 48, the flags given, no codec.
    def.u16(1).u16(0).u16(64).u16(48).u8(videoFlags).u8(0);
    w.tag(TagCode::DefineVideoStream, def.data());
    w.placeObject({.depth = 1, .characterId = 1, .name = "v"});
    for (size_t f = 0; f < scripts.size(); ++f) {
        w.doAction(scripts[f].bytes());
        // Stop goes in a separate action block after the last script, so playback rests on that
        // frame and its script does not run again by looping. With no scripts there is neither a
        // frame nor a stop.
        if (f + 1 == scripts.size())
            w.doAction(tests::ActionAssembler().op(ActionCode::Stop).end());
        w.showFrame();
    }
    auto path = folder / "test.swf";
    writeFile(path, w.build());
    return path;
}

std::vector<uint8_t> solidColourFlv(const std::vector<Rgba>& colors) {
    auto packets = encodeSolidFrames(VideoCodecUnderTest::SorensonH263, colors, 32, 32, 3);
    if (packets.empty())
        return {};
    FlvWriter w(false, true);
    // The time of the last picture in seconds, not the end of its display: six pictures 100 ms
    // apart give 5 / 10 = 0.5.
    const double duration = static_cast<double>(packets.size() - 1) / 10;
    w.tag(18, 0, joined({amfString("onMetaData"), amfNumberArray({{"duration", duration}, {"width", 32}})}));
    // The key flag must follow the interval of 3 passed to the encoder above. Picture 3 is thus a
    // key frame at 300 ms with first byte 0x12, and picture 4 has 0x22.
    for (size_t i = 0; i < packets.size(); ++i)
        w.video(static_cast<uint32_t>(i * 100), i % 3 == 0, 2, packets[i]);
    return w.bytes();
}

} // namespace swf::testing
