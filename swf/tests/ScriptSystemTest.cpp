// System.capabilities and the System switches as movies read them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <swf/Tag.h>

#include "ScriptHarness.h"

namespace {

using swf::avm1::ActionCode;
using swf::tests::ActionAssembler;

using swf::tests::PinnedVariable;

// trace(System.a.b...) for a dotted path below System.
std::vector<std::string> traceSystem(const std::vector<std::string>& paths, bool typeOf = false) {
    // One assembler collects the code for every path, so a single movie run yields one trace line
    // per path, in the order given.
    ActionAssembler a;
    for (const std::string& path : paths) {
        a.str("System").op(ActionCode::GetVariable);
        size_t start = 0;
        // Each part between dots becomes a name push and a GetMember: "capabilities.os" reads
        // System, then its capabilities, then os. A path without a dot, such as "IME", takes one
        // pass.
        while (start <= path.size()) {
            const size_t dot = path.find('.', start);
            a.str(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start))
                .op(ActionCode::GetMember);
            // This break is what ends the loop. npos + 1 would wrap to 0 and start the path again.
            if (dot == std::string::npos)
                break;
            start = dot + 1;
        }
        if (typeOf)
            a.op(ActionCode::TypeOf);
        a.trace();
    }
    return swf::tests::traceFrameScript(a);
}

TEST(ScriptSystem, CapabilitiesDescribeThisPlayer) {
    // In the POSIX locale lookup LC_ALL and LC_MESSAGES outrank LANG, so all three are pinned. A
    // value inherited from the shell could otherwise replace the expected "de".
    PinnedVariable all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "de_DE.UTF-8");
    EXPECT_EQ(
        traceSystem({"capabilities.version", "capabilities.os", "capabilities.language",
                     "capabilities.playerType", "capabilities.hasAudio", "capabilities.isDebugger",
                     "useCodepage"}),
        (std::vector<std::string>{"LNX 10,0,0,0", "Linux", "de", "StandAlone", "true", "false", "false"}));
    EXPECT_EQ(traceSystem({"security.allowDomain", "security.loadPolicyFile",
                           "capabilities.screenResolutionX", "capabilities.serverString", "IME"},
                          true),
              (std::vector<std::string>{"function", "function", "number", "string", "object"}));
}

TEST(ScriptSystem, LanguageFollowsTheLocale) {
    struct Case {
        const char* all;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {{nullptr, "fr_CA.UTF-8", "fr"},
                          {"ja_JP", "de_DE", "ja"},
                          {nullptr, "C", "en"},
                          {nullptr, nullptr, "en"},
                          {nullptr, "pt", "pt"}};
    for (const Case& c : cases) {
        // LANG may be null in a case, so the label needs its own text for it.
        SCOPED_TRACE(c.lang ? c.lang : "(none)");
        PinnedVariable all("LC_ALL", c.all), messages("LC_MESSAGES", nullptr), lang("LANG", c.lang);
        EXPECT_EQ(traceSystem({"capabilities.language"}), std::vector<std::string>{c.expected});
    }
}

TEST(ScriptSystem, SandboxTypeFollowsTheMoviesNetworkFlag) {
    // 0x09 differs from 0x01 by another set bit and still gives network access, so bit 0 alone
    // decides and not the whole byte. A movie without the tag is treated like one with the bit
    // clear.
    struct Case {
        std::optional<uint8_t> attributes; // none: no FileAttributes tag
        const char* sandbox;
    } cases[] = {{std::nullopt, "localWithFile"},
                 {0x00, "localWithFile"},
                 {0x01, "localWithNetwork"},
                 {0x09, "localWithNetwork"}};
    for (const Case& c : cases) {
        ActionAssembler a;
        a.str("System").op(ActionCode::GetVariable).str("security").op(ActionCode::GetMember);
        a.str("sandboxType").op(ActionCode::GetMember).trace();
        swf::testing::SwfWriter w(8);
        if (c.attributes) {
            // The flags are the first byte of a four-byte field, so the other three are written as
            // zero.
            const uint8_t body[] = {*c.attributes, 0, 0, 0};
            w.tag(swf::TagCode::FileAttributes, body);
        }
        w.doAction(a.end());
        w.showFrame();
        swf::Player player;
        std::vector<std::string> lines;
        // The handler must be set before load, because load already runs the first frame and this
        // test never ticks the player.
        player.setTraceHandler([&](const std::string& l) { lines.push_back(l); });
        ASSERT_TRUE(player.load(w.build()).ok());
        // The failure label prints 255 for the case without a tag, which keeps it apart from flags
        // of 0.
        EXPECT_EQ(lines, std::vector<std::string>{c.sandbox}) << int(c.attributes.value_or(0xff));
    }
}

} // namespace
