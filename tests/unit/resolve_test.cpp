/*
 * Checks how the engine places modules in DbgHelp's address space and turns offsets into names.
 * The first resolve for a path registers the module after the previous one; later calls reuse that
 * registration and only look up addresses, each the module's base plus the offset. A symbol gives
 * its name, and without one the module's path and the offset are returned. The scripted DbgHelp
 * answers by address, so transcripts show bases and lookups exactly. Events reach the result's log
 * through onSymbolEvent, which is also tested alone.
 */
#include <dbghelp.h>

#include "engine/event_log.h"
#include "tests/unit/stand_in_test.h"

namespace pelloran::test {
namespace {

using Resolve = InitializedEngineTest;
using Names = Result<std::vector<ResolvedName>>;
using testing::FieldsAre;

Names resolve(const std::vector<std::int32_t>& offsets, std::string_view path,
              const ModuleImageInfo& info = {{}, 0x1000}) {
  return symbolEngine.resolve(offsets, path, info);
}

// A failure is reported with its message and gives an empty list, as there is no value to read
// then.
std::vector<ResolvedName> namesOf(const Names& result) {
  EXPECT_EQ(errorOf(result), "no error");
  return result.succeeded() ? *result.value() : std::vector<ResolvedName>();
}

TEST_F(Resolve, RegistersAModuleOnceAndLooksUpEveryOffset) {
  // The second field is 0 beside a symbol's name and the offset beside a bare path. An offset is
  // added as an unsigned 32-bit number: -16 is 0xFFFFFFF0, and 0x10000000 + 0xFFFFFFF0 =
  // 0x10ffffff0. The repeated 2 is looked up twice.
  EXPECT_THAT(
      namesOf(resolve({0x1F0, 0x11, -16, 2, 2}, "a.dll", {{0xAB, 0xCD}, 0x1234})),
      ElementsAre(FieldsAre("a.dll!1f0", 0), FieldsAre("a.dll", 0x11), FieldsAre("a.dll", -16),
                  FieldsAre("a.dll!2", 0), FieldsAre("a.dll!2", 0)));
  EXPECT_THAT(
      script().takeCalls(),
      ElementsAre(
          "SymLoadModuleEx(process, null, 'a.dll', null, 0x10000000, 0x1234, {24, 1, abcd, 0}, 0)",
          "SymFromAddr(process, 0x100001f0, null)", "SymFromAddr(process, 0x10000011, null)",
          "SymFromAddr(process, 0x10ffffff0, null)", "SymFromAddr(process, 0x10000002, null)",
          "SymFromAddr(process, 0x10000002, null)"));

  EXPECT_THAT(namesOf(resolve({0x1230}, "a.dll", {{0xEF}, 1})),
              ElementsAre(FieldsAre("a.dll!1230", 0)));
  EXPECT_THAT(script().calls, ElementsAre("SymFromAddr(process, 0x10001230, null)"));
}

TEST_F(Resolve, LaysModulesEndToEndByTheirExactPaths) {
  // Each base is the last one plus the last size. A.dll has size 0, so its successor gets the same
  // base, and 0x10001234 + 0xFFFFFFFF = 0x110001233 needs more than 32 bits. Paths that differ in
  // case or by "./" are different modules.
  const struct {
    std::string path;
    std::uint32_t size;
    std::string baseAndSize;
  } modules[] = {
      {"a.dll", 0x1234, "0x10000000, 0x1234"},
      {"A.dll", 0, "0x10001234, 0"},
      {"./a.dll", 0xFFFFFFFF, "0x10001234, 0xffffffff"},
      {"b.dll", 1, "0x110001233, 1"},
  };
  for (const auto& [path, size, baseAndSize] : modules) {
    EXPECT_THAT(namesOf(resolve({}, path, {{}, size})), IsEmpty());
    EXPECT_THAT(script().takeCalls(),
                ElementsAre("SymLoadModuleEx(process, null, '" + path + "', null, " + baseAndSize +
                            ", {24, 1, null, 0}, 0)"));
  }
}

TEST_F(Resolve, ReportsAFailedRegistrationWithItsLogAndTriesAgain) {
  const std::string registration =
      "SymLoadModuleEx(process, null, 'a.dll', null, 0x10000000, 0x1000, {24, 1, null, 0}, 0)";
  script().sendsEvents = true;
  // The code is 0, so the failure has to be recognized by the call's result and not by
  // GetLastError.
  script().failures["SymLoadModuleEx"] = 0;
  const auto result = resolve({2}, "a.dll");
  EXPECT_EQ(errorOf(result), "SymLoadModuleEx('a.dll'), winapi error code: 0");
  EXPECT_EQ(result.log(), "loading a.dll, code: 1\n");
  EXPECT_THAT(script().takeCalls(), ElementsAre(registration, "GetLastError()"));

  script().failures.clear();
  EXPECT_THAT(namesOf(resolve({}, "a.dll")), IsEmpty());
  // The failed attempt used up no address: the second registration asks for the same base.
  EXPECT_THAT(script().calls, ElementsAre(registration));
}

TEST_F(Resolve, NeverGivesAnotherModulesName) {
  ASSERT_TRUE(resolve({}, "a.dll").succeeded());
  ASSERT_TRUE(resolve({}, "b.dll").succeeded());
  script().takeCalls();
  // a.dll ends at 0x10001000, where b.dll begins. Offsets 0x1000 and 0x1FFF fall into b.dll and
  // are not looked up at all; 0x2000 lies past it and is, without a result. The size of 0x9000
  // comes too late to count.
  EXPECT_THAT(namesOf(resolve({0xFFF, 0x1000, 0x1FFF, 0x2000}, "a.dll", {{}, 0x9000})),
              ElementsAre(FieldsAre("a.dll", 0xFFF), FieldsAre("a.dll", 0x1000),
                          FieldsAre("a.dll", 0x1FFF), FieldsAre("a.dll", 0x2000)));
  EXPECT_THAT(script().calls, ElementsAre("SymFromAddr(process, 0x10000fff, null)",
                                          "SymFromAddr(process, 0x10002000, null)"));

  ASSERT_TRUE(resolve({}, "huge.dll", {{}, 0xFFFFFFFF}).succeeded());
  EXPECT_THAT(namesOf(resolve({-16}, "a.dll")), ElementsAre(FieldsAre("a.dll", -16)));
}

TEST_F(Resolve, ReadsAnUnterminatedNameNoFurtherThanTheBuffer) {
  // The buffer has 2088 bytes and the name starts at 84, so 2004 of the 3000 characters fit and no
  // terminator follows them.
  script().onSymbol = [](std::string& name) { name.assign(3000, 'x'); };
  EXPECT_THAT(namesOf(resolve({0}, "a.dll")), ElementsAre(FieldsAre(std::string(2004, 'x'), 0)));
}

TEST_F(Resolve, LogsTheEventsOfThisCallOnly) {
  script().sendsEvents = true;
  EXPECT_EQ(resolve({2}, "a.dll").log(), "loading a.dll, code: 1\nsearching a.dll, code: 2\n");
  // The module is registered by now, so its loading is not logged again, and the first call's
  // lines are gone. The odd offset has no symbol, but its search is still logged.
  EXPECT_EQ(resolve({3}, "a.dll").log(), "searching a.dll, code: 2\n");
  EXPECT_EQ(resolve({}, "a.dll").log(), "");
}

TEST_F(Resolve, AllocatesOnlyTheListAndItsTexts) {
  const std::vector<std::int32_t> offsets(100, 2);
  const std::string_view path = "a path too long for a short string.dll";
  // Registers the module outside the meter, so that only lookups are counted.
  ASSERT_TRUE(resolve({}, path).succeeded());
  AllocationMeter meter;
  ASSERT_TRUE(metered(meter, [&] { return resolve(offsets, path); }).succeeded());
  // One allocation for the list and one for each name, which is too long to be stored in the
  // string itself: 101 for 100 offsets. A list that grew step by step would need more.
  EXPECT_EQ(meter.plan.count, 1 + offsets.size());
}

TEST(OnSymbolEvent, WritesALineForAnEventAndDeclinesTheRest) {
  std::ostringstream log;
  // The log travels as the callback's context, a pointer passed as an integer.
  const auto send = [&](ULONG action, char* description, DWORD code) {
    IMAGEHLP_CBA_EVENT event{.severity = 3, .code = code, .desc = description, .object = nullptr};
    return onSymbolEvent(nullptr, action, reinterpret_cast<ULONG64>(&event),
                         reinterpret_cast<ULONG64>(&log));
  };
  char text[] = "text";
  // 0x10 is CBA_EVENT. A missing description still gives a line, with nothing before the comma,
  // while the other action returns FALSE and leaves the log alone.
  EXPECT_EQ(send(0x10, nullptr, 7), TRUE);
  EXPECT_EQ(send(0x11, text, 8), FALSE);
  // The code is unsigned, so it is written as 4294967295 and not as -1.
  EXPECT_EQ(send(0x10, text, 0xFFFFFFFF), TRUE);
  EXPECT_EQ(log.str(), ", code: 7\ntext, code: 4294967295\n");
}

}  // namespace
}  // namespace pelloran::test
