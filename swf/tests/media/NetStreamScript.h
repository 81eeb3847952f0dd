#pragma once

// Scripts and movies for the tests of NetConnection, NetStream and Video: a
// movie whose video (character 1, declared 64 x 48) is placed as "v", with
// one script a frame, read from a folder that holds the files it plays.
#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include <swf/Types.h>

#include "../ActionAssembler.h"

namespace swf::testing {

struct Var {
    std::string name;
};
using Arg = std::variant<double, std::string, std::nullptr_t, Var>;

// One statement a call.
struct StreamScript {
    tests::ActionAssembler a;

    StreamScript& push(const Arg& v);
    // var = new Class(args)
    StreamScript& assignNew(const std::string& var, const std::string& className,
                            const std::vector<Arg>& args);
    // var.method(args)
    StreamScript& call(const std::string& var, const std::string& method, const std::vector<Arg>& args = {});
    // trace(var.method(args))
    StreamScript& traceCall(const std::string& var, const std::string& method,
                            const std::vector<Arg>& args = {});
    // trace(var.member)
    StreamScript& traceMember(const std::string& var, const std::string& member);
    // var.member = value
    StreamScript& setMember(const std::string& var, const std::string& member, const Arg& value);
    StreamScript& traceText(const std::string& text);
    // var.onStatus = function(info) { trace(prefix + info.code + " " + info.level); }
    StreamScript& statusTracer(const std::string& var, const std::string& prefix = {});
    // var.handler = function(m) { trace(handler + " " + m.member); }
    StreamScript& dataTracer(const std::string& var, const std::string& handler, const std::string& member);
    std::vector<uint8_t> bytes() const { return a.end(); }
};

// The movie (stage 200 x 150 px at 10 frames a second) written into folder
// as test.swf; frame f runs scripts[f - 1], the last frame stops.
std::filesystem::path writeStreamMovie(const std::filesystem::path& folder,
                                       const std::vector<StreamScript>& scripts, uint8_t videoFlags = 0);
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A 32 x 32 H.263 stream of solid colours, one picture every 100 ms and a
// key frame every third, after an onMetaData tag; empty without an encoder.
std::vector<uint8_t> solidColourFlv(const std::vector<Rgba>& colors);

} // namespace swf::testing
