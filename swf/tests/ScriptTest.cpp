// Frame scripts through the whole player: action bytes written inline, the
// movie built by the test movie writer, trace lines collected.
#include <gtest/gtest.h>
#include <swf/DisplayList.h>
#include <swf/Player.h>
#include <swf/Tag.h>
#include <swf/avm1/NumberFormat.h>
#include <swf/testing/SwfWriter.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ActionAssembler.h"

namespace {

using swf::testing::Place;
using swf::testing::SpriteWriter;
using swf::testing::SwfWriter;
using swf::tests::ActionAssembler;

// Action codes used below, by name.
using swf::avm1::ActionCode;
constexpr auto kStop = ActionCode::Stop;
constexpr auto kPlay = ActionCode::Play;
constexpr auto kGotoFrame = ActionCode::GotoFrame;
constexpr auto kAdd2 = ActionCode::Add2;
constexpr auto kLess2 = ActionCode::Less2;
constexpr auto kEquals2 = ActionCode::Equals2;
constexpr auto kStrictEquals = ActionCode::StrictEquals;
constexpr auto kSetVariable = ActionCode::SetVariable;
constexpr auto kGetVariable = ActionCode::GetVariable;
constexpr auto kCallFunction = ActionCode::CallFunction;
constexpr auto kReturn = ActionCode::Return;
constexpr auto kDefineFunction = ActionCode::DefineFunction;
constexpr auto kDefineFunction2 = ActionCode::DefineFunction2;
constexpr auto kJump = ActionCode::Jump;
constexpr auto kIf = ActionCode::If;
constexpr auto kNewObject = ActionCode::NewObject;
constexpr auto kGetMember = ActionCode::GetMember;
constexpr auto kSetMember = ActionCode::SetMember;
constexpr auto kInitObject = ActionCode::InitObject;
constexpr auto kInitArray = ActionCode::InitArray;
constexpr auto kCallMethod = ActionCode::CallMethod;
constexpr auto kTry = ActionCode::Try;
constexpr auto kThrow = ActionCode::Throw;
constexpr auto kTypeOf = ActionCode::TypeOf;
constexpr auto kStringAdd = ActionCode::StringAdd;
constexpr auto kEnumerate2 = ActionCode::Enumerate2;
constexpr auto kPushDuplicate = ActionCode::PushDuplicate;
constexpr auto kPop = ActionCode::Pop;
constexpr auto kToString = ActionCode::ToString;
constexpr auto kModulo = ActionCode::Modulo;
constexpr auto kBitURShift = ActionCode::BitURShift;
constexpr auto kDivide = ActionCode::Divide;
constexpr auto kTargetPath = ActionCode::TargetPath;
constexpr auto kSetProperty = ActionCode::SetProperty;
constexpr auto kGetProperty = ActionCode::GetProperty;

// The handlers that play installs refer to the vectors, so a ScriptRun must stay in place while
// its player runs. The player is declared last and so destroyed first, while the vectors still
// exist.
struct ScriptRun {
    std::vector<std::string> lines;
    std::vector<std::string> warnings;
    swf::Player player;
};

// Loads the movie, runs `frames` frames (the first is the load) and keeps what it traced.
void play(ScriptRun& run, const std::vector<uint8_t>& movie, int frames = 1) {
    // Both handlers are set before load, because loading already runs the first frame and its
    // lines would otherwise be lost.
    run.player.setTraceHandler([&](const std::string& l) { run.lines.push_back(l); });
    run.player.setWarningHandler([&](const std::string& w) { run.warnings.push_back(w); });
    auto loaded = run.player.load(movie);
    // ASSERT_TRUE can only be used in a function that returns void, which is why the results go
    // out through run. On failure it leaves play but not the calling test.
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    // Counting starts at 1 because load was the first frame: frames = 4 means one load and three
    // ticks.
    for (int i = 1; i < frames; ++i)
        run.player.tick();
}

// The actions become the only script of a one-frame movie, run once. Use play directly where a
// test needs more frames, warnings or the player afterwards.
std::vector<std::string> traceOf(const std::vector<uint8_t>& actions, int version = 10) {
    SwfWriter w(version);
    w.doAction(actions);
    w.showFrame();
    ScriptRun run;
    play(run, w.build());
    return run.lines;
}

// For scripts that trace exactly one line. Any other count gives a text such as "<2 lines>", so
// the comparison fails with a readable message and never reads a missing element.
std::string one(const std::vector<uint8_t>& actions, int version = 10) {
    auto lines = traceOf(actions, version);
    return lines.size() == 1 ? lines[0] : "<" + std::to_string(lines.size()) + " lines>";
}

TEST(NumberFormat, FormatsNumbersAsScriptsShowThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Fifteen significant digits are kept, which hides the rounding error in 0.1 + 0.2. The switch
    // to an exponent comes at 1e15 upward, while the fifteen digits of 123456789012345 stay plain,
    // and between 0.0001 and 0.00001 downward. The exponent is not padded with zeros.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0, "0"},
                 {-0.0, "0"},
                 {1, "1"},
                 {-42, "-42"},
                 {0.5, "0.5"},
                 {0.1 + 0.2, "0.3"},
                 {1.0 / 3, "0.333333333333333"},
                 {1e15, "1e+15"},
                 {123456789012345, "123456789012345"},
                 {1e21, "1e+21"},
                 {8.64e15, "8.64e+15"},
                 {0.0001, "0.0001"},
                 {0.00001, "1e-5"},
                 {1.5e-7, "1.5e-7"},
                 {nan, "NaN"},
                 {inf, "Infinity"},
                 {-inf, "-Infinity"}};
    for (const auto& c : cases)
        EXPECT_EQ(swf::avm1::formatNumber(c.value), c.text) << c.text;
}

TEST(NumberFormat, ParsesTextAsScriptsConvertIt) {
    // A leading 0 means octal only if the digits allow it: "010" is 8 but "09" is 9. Text with
    // something left over, such as "12a", or with an exponent or prefix that lacks its digits, is
    // no number at all.
    struct Case {
        const char* text;
        int version;
        double value; // NaN expected when this is NaN
    } cases[] = {{"12", 10, 12}, {"  12", 10, 12}, {"-5", 10, -5},  {"1.5e3", 10, 1500}, {"0x1F", 10, 31},
                 {"010", 10, 8}, {"09", 10, 9},    {".5", 10, 0.5}, {"12a", 10, NAN},    {"", 10, NAN},
                 {"", 4, 0},     {"e5", 10, NAN},  {"1e", 10, NAN}, {"0x", 10, NAN},     {"-", 10, NAN}};
    for (const auto& c : cases) {
        double v = swf::avm1::parseNumber(c.text, c.version);
        // NaN is unequal to itself, so EXPECT_EQ could not pass for those rows and the value has
        // to be tested with isnan.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(v)) << '"' << c.text << '"';
        else
            EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
}

TEST(Script, TraceShowsEachValueType) {
    ActionAssembler a;
    a.str("text").trace();                                // a string as it is
    a.num(2.5).trace();                                   // a number
    a.i32(7).trace();                                     // an integer, no fraction
    a.boolean(true).trace();                              // true
    a.null().trace();                                     // null
    a.undef().trace();                                    // undefined, in every version
    a.i32(0).op(kInitObject).trace();                     // {} -> [object Object]
    // InitArray takes the count from the top and then the elements, the first one nearest the top.
    // They are pushed in reverse: 3, 2, 1, then the count 3.
    a.i32(3).i32(2).i32(1).i32(3).op(kInitArray).trace(); // [1,2,3]
    EXPECT_EQ(traceOf(a.end()), (std::vector<std::string>{"text", "2.5", "7", "true", "null", "undefined",
                                                          "[object Object]", "1,2,3"}));
}

TEST(Script, UndefinedBecomesEmptyTextBeforeVersion7) {
    ActionAssembler a;
    // The left part is joined first, so undefined meets a string and is turned into text both
    // times. The same code is run for both versions and only the movie's version decides what that
    // text is.
    a.str("[").undef().op(kAdd2).str("]").op(kAdd2).trace(); // "[" + undefined + "]"
    EXPECT_EQ(one(a.end(), 6), "[]");
    EXPECT_EQ(one(a.end(), 7), "[undefined]");
}

TEST(Script, OperatorsFollowTheTypedRules) {
    struct Case {
        const char* name;
        std::vector<uint8_t> actions;
        const char* expected;
    };
    // Builds one whole script per table row. left is pushed before right, so it lies deeper and
    // becomes the left operand, which matters for <, %, >>> and the division.
    auto binary = [](auto left, auto right, ActionCode code) {
        ActionAssembler a;
        left(a);
        right(a);
        a.op(code).trace();
        return a.end();
    };
    // v is captured by copy, since the lambda that is returned runs after s itself has finished.
    auto s = [](const char* v) { return [v](ActionAssembler& a) { a.str(v); }; };
    auto n = [](double v) { return [v](ActionAssembler& a) { a.num(v); }; };
    auto u = [](ActionAssembler& a) { a.undef(); };
    auto nl = [](ActionAssembler& a) { a.null(); };
    // Two strings compare as text, where "1" sorts before "9", but one number is enough to compare
    // both as numbers. For -1 >>> 28 the bits 0xFFFFFFFF are shifted without sign, which leaves
    // the top four, 15.
    const Case cases[] = {
        {"number + number", binary(n(1), n(2), kAdd2), "3"},
        {"string + number", binary(s("1"), n(2), kAdd2), "12"},
        {"number + undefined", binary(n(1), u, kAdd2), "NaN"},
        {"'10' < '9' compares text", binary(s("10"), s("9"), kLess2), "true"},
        {"10 < '9' compares numbers", binary(n(10), s("9"), kLess2), "false"},
        {"NaN < 1 is undefined", binary(s("x"), n(1), kLess2), "undefined"},
        {"'1' == 1", binary(s("1"), n(1), kEquals2), "true"},
        {"null == undefined", binary(nl, u, kEquals2), "true"},
        {"null === undefined", binary(nl, u, kStrictEquals), "false"},
        {"'1' === 1", binary(s("1"), n(1), kStrictEquals), "false"},
        {"7 % 3", binary(n(7), n(3), kModulo), "1"},
        {"-1 >>> 28", binary(n(-1), n(28), kBitURShift), "15"},
        {"1 / 0", binary(n(1), n(0), kDivide), "Infinity"},
        {"StringAdd", binary(s("ab"), n(3), kStringAdd), "ab3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(one(c.actions), c.expected) << c.name;
}

// The same division gives Infinity in the table above, which runs as version 10. Version 4 answers
// with a text.
TEST(Script, Version4DividesByZeroToAnError) {
    ActionAssembler a;
    a.num(1).num(0).op(kDivide).trace();
    EXPECT_EQ(one(a.end(), 4), "#ERROR#");
}

TEST(Script, TypeOfNamesEveryKind) {
    ActionAssembler a;
    a.undef().op(kTypeOf).trace();
    a.str("s").op(kTypeOf).trace();
    a.num(1).op(kTypeOf).trace();
    a.i32(0).op(kInitObject).op(kTypeOf).trace();
    // The root clip is an object too, but typeof has a name of its own for clips.
    a.str("_root").op(kGetVariable).op(kTypeOf).trace();
    EXPECT_EQ(traceOf(a.end()),
              (std::vector<std::string>{"undefined", "string", "number", "object", "movieclip"}));
}

TEST(Script, JumpsAndConditionsMakeLoops) {
    // i = 0; do { trace(i); i = i + 1 } while (i < 3)
    ActionAssembler body;
    // The value is traced before it is raised, so the lines begin with 0 and the body runs once
    // before the first test.
    body.str("i").op(kGetVariable).trace();
    // The first "i" is the name SetVariable will write to. It waits below the sum that the rest of
    // the line works out.
    body.str("i").str("i").op(kGetVariable).num(1).op(kAdd2).op(kSetVariable);
    // The comparison leaves the condition on the stack for the If record that follows the body.
    body.str("i").op(kGetVariable).num(3).op(kLess2);
    ActionAssembler a;
    a.str("i").num(0).op(kSetVariable);
    // The body is appended after this point, so this size is the byte position the loop has to
    // return to.
    size_t loopStart = a.size();
    a.raw(body.bytes());
    // If: back to the loop start, measured from the end of this 5-byte record.
    auto back = static_cast<int16_t>(static_cast<int64_t>(loopStart) - static_cast<int64_t>(a.size() + 5));
    // Offsets count from the end of the record: one code byte, two length bytes and two offset
    // bytes, which are the 5 added above. A body of 55 bytes would need -60, stored low byte first
    // as 0xC4 0xFF.
    a.record(kIf, {static_cast<uint8_t>(back & 0xff), static_cast<uint8_t>((back >> 8) & 0xff)});
    EXPECT_EQ(traceOf(a.end()), (std::vector<std::string>{"0", "1", "2"}));
}

void defineFunction(ActionAssembler& a, const std::string& name, const std::vector<std::string>& params,
                    const std::vector<uint8_t>& body) {
    a.defineFunction(name, params, body);
}

TEST(Script, FunctionsTakeArgumentsAndReturn) {
    ActionAssembler body; // return a + b
    body.str("a").op(kGetVariable).str("b").op(kGetVariable).op(kAdd2).op(kReturn);
    ActionAssembler a;
    defineFunction(a, "sum", {"a", "b"}, body.bytes());
    a.num(4).num(3).i32(2).str("sum").op(kCallFunction).trace(); // sum(3, 4): arguments pushed last-first
    EXPECT_EQ(one(a.end()), "7");
}

TEST(Script, Function2PreloadsThisIntoARegister) {
    // function () { return r1 } with PreloadThis, called as obj.f()
    ActionAssembler body;
    // The body returns r1 without setting it, so the value can come only from the preload.
    body.reg(1).op(kReturn);
    std::vector<uint8_t> p{0, // name: none
                           0,
                           0,    // no parameters
                           2,    // registers
                           0x01, // PreloadThis
                           0x00, // no PreloadGlobal
                           static_cast<uint8_t>(body.size()),
                           0};
    ActionAssembler a;
    // The name member identifies the object later: the result of the call is examined through it.
    a.str("obj").str("name").str("o1").i32(1).op(kInitObject).op(kSetVariable); // obj = {name: "o1"}
    // The object and the key "f" are left on the stack so that the function defined next ends up
    // as the value SetMember takes.
    a.str("obj").op(kGetVariable).str("f");
    a.record(kDefineFunction2, p).raw(body.bytes());
    a.op(kSetMember); // obj.f = function
    // f returns its this, and the member name is read from that result. "o1" shows that r1 held
    // obj and not the timeline.
    a.i32(0).str("obj").op(kGetVariable).str("f").op(kCallMethod).str("name").op(kGetMember).trace();
    EXPECT_EQ(one(a.end()), "o1");
}

TEST(Script, MembersComeThroughThePrototypeChain) {
    // function C() {}; C.prototype.greet = "hi"; trace(new C().greet); trace(new C().missing)
    ActionAssembler a;
    defineFunction(a, "C", {}, {});
    // The member is put on the prototype only. An instance made later has nothing of its own and
    // must find it one step up the chain.
    a.str("C").op(kGetVariable).str("prototype").op(kGetMember).str("greet").str("hi").op(kSetMember);
    a.i32(0).str("C").op(kNewObject).str("greet").op(kGetMember).trace();
    // A name found nowhere on the chain reads as undefined and does not stop the script.
    a.i32(0).str("C").op(kNewObject).str("missing").op(kGetMember).trace();
    // An own member hides the inherited one.
    a.str("o").i32(0).str("C").op(kNewObject).op(kSetVariable);
    // The write creates a member on o itself and leaves the prototype alone, so the following read
    // finds "own" before it gets to "hi".
    a.str("o").op(kGetVariable).str("greet").str("own").op(kSetMember);
    a.str("o").op(kGetVariable).str("greet").op(kGetMember).trace();
    EXPECT_EQ(traceOf(a.end()), (std::vector<std::string>{"hi", "undefined", "own"}));
}

TEST(Script, ForInListsNewestMembersFirst) {
    ActionAssembler a;
    a.str("o").i32(0).op(kInitObject).op(kSetVariable);
    for (const char* name : {"a", "b", "c"})
        a.str("o").op(kGetVariable).str(name).i32(1).op(kSetMember);
    // The names lie on the stack above an end mark, the first one to visit on top, so the loop
    // below only has to pop them.
    a.str("o").op(kGetVariable).op(kEnumerate2);
    // Trace names until the end mark, which equals null as compiled loops
    // test it (it is undefined): dup, null ==, if -> end.
    size_t loop = a.size();
    // The comparison uses up the copy, so the name itself is still there for trace. At the end it
    // is the mark that stays behind.
    a.op(kPushDuplicate).null().op(kEquals2);
    // The position of the If is kept because its distance to the end is not known until the rest
    // of the loop is written.
    size_t ifAt = a.size();
    a.record(kIf, {0, 0}); // patched below
    a.trace();
    // The Jump goes back to the duplicate and not to Enumerate2, which would list the names again
    // and never finish.
    auto back = static_cast<int16_t>(static_cast<int64_t>(loop) - static_cast<int64_t>(a.size() + 5));
    a.record(kJump, {static_cast<uint8_t>(back & 0xff), static_cast<uint8_t>((back >> 8) & 0xff)});
    auto bytes = a.end();
    // The exit leads to the end of the code. Its distance is counted from the end of the If
    // record, five bytes after ifAt.
    auto skip = static_cast<int16_t>(a.size() - (ifAt + 5));
    // The offset follows the code byte and the two length bytes, hence + 3 and + 4. The patch goes
    // into the copy in bytes, so that copy and not a has to be run.
    bytes[ifAt + 3] = static_cast<uint8_t>(skip & 0xff);
    bytes[ifAt + 4] = static_cast<uint8_t>(skip >> 8);
    EXPECT_EQ(traceOf(bytes), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(Script, ThrowIsCaughtAndFinallyRuns) {
    ActionAssembler tryBody, catchBody, finallyBody;
    // The trace after the throw must not run, which shows that the rest of the block is left at
    // once.
    tryBody.str("boom").op(kThrow).str("not reached").trace();
    catchBody.str("e").op(kGetVariable).trace();
    finallyBody.str("finally").trace();
    // After the flags come three 16-bit sizes, for try, catch and finally, and then the name of
    // the catch variable with its closing zero. The high bytes are fixed at 0, so each body has to
    // stay under 256 bytes.
    std::vector<uint8_t> p{0x03, // catch and finally blocks, catch into a variable
                           static_cast<uint8_t>(tryBody.size()),
                           0,
                           static_cast<uint8_t>(catchBody.size()),
                           0,
                           static_cast<uint8_t>(finallyBody.size()),
                           0,
                           'e',
                           0};
    ActionAssembler a;
    // The bodies follow the record in the order of their sizes, with nothing in between. In
    // another order the sizes would cut them at the wrong places.
    a.record(kTry, p).raw(tryBody.bytes()).raw(catchBody.bytes()).raw(finallyBody.bytes());
    // Comes after the whole statement and shows that a caught throw lets the script go on.
    a.str("after").trace();
    EXPECT_EQ(traceOf(a.end()), (std::vector<std::string>{"boom", "finally", "after"}));
}

// try { body } [catch (e) { catchBody }] finally { finallyBody }: no catch block when catchBody is null.
void tryStatement(ActionAssembler& a, const ActionAssembler& body, const ActionAssembler* catchBody,
                  const ActionAssembler& finallyBody) {
    // A missing catch block is given a size of 0, so the finally body follows the try body
    // directly.
    size_t catchSize = catchBody ? catchBody->size() : 0;
    // Bit 0x01 announces a catch block and 0x02 a finally block. The variable name is written in
    // both cases because the record has a place for it either way. Each size has only its low byte
    // filled in, so bodies must stay under 256 bytes, nested statements included.
    std::vector<uint8_t> p{static_cast<uint8_t>(catchBody ? 0x03 : 0x02), // catch into a variable, finally
                           static_cast<uint8_t>(body.size()),
                           0,
                           static_cast<uint8_t>(catchSize),
                           0,
                           static_cast<uint8_t>(finallyBody.size()),
                           0,
                           'e',
                           0};
    a.record(kTry, p).raw(body.bytes());
    if (catchBody)
        a.raw(catchBody->bytes());
    a.raw(finallyBody.bytes());
}

// The distance is counted from the end of the Jump record, so 0 would simply go on with the next
// action. The field is signed in the format, which limits a forward jump to 32767 bytes.
ActionAssembler& jumpBy(ActionAssembler& a, size_t forward) {
    auto offset = static_cast<uint16_t>(forward);
    return a.record(kJump, {static_cast<uint8_t>(offset & 0xff), static_cast<uint8_t>(offset >> 8)});
}

// Each case leaves the try or catch block in another way and lists the lines in order, so the
// place of "finally" among them is checked as well as its presence.
TEST(Script, FinallyRunsOnEveryWayOutOfATry) {
    ActionAssembler fin;
    fin.str("finally").trace();
    ActionAssembler skipped; // jumped over by a break out of the try
    skipped.str("skipped").trace();
    ActionAssembler throwing;
    throwing.str("boom").op(kThrow);
    ActionAssembler tracingCatch;
    tracingCatch.str("e").op(kGetVariable).trace();
    ActionAssembler returning; // return "r" from the try
    returning.str("r").op(kReturn);
    ActionAssembler returningCatch; // return "c" from the catch
    returningCatch.str("c").op(kReturn);

    struct Case {
        const char* name;
        std::vector<uint8_t> actions;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases;
    { // a jump past the statement (break): the finally runs, then the jump goes on
        ActionAssembler breaking, a;
        breaking.str("in try").trace();
        // The jump is the last record of the try body, so the finally body and the skipped part
        // lie directly ahead. Adding both sizes lands on "after". The finally body must run
        // although the jump passes over it.
        jumpBy(breaking, fin.size() + skipped.size());
        tryStatement(a, breaking, nullptr, fin);
        a.raw(skipped.bytes()).str("after").trace();
        cases.push_back({"break", a.end(), {"in try", "finally", "after"}});
    }
    { // a jump out of the catch block
        ActionAssembler breaking, a;
        breaking.str("e").op(kGetVariable).trace();
        // The catch block now lies just before the finally body, so the same sum still gives the
        // distance to "after".
        jumpBy(breaking, fin.size() + skipped.size());
        tryStatement(a, throwing, &breaking, fin);
        a.raw(skipped.bytes()).str("after").trace();
        cases.push_back({"break from catch", a.end(), {"boom", "finally", "after"}});
    }
    { // return from the try of a function: the finally runs before the caller sees the value
        ActionAssembler body, a;
        // The return value has to be kept while the finally body runs and traces, then handed to
        // the caller: "finally" comes before "r".
        tryStatement(body, returning, nullptr, fin);
        // Follows the statement inside f. It would run if the return were forgotten once the
        // finally body is done.
        body.str("not reached").trace();
        defineFunction(a, "f", {}, body.bytes());
        a.i32(0).str("f").op(kCallFunction).trace();
        cases.push_back({"return", a.end(), {"finally", "r"}});
    }
    { // return from the catch
        ActionAssembler body, a;
        // The try body throws, so the return comes from the catch block. It too has to wait for
        // the finally body.
        tryStatement(body, throwing, &returningCatch, fin);
        defineFunction(a, "f", {}, body.bytes());
        a.i32(0).str("f").op(kCallFunction).trace();
        cases.push_back({"return from catch", a.end(), {"finally", "c"}});
    }
    { // nested: both finally blocks run, inner first
        ActionAssembler outerFin, inner, body, a;
        outerFin.str("outer finally").trace();
        // The inner statement, with its own finally, becomes the try body of the outer one. A
        // single return therefore has to pass through two finally bodies before it reaches the
        // caller.
        tryStatement(inner, returning, nullptr, fin);
        tryStatement(body, inner, nullptr, outerFin);
        defineFunction(a, "f", {}, body.bytes());
        a.i32(0).str("f").op(kCallFunction).trace();
        cases.push_back({"nested return", a.end(), {"finally", "outer finally", "r"}});
    }
    { // a return inside the finally replaces a pending throw
        ActionAssembler overriding, body, a;
        // The finally body itself returns while a throw is still waiting to go on. The caller gets
        // "f" and no exception.
        overriding.str("finally").trace().str("f").op(kReturn);
        tryStatement(body, throwing, nullptr, overriding);
        defineFunction(a, "f", {}, body.bytes());
        a.i32(0).str("f").op(kCallFunction).trace();
        cases.push_back({"return in finally", a.end(), {"finally", "f"}});
    }
    { // an uncaught throw still runs the finally, then leaves the function
        ActionAssembler outerBody, body, a;
        // There is no catch here, so the throw has to run the finally body, leave f and go on
        // looking in the caller.
        tryStatement(body, throwing, nullptr, fin);
        defineFunction(a, "f", {}, body.bytes());
        outerBody.i32(0).str("f").op(kCallFunction).op(kPop);
        // The call sits in the try body of an outer statement whose catch traces the value. Its
        // finally body has no actions, since tryStatement always writes one.
        tryStatement(a, outerBody, &tracingCatch, ActionAssembler());
        cases.push_back({"throw through", a.end(), {"finally", "boom"}});
    }
    for (const auto& c : cases)
        EXPECT_EQ(traceOf(c.actions), c.expected) << c.name;
}

TEST(Script, StopHoldsTheFrameAndSkippedFramesRunNoActions) {
    SwfWriter w;
    // The operand of GotoFrame counts from 0, so 2 is the third frame. Stop comes after it and
    // holds the movie there.
    w.doAction(ActionAssembler().str("frame 1").trace().record(kGotoFrame, {2, 0}).op(kStop).end());
    w.showFrame();
    w.doAction(ActionAssembler().str("frame 2").trace().end());
    w.showFrame();
    w.doAction(ActionAssembler().str("frame 3").trace().end());
    w.showFrame();
    // A fourth frame gives the movie somewhere to go, so currentFrame would show it if the stop
    // did not hold.
    w.showFrame();
    ScriptRun run;
    play(run, w.build(), 4);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"frame 1", "frame 3"}));
    // currentFrame counts from 1, unlike the operand of GotoFrame.
    EXPECT_EQ(run.player.currentFrame(), 3);
    EXPECT_FALSE(run.player.playing());
}

TEST(Script, FramesRunTheirActionsWhenShownAndLoopAgain) {
    SwfWriter w;
    w.doAction(ActionAssembler().str("one").trace().end());
    w.showFrame();
    w.doAction(ActionAssembler().str("two").trace().end());
    w.showFrame();
    ScriptRun run;
    // Four frames of a two-frame movie go round twice. The scripts must run again on the second
    // round.
    play(run, w.build(), 4);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"one", "two", "one", "two"}));
}

TEST(Script, SpritesRunTheirOwnFrameActionsOnTheirTimeline) {
    SwfWriter w;
    SpriteWriter sprite;
    // The clip names itself by its path and then stops, so the second frame's line would show that
    // it had played on.
    sprite.doAction(ActionAssembler().str("this").op(kGetVariable).op(kTargetPath).trace().op(kStop).end());
    sprite.showFrame();
    sprite.doAction(ActionAssembler().str("sprite frame 2").trace().end());
    sprite.showFrame();
    w.defineSprite(1, sprite);
    // The placement comes before the root's script in the same frame, and the order of the traced
    // lines depends on that.
    w.placeObject({.depth = 1, .characterId = 1, .name = "clip"});
    w.doAction(ActionAssembler().str("root").trace().end());
    w.showFrame();
    ScriptRun run;
    play(run, w.build(), 3);
    // The sprite stopped itself on its first frame, which it ran as it was
    // placed, before the root's script that follows the placement.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"_level0.clip", "root"}));
}

TEST(Script, ScriptsSetClipProperties) {
    SwfWriter w;
    SpriteWriter sprite;
    sprite.showFrame();
    w.defineSprite(1, sprite);
    // The script can address the clip by name only because it is placed earlier in the same frame.
    w.placeObject({.depth = 1, .characterId = 1, .name = "clip"});
    ActionAssembler a;
    // SetProperty takes the value from the top, then the property's index, then the target, so
    // they are pushed the other way round.
    a.str("clip").i32(0).num(12.5).op(kSetProperty); // clip._x = 12.5
    a.str("clip").i32(0).op(kGetProperty).trace();
    // _alpha goes through the member route, so both ways of reaching a property are covered.
    a.str("clip").op(kGetVariable).str("_alpha").i32(50).op(kSetMember);
    a.str("clip").op(kGetVariable).str("_alpha").op(kGetMember).trace();
    w.doAction(a.end());
    w.showFrame();
    ScriptRun run;
    play(run, w.build());
    EXPECT_EQ(run.lines, (std::vector<std::string>{"12.5", "50"}));
    // The traces show only what scripts read back. The display list is checked as well, to see
    // that the values reached the object that gets drawn.
    const auto& object = run.player.displayList().objects().at(1);
    // The matrix holds twips, 20 to a pixel: 12.5 * 20 = 250.
    EXPECT_EQ(object.matrix.tx, 250);
    // Alpha is a percentage for scripts and a factor with 256 as its whole here: 50 percent is
    // 128.
    EXPECT_EQ(object.colorTransform.aMult, 128);
}

// ExportAssets naming one character.
std::vector<uint8_t> exportBody(uint16_t id, const std::string& name) {
    // A 16-bit count of 1, then the id low byte first, then the name with a closing zero. For id 1
    // and "Ball" the bytes are 1 0 1 0, the four letters and 0.
    std::vector<uint8_t> body{1, 0, static_cast<uint8_t>(id & 0xff), static_cast<uint8_t>(id >> 8)};
    body.insert(body.end(), name.begin(), name.end());
    body.push_back(0);
    return body;
}

// function Ball() { trace("new " + this._name + " " + this.speed) }
// Ball.prototype.__proto__ = MovieClip.prototype; Ball.prototype.kind = "ball";
// Ball.prototype.onLoad = function () { trace("load " + this._name) }
void defineBallClass(ActionAssembler& a) {
    // The constructor traces the clip's name and its speed, so its line shows when it ran and
    // whether the members passed to attachMovie were already set.
    ActionAssembler ctor;
    ctor.str("new ").str("this").op(kGetVariable).str("_name").op(kGetMember).op(kAdd2).str(" ").op(kAdd2);
    ctor.str("this").op(kGetVariable).str("speed").op(kGetMember).op(kAdd2).trace();
    defineFunction(a, "Ball", {}, ctor.bytes());
    // Instances need the prototype of MovieClip above their own to remain usable as clips, so the
    // link is made before any clip of the class exists.
    a.str("Ball").op(kGetVariable).str("prototype").op(kGetMember).str("__proto__");
    a.str("MovieClip").op(kGetVariable).str("prototype").op(kGetMember).op(kSetMember);
    // kind lives on the prototype only. Reading it from a clip therefore answers whether the clip
    // has the class.
    a.str("Ball").op(kGetVariable).str("prototype").op(kGetMember).str("kind").str("ball").op(kSetMember);
    ActionAssembler onLoad;
    onLoad.str("load ").str("this").op(kGetVariable).str("_name").op(kGetMember).op(kAdd2).trace();
    // onLoad is set on the prototype too, so each clip of the class reports its load without being
    // given a handler of its own.
    a.str("Ball").op(kGetVariable).str("prototype").op(kGetMember).str("onLoad");
    a.defineFunction("", {}, onLoad.bytes()).op(kSetMember);
}

// Object.registerClass("Ball", <what the caller pushed>), its answer traced.
void registerBall(ActionAssembler& a) {
    // The class is the second argument, so callers push it before calling. The symbol name goes on
    // top of it as the first argument, followed by the count. trace consumes the answer, so the
    // stack is left as it was before the class was pushed.
    a.str("Ball").i32(2).str("Object").op(kGetVariable).str("registerClass").op(kCallMethod).trace();
}

TEST(Script, RegisteredClassesGiveScriptPlacedClipsTheirClass) {
    SwfWriter w;
    SpriteWriter sprite;
    sprite.showFrame();
    w.defineSprite(1, sprite);
    // attachMovie and registerClass refer to the sprite by this exported name, not by its
    // character id.
    w.tag(swf::TagCode::ExportAssets, exportBody(1, "Ball"));
    ActionAssembler a;
    defineBallClass(a);
    a.str("Ball").op(kGetVariable);
    registerBall(a);
    // attachMovie("Ball", "b1", 1, {speed: 3}): the members come before the constructor runs.
    a.str("speed").i32(3).i32(1).op(kInitObject).i32(1).str("b1").str("Ball").i32(4);
    // The arguments are the symbol, the new name, the depth and the object of starting members.
    // The returned clip is traced after the constructor's line, so the constructor has finished
    // before attachMovie returns.
    a.str("this").op(kGetVariable).str("attachMovie").op(kCallMethod).trace();
    // b1.duplicateMovieClip("b2", 2) keeps the class; an empty clip has none.
    a.i32(2).str("b2").i32(2).str("b1").op(kGetVariable).str("duplicateMovieClip").op(kCallMethod).op(kPop);
    a.str("b2").op(kGetVariable).str("kind").op(kGetMember).trace();
    // instanceof takes the class from the top of the stack and the object below it. It follows the
    // prototype chain and so checks the class apart from the member kind.
    a.str("b2").op(kGetVariable).str("Ball").op(kGetVariable).op(ActionCode::InstanceOf).trace();
    a.i32(3)
        .str("e")
        .i32(2)
        .str("this")
        .op(kGetVariable)
        .str("createEmptyMovieClip")
        .op(kCallMethod)
        .op(kPop);
    a.str("e").op(kGetVariable).str("kind").op(kGetMember).trace();
    // Registering null takes the class away again.
    a.null();
    // The null pushed just before takes the place of the class. The call still answers true, the
    // second "true" from registerClass in the expected lines.
    registerBall(a);
    a.i32(4)
        .str("b3")
        .str("Ball")
        .i32(3)
        .str("this")
        .op(kGetVariable)
        .str("attachMovie")
        .op(kCallMethod)
        .op(kPop);
    // b3 comes from the same symbol but after the registration was taken away, so it lacks kind.
    // It also leaves no constructor line and no load line.
    a.str("b3").op(kGetVariable).str("kind").op(kGetMember).trace();
    // Marks the end of the script, so the expected lines can show that the load events come after
    // it and not in the middle. b2's constructor reads speed as undefined: the starting members of
    // b1 are not there for the copy.
    a.str("frame end").trace();
    w.doAction(a.end());
    w.showFrame();
    ScriptRun run;
    play(run, w.build());
    // onLoad follows the script that placed the clips.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"true", "new b1 3", "_level0.b1", "new b2 undefined",
                                                   "ball", "true", "undefined", "true", "undefined",
                                                   "frame end", "load b1", "load b2"}));
}

// Classes are registered by name and found when a clip is made: a symbol
// exported after the registration takes the class. Names match exactly
// from movies of version 7 on, whatever their case before.
TEST(Script, RegisteredClassesAreFoundByTheirSymbolNameWhenClipsAreMade) {
    struct Case {
        int version;
        const char* registered;
        bool exportLater; // the symbol is exported on the frame after the registration
        const char* isBall;
    };
    // The symbol is exported as "Ball" in every row and only the registered name varies. Version 8
    // finds the class under the same spelling alone, version 6 under any case, and exporting the
    // symbol later changes neither.
    const Case cases[] = {
        {8, "Ball", false, "true"}, {8, "BALL", false, "false"}, {6, "BALL", false, "true"},
        {6, "Ball", false, "true"}, {8, "Ball", true, "true"},   {6, "bALL", true, "true"},
    };
    for (const Case& c : cases) {
        SwfWriter w(c.version);
        SpriteWriter sprite;
        sprite.showFrame();
        w.defineSprite(1, sprite);
        // Exported either here, ahead of the registration, or in the second frame after it. The
        // clip itself is made in the second frame in both variants.
        if (!c.exportLater)
            w.tag(swf::TagCode::ExportAssets, exportBody(1, "Ball"));
        ActionAssembler reg;
        defineBallClass(reg);
        // The class is pushed first as the second argument, then the spelling under test. The
        // answer is popped, since only what attachMovie makes is of interest.
        reg.str("Ball").op(kGetVariable).str(c.registered).i32(2).str("Object").op(kGetVariable);
        reg.str("registerClass").op(kCallMethod).op(kPop);
        w.doAction(reg.end()).showFrame();
        if (c.exportLater)
            w.tag(swf::TagCode::ExportAssets, exportBody(1, "Ball"));
        ActionAssembler attach; // attachMovie("Ball", "b", 1) instanceof Ball
        // Attaches under the exported spelling whatever name was registered, so a mismatch
        // concerns the class and not the symbol.
        attach.i32(1).str("b").str("Ball").i32(3).str("this").op(kGetVariable).str("attachMovie");
        attach.op(kCallMethod).str("Ball").op(kGetVariable).op(ActionCode::InstanceOf).trace();
        w.doAction(attach.op(kStop).end()).showFrame();
        ScriptRun run;
        play(run, w.build(), 2);
        // The constructor's and onLoad's traces come around the answer.
        auto answer = std::find_if(run.lines.begin(), run.lines.end(),
                                   [](const std::string& l) { return l == "true" || l == "false"; });
        // The iterator is read next, so the test has to stop here if the script gave no answer.
        ASSERT_NE(answer, run.lines.end()) << c.registered;
        EXPECT_EQ(*answer, c.isBall) << c.version << " " << c.registered << " " << c.exportLater;
    }
}

// createEmptyMovieClip runs the new clip's onConstruct before it returns,
// as a script of its own: a throw in it is reported and ends only it.
TEST(Script, CreateEmptyMovieClipRunsOnConstructAsAScriptOfItsOwn) {
    struct Case {
        bool throws;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {false, {"made a", "returned a", "after"}},
        {true, {"made a", "Warning: Uncaught exception, oops", "returned a", "after"}},
    };
    for (const Case& c : cases) {
        ActionAssembler hook; // trace("made " + this._name) [; throw "oops"]
        hook.str("made ").str("this").op(kGetVariable).str("_name").op(kGetMember).op(kAdd2).trace();
        // The throw comes after the trace, so "made a" appears in both cases and only the warning
        // line differs.
        if (c.throws)
            hook.str("oops").op(kThrow);
        ActionAssembler a;
        // The hook sits on the prototype shared by all clips, so it is already in reach while the
        // new clip is being made.
        a.str("MovieClip").op(kGetVariable).str("prototype").op(kGetMember).str("onConstruct");
        defineFunction(a, "", {}, hook.bytes());
        a.op(kSetMember);
        // "returned " waits below the arguments and is joined to the new clip's name only after
        // the call. The hook's line therefore comes first if the hook runs inside the call.
        a.str("returned ").i32(1).str("a").i32(2).str("createEmptyMovieClip").op(kCallFunction);
        a.str("_name").op(kGetMember).op(kAdd2).trace();
        // Shows that the calling script goes on even when the hook threw.
        a.str("after").trace();
        EXPECT_EQ(traceOf(a.end()), c.lines) << c.throws;
    }
}

// A zlib stream of one stored block: the bytes as they are, with their checksum.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& data) {
    // A stored block has a 16-bit length, so data may have at most 65535 bytes.
    const auto n = static_cast<uint16_t>(data.size());
    // Two header bytes, a byte that marks the block as the last and as stored, then the length and
    // its complement, each low byte first. For 8 bytes of data that is 08 00 F7 FF.
    std::vector<uint8_t> z{0x78,
                           0x01,
                           0x01,
                           static_cast<uint8_t>(n),
                           static_cast<uint8_t>(n >> 8),
                           static_cast<uint8_t>(~n),
                           static_cast<uint8_t>(~n >> 8)};
    z.insert(z.end(), data.begin(), data.end());
    // The checksum is Adler-32: a starts at 1 and sums the bytes, b sums the values of a, both
    // modulo 65521.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // The checksum is written with the high byte first, b before a, unlike the block length. The
    // cast keeps the lowest 8 bits of each value.
    for (uint32_t v : {b >> 8, b, a >> 8, a})
        z.push_back(static_cast<uint8_t>(v));
    return z;
}

TEST(Script, LoadBitmapCopiesAnExportedBitmap) {
    SwfWriter w;
    // Character 1: 2 x 1 pixels, premultiplied ARGB: opaque blue, half red.
    std::vector<uint8_t> bits{1, 0, 5, 2, 0, 1, 0};
    // Four bytes to a pixel, alpha first. In the second pixel red is 0x80 because it is already
    // multiplied by the alpha of 0x80.
    auto pixels = storedZlib({0xff, 0x00, 0x00, 0xff, 0x80, 0x80, 0x00, 0x00});
    bits.insert(bits.end(), pixels.begin(), pixels.end());
    w.tag(swf::TagCode::DefineBitsLossless2, bits);
    w.tag(swf::TagCode::ExportAssets, exportBody(1, "pic"));
    ActionAssembler a;
    // Pushes the call and leaves its result on the stack, so the caller decides whether to store
    // it or trace it.
    auto load = [&](const char* name) {
        a.str(name).i32(1).str("flash").op(kGetVariable).str("display").op(kGetMember).str("BitmapData");
        a.op(kGetMember).str("loadBitmap").op(kCallMethod);
    };
    // The variable's name goes below the call, where SetVariable finds it under the result.
    a.str("b");
    load("pic");
    a.op(kSetVariable);
    for (const char* member : {"width", "height", "transparent"})
        a.str("b").op(kGetVariable).str(member).op(kGetMember).trace();
    // getPixel32 takes x and then y, so y is pushed first. The two calls read the opaque and the
    // half transparent pixel.
    for (int x : {0, 1})
        a.i32(0).i32(x).i32(2).str("b").op(kGetVariable).str("getPixel32").op(kCallMethod).trace();
    // A name that no symbol was exported under gives undefined, not an empty bitmap.
    load("nothing");
    a.trace();
    w.doAction(a.end());
    w.showFrame();
    ScriptRun run;
    play(run, w.build());
    // Pixels come back as signed 32-bit numbers with the alpha multiplication undone. Opaque blue
    // is 0xFF0000FF, or -16776961. Half red is 0x80FF0000, or -2130771968, with its red back at
    // full strength.
    EXPECT_EQ(run.lines,
              (std::vector<std::string>{"2", "1", "true", "-16776961", "-2130771968", "undefined"}));
}

// perlinNoise wants its first six arguments; its offsets move each octave.
TEST(Script, PerlinNoiseChecksItsArgumentsAndTakesOffsets) {
    ActionAssembler a;
    // Makes a bitmap of 4 by 4 pixels without transparency, filled with a colour. The arguments
    // are pushed last-first and NewMethod takes the class from flash.display.
    a.str("b").i32(0xff123456).boolean(false).i32(4).i32(4).i32(4).str("flash").op(kGetVariable);
    a.str("display").op(kGetMember).str("BitmapData").op(ActionCode::NewMethod).op(kSetVariable);
    auto call = [&](const std::vector<std::function<void()>>& pushes) {
        // The list is in the order a script would write the arguments and is walked backwards, so
        // the first one lands on top. The pushes are stored as functions so that one list can be
        // changed and used for several calls.
        for (auto it = pushes.rbegin(); it != pushes.rend(); ++it)
            (*it)();
        a.i32(static_cast<int32_t>(pushes.size()))
            .str("b")
            .op(kGetVariable)
            .str("perlinNoise")
            .op(kCallMethod);
    };
    // Reads the pixel at 0, 0 and leaves its colour on the stack for the caller.
    auto pixel = [&] { a.i32(0).i32(0).i32(2).str("b").op(kGetVariable).str("getPixel").op(kCallMethod); };
    std::vector<std::function<void()>> args = {[&] { a.i32(3); }, [&] { a.i32(3); }, [&] { a.i32(1); },
                                               [&] { a.i32(1); }, [&] { a.boolean(false); }};
    // With one argument short of six the call does nothing useful and answers -1. With six it
    // answers 0.
    call(args); // five
    a.trace();
    args.push_back([&] { a.boolean(true); }); // fractal
    call(args);
    a.trace();
    // The first pixel lies on a lattice point, where the noise is zero. Fractal noise puts zero in
    // the middle of the range, so all three channels are 127: 0x7F7F7F is 8355711.
    pixel();
    a.trace();
    // Turbulence maps a noise of zero to zero, so the lattice point would be black whether or not
    // the offsets work. The shift is what lets the test see them.
    args.back() = [&] { a.boolean(false); }; // turbulence, shifted off the lattice by half a cell
    args.push_back([&] { a.i32(7); });
    args.push_back([&] { a.boolean(false); });
    // The offsets are an array with one point for the single octave. Its x of 1.5 is half of the
    // base of 3 given as the first argument.
    args.push_back([&] {
        a.str("x")
            .num(1.5)
            .str("y")
            .i32(0)
            .i32(2)
            .op(ActionCode::InitObject)
            .i32(1)
            .op(ActionCode::InitArray);
    });
    call(args);
    a.op(kPop);
    pixel();
    // The exact colour is left open. Anything above 0 shows that the offset moved the pixel away
    // from the lattice point.
    a.i32(0).op(ActionCode::Greater).trace();
    ScriptRun run;
    SwfWriter w;
    w.doAction(a.end());
    w.showFrame();
    play(run, w.build());
    EXPECT_EQ(run.lines, (std::vector<std::string>{"-1", "0", "8355711", "true"}));
}

TEST(Script, RegisterClassAnswersFalseForWrongArguments) {
    struct Case {
        const char* what;
        std::function<void(ActionAssembler&)> push; // the second argument
        const char* answer;
    };
    // Null and undefined are accepted as well as a function, while a number or a plain object in
    // that place is turned down.
    const Case cases[] = {
        {"a function", [](ActionAssembler& a) { defineFunction(a, "", {}, {}); }, "true"},
        {"null", [](ActionAssembler& a) { a.null(); }, "true"},
        {"undefined", [](ActionAssembler& a) { a.undef(); }, "true"},
        {"a number", [](ActionAssembler& a) { a.i32(5); }, "false"},
        {"a plain object", [](ActionAssembler& a) { a.i32(0).op(kInitObject); }, "false"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        // The case pushes the second argument before registerBall adds the first one on top and
        // the count.
        c.push(a);
        registerBall(a);
        EXPECT_EQ(one(a.end()), c.answer) << c.what;
    }
    ActionAssembler tooFew;
    // Only the symbol name is passed, with a count of 1, so this tests a missing argument as
    // opposed to an undefined one.
    tooFew.str("Ball").i32(1).str("Object").op(kGetVariable).str("registerClass").op(kCallMethod).trace();
    EXPECT_EQ(one(tooFew.end()), "false");
}

TEST(Script, TimelineClipsOfARegisteredSymbolAreConstructedBeforeFrameScripts) {
    // The class is registered by the symbol's init actions; the parent
    // clip's constructor runs before its child's, both before frame 1's script.
    SwfWriter w;
    SpriteWriter inner;
    inner.showFrame();
    w.defineSprite(1, inner);
    SpriteWriter outer;
    // The inner sprite sits inside the outer one as "kid", so placing the outer clip on the root
    // makes both at once.
    outer.placeObject({.depth = 1, .characterId = 1, .name = "kid"});
    outer.showFrame();
    w.defineSprite(2, outer);
    // Two exports in one tag: a count of 2, then id 1 as "Ball" and id 2 as "Box", each name with
    // its closing zero.
    std::vector<uint8_t> exports{2, 0, 1, 0, 'B', 'a', 'l', 'l', 0, 2, 0, 'B', 'o', 'x', 0};
    w.tag(swf::TagCode::ExportAssets, exports);
    ActionAssembler init;
    defineBallClass(init);
    init.str("Ball").op(kGetVariable);
    registerBall(init);
    // Reads a member of the child through the parent. What it finds tells whether the child
    // already has its class when the parent's constructor runs.
    ActionAssembler boxCtor; // function Box() { trace("box " + this.kid.kind) }
    boxCtor.str("box ").str("this").op(kGetVariable).str("kid").op(kGetMember).str("kind").op(kGetMember);
    boxCtor.op(kAdd2).trace();
    defineFunction(init, "Box", {}, boxCtor.bytes());
    init.str("Box").op(kGetVariable).str("Box").i32(2).str("Object").op(kGetVariable);
    init.str("registerClass").op(kCallMethod).op(kPop);
    // The tag starts with the id of the sprite the actions belong to, here 1, low byte first. The
    // actions follow.
    std::vector<uint8_t> initBody{1, 0};
    auto code = init.end();
    initBody.insert(initBody.end(), code.begin(), code.end());
    // Comes before the placement in the tag order, so both classes are registered when the clips
    // are made.
    w.tag(swf::TagCode::DoInitAction, initBody);
    w.placeObject({.depth = 1, .characterId = 2, .name = "box"});
    // Asks for the same member as the constructor of Box, but later. By now it is "ball", since
    // the child has its class.
    w.doAction(ActionAssembler()
                   .str("box")
                   .op(kGetVariable)
                   .str("kid")
                   .op(kGetMember)
                   .str("kind")
                   .op(kGetMember)
                   .trace()
                   .end());
    w.showFrame();
    ScriptRun run;
    play(run, w.build());
    // The range taken below reaches five lines in and would run past the end if there were fewer.
    ASSERT_GE(run.lines.size(), 5u);
    // The parent runs first, so its child has no class yet; the child's load
    // event, queued as it was placed, comes before the script after it.
    EXPECT_EQ(std::vector<std::string>(run.lines.begin(), run.lines.begin() + 5),
              (std::vector<std::string>{"true", "box undefined", "new kid undefined", "load kid", "ball"}));
}

// x = new XML(text)
void newXml(ActionAssembler& a, const std::string& text) {
    // Leaves nothing on the stack. Each call replaces x, so the paths used in the tests start
    // there.
    a.str("x").str(text).i32(1).str("XML").op(kNewObject).op(kSetVariable);
}

// Pushes the value of a dotted path of members ("x.firstChild.nodeName").
void pushPath(ActionAssembler& a, const std::string& path) {
    // The first name is read as a variable and the others as members of what came before:
    // "x.firstChild.nodeName" becomes one GetVariable and two GetMember. A name without a dot
    // skips the loop, because find then gives npos and substr takes the whole text.
    size_t start = 0, dot = path.find('.');
    a.str(path.substr(0, dot)).op(kGetVariable);
    while (dot != std::string::npos) {
        start = dot + 1;
        dot = path.find('.', start);
        // For the last name there is no further dot, so npos is passed on as the length and means
        // the rest of the text.
        a.str(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start)).op(kGetMember);
    }
}

TEST(Script, XmlParsesPrintsAndReportsStatus) {
    struct Case {
        const char* text;
        const char* printed;
        const char* status;
    };
    // Printing normalises: quotes become double, an empty element ends in " />" and "&#65;" turns
    // into A. CDATA comes out as escaped text and comments are dropped. After an error the nodes
    // already finished stay, so "<a><b></a>" still prints both elements, while an element whose
    // own tag is broken leaves nothing.
    const Case cases[] = {
        {"<a x=\"1\" y='2'><b/>t&amp;u&#65;</a>", "<a x=\"1\" y=\"2\"><b />t&amp;uA</a>", "0"},
        {"<?xml version=\"1.0\"?><!DOCTYPE r><r/>", "<?xml version=\"1.0\"?><!DOCTYPE r><r />", "0"},
        {"<![CDATA[<x>]]><!-- gone -->", "&lt;x&gt;", "0"},
        {"<a><b></a>", "<a><b /></a>", "-9"},
        {"<a>", "<a />", "-9"},
        {"</a>", "", "-10"},
        {"<a><!-- open", "<a />", "-5"},
        {"<a x=\"1></a>", "", "-8"},
        {"<a x></a>", "", "-6"},
        {"<![CDATA[x", "", "-2"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        newXml(a, c.text);
        // The tree is printed through toString and the status read separately, since a text with
        // an error can still print something.
        a.i32(0).str("x").op(kGetVariable).str("toString").op(kCallMethod).trace();
        pushPath(a, "x.status");
        a.trace();
        EXPECT_EQ(traceOf(a.end()), (std::vector<std::string>{c.printed, c.status})) << c.text;
    }
}

TEST(Script, XmlNodesLinkAndMoveBetweenParents) {
    ActionAssembler a;
    // The source has no white space between the tags, so r has exactly the two children the paths
    // below count on.
    newXml(a, "<r><a/><b>t</b></r>");
    for (const char* path :
         {"x.firstChild.childNodes.length", "x.firstChild.lastChild.firstChild.nodeValue",
          "x.firstChild.firstChild.nextSibling.nodeName", "x.firstChild.firstChild.previousSibling",
          "x.parentNode", "x.nodeName", "x.firstChild.firstChild.nodeType",
          "x.firstChild.lastChild.firstChild.nodeType"}) {
        // Each path is walked anew from x when the script runs, so after a node has moved the same
        // path may lead to another node.
        pushPath(a, path);
        a.trace();
    }
    // a.appendChild(b) moves b under a; r.appendChild into its own child is refused.
    pushPath(a, "x.firstChild.lastChild");
    // The argument b lies below its count, and the node that gets the call is pushed after it.
    // CallMethod expects this order.
    a.i32(1);
    pushPath(a, "x.firstChild.firstChild");
    a.str("appendChild").op(kCallMethod).op(kPop);
    // Here r is the argument and its own first child receives it. Carrying that out would make a
    // ring, so the tree must print as the first move left it.
    pushPath(a, "x.firstChild");
    a.i32(1);
    pushPath(a, "x.firstChild.firstChild");
    a.str("appendChild").op(kCallMethod).op(kPop);
    a.i32(0).str("x").op(kGetVariable).str("toString").op(kCallMethod).trace();
    EXPECT_EQ(traceOf(a.end()), (std::vector<std::string>{"2", "t", "b", "null", "null", "null", "1", "3",
                                                          "<r><a><b>t</b></a></r>"}));
}

// new flash.geom.<type>(numbers...)
TEST(Script, XmlNodesAlreadyUnderTheirParentStayInPlace) {
    ActionAssembler a;
    // The order of a and b is what both calls could change, so it is compared after each of them.
    newXml(a, "<r><a/><b/></r>");
    // r.appendChild(a) and r.insertBefore(b, a) leave the order as it was.
    pushPath(a, "x.firstChild.firstChild");
    a.i32(1);
    pushPath(a, "x.firstChild");
    a.str("appendChild").op(kCallMethod).op(kPop);
    a.i32(0).str("x").op(kGetVariable).str("toString").op(kCallMethod).trace();
    pushPath(a, "x.firstChild.firstChild");
    // Pushed second and so the first argument: b is the node to insert and a the one to go in
    // front of. Both already hang under r, so b does not move ahead of a.
    pushPath(a, "x.firstChild.lastChild");
    a.i32(2);
    pushPath(a, "x.firstChild");
    a.str("insertBefore").op(kCallMethod).op(kPop);
    a.i32(0).str("x").op(kGetVariable).str("toString").op(kCallMethod).trace();
    EXPECT_EQ(traceOf(a.end()), (std::vector<std::string>{"<r><a /><b /></r>", "<r><a /><b /></r>"}));
}

void newGeom(ActionAssembler& a, const std::string& type, const std::vector<double>& numbers) {
    // Walks the numbers from the back so that the first one ends up on top, which lets callers
    // list them as a script would.
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
        a.num(*it);
    a.i32(static_cast<int32_t>(numbers.size()));
    // NewMethod takes the class name from the top, then the object that has it, then the count.
    // The new object is left on the stack for the caller.
    pushPath(a, "flash.geom");
    a.str(type).op(ActionCode::NewMethod);
}

// object.method(numbers...) on the object on top of the stack, its answer traced.
void callOnTop(ActionAssembler& a, const std::string& method, int argc) {
    // The object lies above the arguments, but CallMethod needs their count in between, so the
    // object is parked in o first. The swap puts the variable's name below the value, where
    // SetVariable wants it.
    a.str("o").op(ActionCode::StackSwap).op(kSetVariable); // o = top
    // With the object gone the arguments are on top again. argc says how many belong to the call,
    // and with 0 the method gets none.
    a.i32(argc).str("o").op(kGetVariable).str(method).op(kCallMethod).trace();
}

TEST(Script, GeometryClassesFollowTheScriptOperators) {
    struct Case {
        const char* what;
        std::function<void(ActionAssembler&)> code;
        const char* traced;
    };
    const Case cases[] = {
        {"point length",
         [](ActionAssembler& a) {
             newGeom(a, "Point", {3, 4});
             a.str("length").op(kGetMember).trace();
         },
         "5"},
        {"point add",
         [](ActionAssembler& a) {
             // The first point is pushed as the argument and the second, being on top, receives
             // the call: (1, 2) plus (3, 4).
             newGeom(a, "Point", {3, 4});
             newGeom(a, "Point", {1, 2});
             callOnTop(a, "add", 1);
         },
         "(x=4, y=6)"},
        {"point add of nothing",
         [](ActionAssembler& a) {
             newGeom(a, "Point", {1, 2});
             // No argument is passed, so the other point's coordinates are undefined and the sums
             // become NaN.
             callOnTop(a, "add", 0);
         },
         "(x=NaN, y=NaN)"},
        {"interpolate",
         [](ActionAssembler& a) {
             // The call is interpolate((0, 0), (10, 20), 0.25). The factor weighs the first point,
             // so x is 0.25 * 0 + 0.75 * 10 = 7.5 and y is 0.75 * 20 = 15.
             a.num(0.25);
             newGeom(a, "Point", {10, 20});
             newGeom(a, "Point", {0, 0});
             a.i32(3);
             pushPath(a, "flash.geom.Point");
             a.str("interpolate").op(kCallMethod).trace();
         },
         "(x=7.5, y=15)"},
        {"moving the top keeps the bottom",
         [](ActionAssembler& a) {
             newGeom(a, "Rectangle", {1, 3, 5, 7});
             a.str("r").op(ActionCode::StackSwap).op(kSetVariable);
             // The rectangle reaches from 3 to 10. Setting top to 0 leaves the lower edge at 10,
             // so the height grows from 7 to 10.
             a.str("r").op(kGetVariable).str("top").i32(0).op(kSetMember);
             a.str("r").op(kGetVariable).trace();
         },
         "(x=1, y=0, w=5, h=10)"},
        {"contains with a missing coordinate",
         [](ActionAssembler& a) {
             // Only x is given. The missing y makes the answer undefined, which is not the same as
             // false.
             a.num(1);
             newGeom(a, "Rectangle", {1, 3, 5, 7});
             callOnTop(a, "contains", 1);
         },
         "undefined"},
        {"contains outside",
         [](ActionAssembler& a) {
             // Pushed as y and then x, so the point is (1, 2). It lies on the left edge but above
             // the top at 3.
             a.num(2).num(1);
             newGeom(a, "Rectangle", {1, 3, 5, 7});
             callOnTop(a, "contains", 2);
         },
         "false"},
        {"union",
         [](ActionAssembler& a) {
             // The edges are the outermost of both: right at 3 + 7 = 10 and bottom at 5 + 9 = 14.
             // From (1, 3) that gives a width of 9 and a height of 11.
             newGeom(a, "Rectangle", {3, 5, 7, 9});
             newGeom(a, "Rectangle", {1, 3, 5, 7});
             callOnTop(a, "union", 1);
         },
         "(x=1, y=3, w=9, h=11)"},
        {"intersection",
         [](ActionAssembler& a) {
             // The edges are the innermost of both: from (3, 5) to 1 + 5 = 6 and 3 + 7 = 10, which
             // is 3 wide and 5 high.
             newGeom(a, "Rectangle", {3, 5, 7, 9});
             newGeom(a, "Rectangle", {1, 3, 5, 7});
             callOnTop(a, "intersection", 1);
         },
         "(x=3, y=5, w=3, h=5)"},
        {"matrix inverse",
         [](ActionAssembler& a) {
             // The determinant is 2 * 7 - 3 * 5 = -1, so all results are whole numbers. For
             // example tx is (5 * 11 - 7 * 9) / -1 = 8.
             newGeom(a, "Matrix", {2, 3, 5, 7, 9, 11});
             a.str("m").op(ActionCode::StackSwap).op(kSetVariable);
             // invert changes the matrix in place, so its answer is dropped and m is traced
             // afterwards.
             a.i32(0).str("m").op(kGetVariable).str("invert").op(kCallMethod).op(kPop);
             a.str("m").op(kGetVariable).trace();
         },
         "(a=-7, b=3, c=5, d=-2, tx=8, ty=-5)"},
        {"matrix moves a point",
         [](ActionAssembler& a) {
             // x is 2 * 1 + 5 * 1 + 11 = 18 and y is 3 * 1 + 7 * 1 + 13 = 23. The six numbers all
             // differ, so mixing up two of them would show.
             newGeom(a, "Point", {1, 1});
             newGeom(a, "Matrix", {2, 3, 5, 7, 11, 13});
             callOnTop(a, "transformPoint", 1);
         },
         "(x=18, y=23)"},
        {"disjoint intersection is empty",
         [](ActionAssembler& a) {
             // The second rectangle ends at (6, 10), well before this one starts, and the answer
             // is all zeros with no negative size.
             newGeom(a, "Rectangle", {30, 50, 1, 1});
             newGeom(a, "Rectangle", {1, 3, 5, 7});
             callOnTop(a, "intersection", 1);
         },
         "(x=0, y=0, w=0, h=0)"},
    };
    for (const Case& c : cases) {
        ActionAssembler a;
        c.code(a);
        EXPECT_EQ(one(a.end()), c.traced) << c.what;
    }
}

// A reference to a clip is a path: once its clip is removed its members are
// gone (nothing to call, nothing kept), and a new clip at the same path answers.
TEST(Script, AReferenceToARemovedClipFindsOnlyAClipAtItsPath) {
    ActionAssembler b;
    // Leaves the new clip on the stack, so the caller has to push a variable's name first and
    // store the clip afterwards.
    auto makeIn = [](ActionAssembler& x, int depth) { // this.createEmptyMovieClip("c", depth)
        x.i32(depth).str("c").i32(2).str("this").op(kGetVariable).str("createEmptyMovieClip").op(kCallMethod);
    };
    auto read = [](ActionAssembler& x) { x.str("r").op(kGetVariable).str("v").op(kGetMember).trace(); };
    // r = this.createEmptyMovieClip("c", 20); r.v = "first"; r.f = function () { trace("called"); };
    b.str("r");
    makeIn(b, 20);
    b.op(kSetVariable);
    // One plain value and one function are put on the clip, so that both a read and a call can be
    // tried after it is gone.
    b.str("r").op(kGetVariable).str("v").str("first").op(kSetMember);
    b.str("r").op(kGetVariable).str("f");
    b.defineFunction("", {}, ActionAssembler().str("called").trace().bytes());
    b.op(kSetMember);
    read(b);
    b.i32(0).str("r").op(kGetVariable).str("f").op(kCallMethod).op(kPop);
    // r.removeMovieClip(); then the same reads and calls, and a write that must go nowhere.
    b.i32(0).str("r").op(kGetVariable).str("removeMovieClip").op(kCallMethod).op(kPop);
    read(b);
    // Calls a function that is no longer there. It must trace nothing and must not end the script,
    // as the later lines show.
    b.i32(0).str("r").op(kGetVariable).str("f").op(kCallMethod).op(kPop);
    // If the reference kept members of its own, the read that follows would show "lost" and not
    // undefined.
    b.str("r").op(kGetVariable).str("v").str("lost").op(kSetMember);
    read(b);
    // A new clip named c: the old reference reaches it.
    b.str("n");
    // The depth differs from the first clip's and only the name is the same, so the old reference
    // can match by path alone.
    makeIn(b, 21);
    b.op(kSetVariable);
    // Written through n and read through r: "second" shows that both lead to the same clip.
    b.str("n").op(kGetVariable).str("v").str("second").op(kSetMember);
    read(b);
    EXPECT_EQ(traceOf(b.end()),
              (std::vector<std::string>{"first", "called", "undefined", "undefined", "second"}));
}

TEST(Script, EndlessLoopIsStoppedWithOneWarningAndLaterFramesStillRun) {
    SwfWriter w;
    ActionAssembler loop;
    loop.str("start").trace();
    loop.record(kJump, {0xfb, 0xff}); // jump -5: onto itself, forever
    // Can be reached only if the jump falls through, so its line must be missing from the result.
    loop.str("never").trace();
    w.doAction(loop.end());
    w.showFrame();
    w.doAction(ActionAssembler().str("frame 2").trace().end());
    w.showFrame();
    ScriptRun run;
    // The second frame runs in the same player after the first script was cut off, so the stop
    // must not carry over to later frames.
    play(run, w.build(), 2);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"start", "frame 2"}));
    ASSERT_EQ(run.warnings.size(), 1u);
    // The warning names the action at which the script was stopped, which here can only be the
    // Jump.
    EXPECT_NE(run.warnings[0].find("(at Jump)"), std::string::npos) << run.warnings[0];
}

TEST(Script, EndlessRecursionIsStoppedWithOneWarning) {
    ActionAssembler body; // function f() { f() }
    // Nothing ends the recursion and the function never gets to use its result, so the depth of
    // calls is the only thing that grows.
    body.i32(0).str("f").op(kCallFunction);
    ActionAssembler a;
    defineFunction(a, "f", {}, body.bytes());
    a.i32(0).str("f").op(kCallFunction).op(kPop);
    // Its line must not appear: the stop ends the whole script and does not merely return from the
    // innermost call.
    a.str("not reached").trace();
    SwfWriter w;
    w.doAction(a.end());
    w.showFrame();
    ScriptRun run;
    play(run, w.build());
    EXPECT_TRUE(run.lines.empty());
    // One warning for the whole chain, however many calls were open when it was stopped.
    EXPECT_EQ(run.warnings.size(), 1u);
}

TEST(Script, TextThatDoublesForeverIsStopped) {
    // s = "x"; loop: s = s + s
    ActionAssembler a;
    // Starts with 16 characters and doubles on each round, so after 20 rounds it would be over 16
    // million characters long. The loop has few steps by then, so a limit on their number alone
    // would come late.
    a.str("s").str("xxxxxxxxxxxxxxxx").op(kSetVariable);
    size_t loop = a.size();
    a.str("s").str("s").op(kGetVariable).str("s").op(kGetVariable).op(kAdd2).op(kSetVariable);
    auto back = static_cast<int16_t>(static_cast<int64_t>(loop) - static_cast<int64_t>(a.size() + 5));
    a.record(kJump, {static_cast<uint8_t>(back & 0xff), static_cast<uint8_t>((back >> 8) & 0xff)});
    SwfWriter w;
    w.doAction(a.end());
    w.showFrame();
    ScriptRun run;
    play(run, w.build());
    // Only the count is checked. Which limit stops the script is left open.
    EXPECT_EQ(run.warnings.size(), 1u);
}

TEST(Script, MalformedRecordsEndTheBlockCleanly) {
    // Each block starts with the same valid push and trace. Whatever is wrong comes after them, so
    // the good part must still have run.
    const std::vector<std::vector<uint8_t>> blocks = {
        // Push that claims 200 bytes with 3 left.
        {0x96, 0x04, 0x00, 0x00, 'o', 'k', 0x00, 0x26, 0x96, 0xC8, 0x00, 0x00, 'x', 0x00},
        // A string with no end, then a cut-off length.
        {0x96, 0x04, 0x00, 0x00, 'o', 'k', 0x00, 0x26, 0x96, 0x03, 0x00, 0x00, 'a', 'b', 0x26, 0x9D},
        // A jump far past the end, a constant index past the pool, a register past the registers.
        {0x96, 0x04, 0x00, 0x00, 'o',  'k',  0x00, 0x26, 0x96, 0x02, 0x00, 0x08, 0x09,
         0x26, 0x96, 0x02, 0x00, 0x04, 0xFF, 0x26, 0x99, 0x02, 0x00, 0xFF, 0x7F, 0x26},
    };
    for (const auto& block : blocks) {
        // Only the first line is compared, as the player may trace further values before it gives
        // up on a block. The ASSERT keeps lines[0] from being read when there is none.
        auto lines = traceOf(block);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "ok");
    }
}

TEST(Script, IntervalsFireOnThePlayerClock) {
    // setInterval(function () { trace("tick") }, 100) at 10 frames a second
    ActionAssembler body;
    body.str("tick").trace();
    ActionAssembler a;
    // The delay is the second argument and goes down first. The function is defined above it and
    // the count follows.
    a.num(100);
    defineFunction(a, "", {}, body.bytes());
    a.i32(2).str("setInterval").op(kCallFunction).op(kPop);
    // At 10 frames a second each frame lasts 100 ms, the same as the interval.
    SwfWriter w(10, {0, 2000, 0, 2000}, 10);
    w.doAction(a.end());
    w.showFrame();
    ScriptRun run;
    // Loading gives no time to the clock and each of the three ticks gives 100 ms, so the function
    // runs three times.
    play(run, w.build(), 4);
    EXPECT_EQ(run.lines, (std::vector<std::string>{"tick", "tick", "tick"}));
}

TEST(Script, RandomNumbersRepeatForASeed) {
    ActionAssembler a;
    // Five draws from a large range make it very unlikely that two seeds give the same lines by
    // chance.
    for (int i = 0; i < 5; ++i)
        a.num(1000000).op(ActionCode::RandomNumber).trace();
    SwfWriter w;
    w.doAction(a.end());
    w.showFrame();
    auto runWith = [&](uint32_t seed) {
        ScriptRun run;
        // The seed is set before play, because the script already runs while the movie loads. Each
        // call uses a player of its own, so nothing carries over from one run to the next.
        run.player.setRandomSeed(seed);
        play(run, w.build());
        return run.lines;
    };
    EXPECT_EQ(runWith(7), runWith(7));
    EXPECT_NE(runWith(7), runWith(8));
}

TEST(Script, ToStringOfObjectsUsesTheirMethod) {
    // o = {toString: function () { return "custom" }}; trace("" + o)
    ActionAssembler body;
    body.str("custom").op(kReturn);
    ActionAssembler a;
    // Two names wait on the stack: "o" for SetVariable and "toString" as the member's name. The
    // function defined next becomes the member's value.
    a.str("o").str("toString");
    defineFunction(a, "", {}, body.bytes());
    a.i32(1).op(kInitObject).op(kSetVariable);
    a.str("").str("o").op(kGetVariable).op(kAdd2).trace();
    // The first trace converts through the addition and this one through the ToString action. Both
    // must ask the object's own method.
    a.str("o").op(kGetVariable).op(kToString).trace();
    EXPECT_EQ(traceOf(a.end()), (std::vector<std::string>{"custom", "custom"}));
}

TEST(Script, ClipEventsRunOnLoadBeforeTheFirstFrameAndOnEveryFrame) {
    SwfWriter w;
    SpriteWriter sprite;
    sprite.doAction(ActionAssembler().str("clip frame").trace().end());
    sprite.showFrame();
    w.defineSprite(1, sprite);
    auto load = ActionAssembler().str("load").trace().end();
    auto enter = ActionAssembler().str("enterFrame").trace().end();
    // The bytes of the placement are written by hand up to the used events. 0x03 joins the two
    // flags of the records that follow, 0x01 for load and 0x02 for enterFrame.
    std::vector<uint8_t> place{0xA2,           // has clip actions, has name, has character
                               1,    0,        // depth 1
                               1,    0,        // character 1
                               'c',  0,        // name
                               0,    0,        // reserved
                               0x03, 0, 0, 0}; // all events used: load, enterFrame
    // Appends one record: four bytes of event flags, four bytes for the size of the actions and
    // the actions themselves. Only the low byte of the size is filled in, so the actions must stay
    // under 256 bytes.
    auto event = [&](uint8_t flags, const std::vector<uint8_t>& actions) {
        place.insert(place.end(), {flags, 0, 0, 0});                                // this record's event
        place.insert(place.end(), {static_cast<uint8_t>(actions.size()), 0, 0, 0}); // action bytes
        place.insert(place.end(), actions.begin(), actions.end());
    };
    event(0x01, load);
    event(0x02, enter);
    // Four zero bytes stand where the next record's flags would be and end the list.
    place.insert(place.end(), {0, 0, 0, 0}); // end of records
    w.tag(26, place);                        // PlaceObject2
    w.showFrame();
    ScriptRun run;
    // Three frames are the load and two ticks, which is why enterFrame comes twice and not on the
    // frame that places the clip.
    play(run, w.build(), 3);
    // A one-frame sprite shows its frame once; its enterFrame event runs on every tick.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"load", "clip frame", "enterFrame", "enterFrame"}));
}

TEST(Script, ATimelineClipHearsOnLoadOnlyWithClipEvents) {
    SwfWriter w;
    SpriteWriter sprite;
    sprite.showFrame();
    w.defineSprite(1, sprite);
    // Frame 1: MovieClip.prototype.onLoad = function () { trace("load " + this._name); }
    ActionAssembler body;
    body.str("load ").str("this").op(kGetVariable).str("_name").op(kGetMember).op(kAdd2).trace();
    ActionAssembler a;
    // The handler goes on the prototype of all clips, so both clips inherit it and only the clip
    // event sets them apart.
    a.str("MovieClip").op(kGetVariable).str("prototype").op(kGetMember).str("onLoad");
    defineFunction(a, "", {}, body.bytes());
    a.op(kSetMember);
    // The handler is set one frame ahead of the placements, so it is in place when either clip
    // loads.
    w.doAction(a.end());
    w.showFrame();
    // Frame 2: a plain clip, then one with a clip event.
    w.placeObject({.depth = 1, .characterId = 1, .name = "plain"});
    std::vector<uint8_t> place{0xA2, 2, 0, 1, 0, 'e', 0, 0, 0, 0x02, 0, 0, 0}; // named "e", enterFrame used
    // One record for enterFrame with an action size of 0. The event does nothing itself, and its
    // presence alone is what makes the clip hear onLoad.
    place.insert(place.end(), {0x02, 0, 0, 0, 0, 0, 0, 0});                    // enterFrame, no actions
    place.insert(place.end(), {0, 0, 0, 0});                                   // end of records
    w.tag(26, place);                                                          // PlaceObject2
    w.showFrame();
    ScriptRun run;
    play(run, w.build(), 3);
    // Both clips would trace their name. The plain one stays silent, and going round to the first
    // frame again adds no line.
    EXPECT_EQ(run.lines, (std::vector<std::string>{"load e"}));
}

TEST(Script, OneWarningForAFrameWhoseScriptsAllRunForever) {
    ActionAssembler loop;
    loop.record(kJump, {0xfb, 0xff}); // jump onto itself
    SwfWriter w;
    // Two endless scripts stand in the same frame. The second must not add a warning of its own.
    w.doAction(loop.end());
    w.doAction(loop.end());
    w.doAction(ActionAssembler().str("third").trace().end());
    w.showFrame();
    ScriptRun run;
    play(run, w.build());
    EXPECT_EQ(run.warnings.size(), 1u);
    EXPECT_TRUE(run.lines.empty()); // the frame's budget is spent before the third script
}

} // namespace
