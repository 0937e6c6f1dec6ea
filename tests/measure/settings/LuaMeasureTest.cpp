// LuaMeasureTest.cpp - measurement scripts: results, failures, the sandbox and runaway scripts stopped.
#include "measure/settings/LuaMeasure.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <lua.hpp>

#include <chrono>
#include <filesystem>

#include "measure/settings/LuaGuards.h"

namespace {

// A point object as the measurement objects present themselves to scripts.
class PointObject final : public LuaObject {
  public:
    // The name pointer is kept, not copied, so the text must outlive the object; the tests pass
    // string literals. With hasTable false the object refuses to present itself.
    PointObject(const char* name, int x, int y, bool hasTable = true)
        : name_(name), x_(x), y_(y), hasTable_(hasTable) {}
    // On success exactly one new table is left on top of the stack; on refusal nothing has been
    // pushed. For P1 the table is {name = "P1", type = "point", pt = {{x = 10, y = 20}}}.
    bool PushLuaTable(lua_State* L) const override {
        if (!hasTable_) return false;
        lua_createtable(L, 0, 3);
        lua_pushstring(L, name_);
        lua_setfield(L, -2, "name");
        lua_pushstring(L, "point");
        lua_setfield(L, -2, "type");
        lua_createtable(L, 1, 0);
        lua_createtable(L, 0, 2);
        lua_pushinteger(L, x_);
        lua_setfield(L, -2, "x");
        lua_pushinteger(L, y_);
        lua_setfield(L, -2, "y");
        // Pops the coordinate table into slot 1 of the array below it, because Lua counts from 1.
        // The next call then pops that array into the outer table as "pt", so the order of these
        // two calls matters.
        lua_rawseti(L, -2, 1);
        lua_setfield(L, -2, "pt");
        return true;
    }

  private:
    const char* name_;
    int x_;
    int y_;
    bool hasTable_;
};

class LuaMeasureTest : public ::testing::Test {
  protected:
    LuaValue Run(const std::string& script) { return RunLuaMeasure(objects_, script, units_); }
    // Runs the script and formats its result with two decimals and angle unit 1, which shows
    // degrees. The kind matters for numbers: under LUA_ANGLE the value is taken as radians.
    std::u16string Shown(const std::string& script, uint8_t kind = LUA_REAL) {
        LuaMeasureDef def;
        def.valueType = kind;
        return FormatLuaValueText(def, Run(script), 2, 1);
    }

    // A script that must end within 2 s with an error text containing `error` (any text for ""), or with
    // the empty result of a failed top level (nullptr); the next script must then run normally.
    struct HostileCase {
        const char* script;
        const char* error;
    };
    // The ASSERT checks leave this helper but not the calling test, so one failing case skips its
    // follow-up script while the later cases still run.
    void ExpectStoppedCleanly(const HostileCase& c) {
        const auto start = std::chrono::steady_clock::now();
        const LuaValue result = Run(c.script);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.script;
        if (c.error) {
            ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.script;
            const std::string& text = std::get<std::string>(result);
            EXPECT_FALSE(text.empty()) << c.script;
            // Searching for "" matches at position 0, so an empty expected text accepts any
            // message; the check above still demands that there is one.
            EXPECT_NE(text.find(c.error), std::string::npos) << c.script << " gave " << text;
        } else {
            EXPECT_TRUE(std::holds_alternative<std::monostate>(result)) << c.script;
        }
        // Expects the fixture's three objects, so a test that replaces objects_ cannot use this
        // helper as it stands.
        EXPECT_EQ(Shown("function main(objs) return #objs end"), u"3.00") << "after " << c.script;
    }

    PointObject a_{"P1", 10, 20};
    PointObject b_{"P2", 30, 40};
    PointObject c_{"", 50, 60};
    // Holds plain pointers to the members above, which must therefore be declared first and live
    // as long as the list.
    std::vector<const LuaObject*> objects_{&a_, &b_, &c_};
    LuaUnits units_{"um", 1e6, 2000.0};
};

TEST_F(LuaMeasureTest, ResultsAndTheirTexts) {
    // Even a whole number goes through the two decimals: three objects show as 3.00.
    EXPECT_EQ(Shown("function main(objs, units) return #objs end"), u"3.00");
    EXPECT_EQ(Shown("function main(objs) return nil end"), u"ids_typemis");
    EXPECT_EQ(Shown("function main(objs) return {} end"), u"ids_typemis");
    // Lua index 2 is P2, whose y is 40, so the comparison is true.
    EXPECT_EQ(Shown("function main(objs) return objs[2].pt[1].y > 39 end"), u"ids_true");
    EXPECT_EQ(Shown("function main(objs) return false end"), u"ids_false");
    // Text that reads as a number is formatted like one, so '12.5' gains a decimal. Other text,
    // such as the joined unit string below, passes through unchanged.
    EXPECT_EQ(Shown("function main(objs) return '12.5' end"), u"12.50");
    EXPECT_EQ(
        Shown("function main(objs, u) return u.unitabbr .. '/' .. u.resolution .. '/' .. objs[1].name end"),
        u"um/2000/P1");
    EXPECT_EQ(Shown("function main(objs) return '' end"), u"");
    EXPECT_EQ(Shown("function main() return 3.14159265 end", LUA_ANGLE), u"180.00");
    // The script returns UTF-8 bytes and the shown text is UTF-16, where the last character takes
    // a surrogate pair.
    EXPECT_EQ(Shown("function main() return 'caf\xc3\xa9 \xf0\x9f\x98\x80' end"), u"caf\u00e9 \U0001F600");

    LuaMeasureDef angle;
    angle.valueType = LUA_ANGLE;
    // The last argument chooses the angle unit. Unit 2 shows pi radians as 1, a multiple of pi,
    // while unit 0 in the next check leaves radians.
    EXPECT_EQ(FormatLuaValueText(angle, 3.14159265, 0, 2), u"1");
    // Nine decimals are asked for but six are shown, so the number of decimals is capped.
    EXPECT_EQ(FormatLuaValueText(angle, 3.14159265, 9, 0), u"3.141593");
    char16_t buffer[128];
    // The 300 characters do not fit: 127 are kept, and the last of the 128 places holds the
    // terminating zero.
    FormatLuaValue(buffer, angle, std::string(300, 'x'), 2, 0);
    EXPECT_EQ(std::u16string(buffer), std::u16string(127, u'x'));
}

TEST_F(LuaMeasureTest, FailuresGiveEmptyOrTheErrorText) {
    // A chunk that does not compile and one that fails while its top level runs both give the
    // empty result. Only a failure from the call of main onwards gives an error text.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Run("function main( return 1 end")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Run("error('top level')")));
    const LuaValue missingMain = Run("x = 1");
    ASSERT_TRUE(std::holds_alternative<std::string>(missingMain));
    EXPECT_NE(std::get<std::string>(missingMain).find("attempt to call"), std::string::npos);
    // Level 0 stops Lua from putting the script position in front of the message, so the text can
    // be compared exactly.
    EXPECT_EQ(std::get<std::string>(Run("function main() error('bad value', 0) end")), "bad value");

    // One object that cannot present itself empties the whole run, although this script never
    // looks at its arguments.
    PointObject none{"N", 0, 0, false};
    objects_ = {&a_, &none};
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Run("function main() return 1 end")));
}

TEST_F(LuaMeasureTest, SandboxOffersNoWayOut) {
    // The process id in the name keeps test runs going on at the same time from seeing each
    // other's marker.
    const std::filesystem::path marker =
        std::filesystem::temp_directory_path() / ("zvlua-" + std::to_string(getpid()));
    const std::string path = marker.string();
    // Each body uses a name that the script environment leaves undefined, so Lua reports an
    // attempt to call or index a nil value. A new entry must fail in the same way to fit the check
    // below.
    for (const std::string& body :
         std::vector<std::string>{"return os.execute('touch " + path + "')",
                                  "return io.open('" + path + "', 'w')", "return require('os')",
                                  "return loadstring('return 1')()", "return load(function() return nil end)",
                                  "return dofile('" + path + "')", "return loadfile('" + path + "')",
                                  "return setfenv(1, {})", "return package.loaded", "return debug.getinfo(1)",
                                  "return ffi.C", "return jit.version", "return coroutine.create(main)"}) {
        const LuaValue result = Run("function main() " + body + " end");
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << body;
        EXPECT_NE(std::get<std::string>(result).find("nil value"), std::string::npos) << body;
    }
    // The error texts alone would not show a side effect, so the missing file confirms that
    // neither the touch command nor the open for writing took place.
    EXPECT_FALSE(std::filesystem::exists(marker));
    // The string, table and math libraries must stay usable: the three type names are joined into
    // one word.
    EXPECT_EQ(
        Shown("function main() return type(string.format) .. type(table.concat) .. type(math.sqrt) end"),
        u"functionfunctionfunction");
}

TEST_F(LuaMeasureTest, RunawayScriptsAreStopped) {
    const LuaValue loop = Run("function main() while true do end end");
    ASSERT_TRUE(std::holds_alternative<std::string>(loop));
    // On a busy machine the deadline may come before the instruction budget is spent.
    EXPECT_NE(std::get<std::string>(loop).find("limit reached"), std::string::npos);
    // The same endless loop at the top level is stopped too, but is reported like any other
    // top-level failure, with the empty result.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Run("while true do end")));

    // Asks for a billion bytes in a single call, so memory runs out at once and not by gradual
    // growth.
    const LuaValue memory = Run("function main() return #string.rep('x', 1e9) end");
    ASSERT_TRUE(std::holds_alternative<std::string>(memory));
    EXPECT_NE(std::get<std::string>(memory).find("memory"), std::string::npos);
    // Here the table grows step by step, and any error text is accepted, whichever limit ends it.
    const LuaValue table = Run("function main() local t = {} for i = 1, 1e9 do t[i] = i end return #t end");
    EXPECT_TRUE(std::holds_alternative<std::string>(table));
}

TEST_F(LuaMeasureTest, SyntaxCheckOnlyCompiles) {
    // Running this text would never return, so a prompt nullopt shows that the check stops after
    // compiling.
    EXPECT_EQ(LuaSyntaxError("while true do end"), std::nullopt);
    // Undefined or unavailable names are no syntax error; they matter only when a script runs.
    EXPECT_EQ(LuaSyntaxError("os.exit(1)"), std::nullopt);
    const auto message = LuaSyntaxError("function main( return 1 end");
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("expected"), std::string::npos) << *message;
}

// Scripts that once ended or froze the process: each now ends within the time limits with an error
// text (a failure at the top level gives the empty result), and the next script runs normally.
TEST_F(LuaMeasureTest, HostileScriptsEndWithAnErrorAndTheNextRuns) {
    // With a metamethod on _G, even the search for main can run script code: the second and third
    // cases define no main, so that lookup raises the error or loops. The pcall cases catch the
    // limit error and carry on, so it has to be raised again until the outermost level ends. In
    // the gsub cases f('a') matches 'a' and calls f('a') again without end; at the top level this
    // gives the empty result.
    const HostileCase cases[] = {
        {"setmetatable(_G, {__index = function(t, k) error('no global ' .. k, 0) end})\n"
         "function main() return undefined_name end",
         "no global undefined_name"},
        {"setmetatable(_G, {__index = function() error('lookup') end})", "lookup"},
        {"setmetatable(_G, {__index = function() while true do end end})", "limit reached"},
        {"function main() while true do pcall(function() while true do end end) end end", "limit reached"},
        {"function main() while true do pcall(function() while true do pcall(function() while true do end "
         "end) end end) end end",
         "limit reached"},
        {"function main() local p = newproxy(true) getmetatable(p).__gc = function() while true do end end "
         "return 1 end",
         "nil value"},
        {"function main() return (('a'):rep(20000):find('.-.-.-.-.-.-b')) end", "pattern too complex"},
        {"function main() return (('a'):rep(20000):match('(a*)*b')) end", "pattern too complex"},
        {"local function f(s) return (s:gsub('.', f)) end function main() return f('abc') end",
         "nested too deeply"},
        {"local function f(s) return (s:gsub('.', f)) end return f('abc')", nullptr},
        {"local t = {} function main() table.sort({3, 2, 1}, function(a, b) return table.sort({2, 1}, "
         "function() return main() end) end) end",
         "nested too deeply"},
        {"function main() print('x') end", "nil value"},
    };
    for (const HostileCase& c : cases)
        ExpectStoppedCleanly(c);
}

// Memory filled at the top level or in main, and errors caught in a loop, end by the memory cap or the
// time limit.
TEST_F(LuaMeasureTest, ScriptsFillingMemoryOrCatchingErrorsForeverAreStopped) {
    // Appending #t makes each string different, so equal strings cannot share storage and memory
    // really grows. In the last case pcall discards every result or error of string.rep, which
    // leaves the time limit to end the loop.
    const HostileCase cases[] = {
        {"local t = {} while true do t[#t + 1] = {} end", nullptr},
        {"function main() local t = {} while true do t[#t + 1] = ('x'):rep(1000) .. #t end end", ""},
        {"function main() while true do pcall(string.rep, 'x', 1e8) end end", "limit reached"},
    };
    for (const HostileCase& c : cases)
        ExpectStoppedCleanly(c);
}

TEST_F(LuaMeasureTest, PatternFunctionsStillWorkOnOrdinaryText) {
    // gsub also returns a count, but the concatenation keeps only its first value: "Q1" joined
    // with the final digits "22" gives Q122.
    EXPECT_EQ(Shown("function main(o) return o[1].name:gsub('P', 'Q') .. ('a1b22'):match('%d+$') end"),
              u"Q122");
    // The text has two runs of blanks, the second two characters long, so '%s+' is replaced twice.
    EXPECT_EQ(Shown("function main() return select(2, ('x y  z'):gsub('%s+', '')) end"), u"2.00");
    // The plain search finds the dot at 2 and the balanced pair also starts at 2, which adds up to
    // 4.
    EXPECT_EQ(Shown("function main() return ('a.b'):find('.', 1, true) + ('x(y)'):find('%b()') end"),
              u"4.00");
    EXPECT_EQ(Shown("function main() local n = 0 for w in ('one two three'):gmatch('%a+') do n = n + 1 end "
                    "return n end"),
              u"3.00");
    // Descending order gives 321, followed by 4 and 5. The closing 'x' keeps the result from
    // reading as a number, which would be shown with decimals.
    EXPECT_EQ(Shown("function main() local t = {3, 1, 2} table.sort(t, function(a, b) return a > b end) "
                    "return table.concat(t) .. tostring(4) .. string.format('%d', 5) .. 'x' end"),
              u"32145x");
    // The subject is ten times longer than those refused as too complex, yet one anchored repeat
    // is accepted: the shape of the pattern counts, not just the length of the text.
    EXPECT_EQ(Shown("function main() return ('a'):rep(200000):find('^a+$') end"), u"1.00");
}

TEST_F(LuaMeasureTest, PatternBoundGrowsPerVariableItem) {
    // The arguments are the pattern, its length and the subject length; the length must match the
    // literal, here four characters.
    EXPECT_LT(LuaPatternStepBound("^%d+", 4, 1000), 1e4);
    // Without an anchor there are about 1000 starts, and up to 1000 lengths for each of the two
    // variable items, on the order of 1e9 steps.
    EXPECT_GT(LuaPatternStepBound(".-.-b", 5, 1000), 1e8);
    // Inside the set, the escaped bracket and the star are plain characters, so nothing repeats
    // and the bound stays low.
    EXPECT_LT(LuaPatternStepBound("[%]*]x", 6, 1000), 1e4);
    EXPECT_GT(LuaPatternStepBound("%b()%1", 6, 1000), 1e8);
    EXPECT_LT(LuaPatternStepBound("%f[%w]%w", 8, 1000), 1e4);
}

TEST_F(LuaMeasureTest, BinaryChunksAreRefused) {
    // string.dump is available to scripts, so a script can produce precompiled bytes and return
    // them as text. Such bytes must be refused both when run and when checked.
    const LuaValue dumped = Run("function main() return string.dump(function() return 1 end) end");
    ASSERT_TRUE(std::holds_alternative<std::string>(dumped));
    const std::string& bytes = std::get<std::string>(dumped);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Run(bytes)));
    const auto message = LuaSyntaxError(bytes);
    ASSERT_TRUE(message);
    // "mode" comes from Lua's own message for a chunk kind that the loader was told not to accept.
    EXPECT_NE(message->find("mode"), std::string::npos) << *message;
}

}  // namespace
