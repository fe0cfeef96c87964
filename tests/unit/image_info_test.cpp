#include "engine/image_reader.h"
#include "tests/samples/sample_module.h"
#include "tests/unit/stand_in_test.h"
#include "tests/unit/test_image.h"

namespace pelloran::test {
namespace {

using ImageInfo = InitializedEngineTest;

// Replaces the previous a.dll, so a loop can read one image after another.
Result<ModuleImageInfo> read(const TestImage& image) {
  kernel().files["a.dll"] = image.file();
  return SymbolEngine::readModuleImageInfo("a.dll");
}

// A failure yields its message in place of the hex, so a failed comparison says what went wrong.
std::string blobOf(const Result<ModuleImageInfo>& result) {
  return result.succeeded() ? hex(result.value()->blob) : *result.error();
}

// An entry of a TestImage, as the blob should have it.
std::string entry(std::uint32_t size, std::uint32_t pointer) {
  // Seven 32-bit fields make 28 bytes. The fifth is the data's size, the sixth, its address, is
  // cleared, and the seventh is where the data starts in the blob.
  Bytes bytes(28);
  put(bytes, 0, 0xA1, 0xA2, 0xA3, 0xA4, size, 0, pointer);
  return hex(bytes);
}

TEST_F(ImageInfo, OfRealModulesIsExactAndTakesOneAllocation) {
  for (const char* name : {"sample", "sample-x64", "sample-x86"}) {
    SCOPED_TRACE(name);
    const SampleModule sample(name);
    AllocationMeter meter;
    const auto info =
        metered(meter, [&] { return SymbolEngine::readModuleImageInfo(sample.path); });
    ASSERT_EQ(blobOf(info), sample.blobInHex());
    EXPECT_EQ(info.value()->sizeOfImage, sample.sizeOfImage());
    // The single allocation means that the blob's full size is known before anything is copied.
    EXPECT_EQ(meter.plan.count, 1);
    EXPECT_THAT(
        script().takeCalls(),
        ElementsAre("LoadLibraryExA('" + sample.path + "', null, 0x20)",
                    "ImageNtHeader('" + sample.path + "')", "FreeLibrary('" + sample.path + "')"));
  }
}

TEST_F(ImageInfo, OfUnusualButSoundImagesIsExact) {
  // One entry takes 28 bytes, so its four bytes of data start at 28.
  const std::string usual = entry(4, 28) + "00010203";
  // Sample data mostly repeats the low byte of its address, so 0x2010 reads 10 11 12. With three
  // entries the directory ends at 84: three bytes go there, the empty entry gets 87 without adding
  // any, and the last also starts at 87. A directory of 30 bytes keeps its two odd bytes, which
  // moves the data to 30. Data at address 0 becomes zeros of the stated size.
  const struct {
    const char* name;
    TestImage image;
    std::string blob;
  } cases[] = {
      {"no directory, at a wild address", {.directory = {0xFFFFFFFF, 0}}, ""},
      {"six data directories", {.directoryCount = 6}, ""},
      {"seven data directories", {.directoryCount = 7}, usual},
      {"unaligned headers", {.ntHeaders = 0x81}, usual},
      {"less than an entry", {.directory = {0x1000, 3}}, "000000"},
      {"more than an entry", {.directory = {0x1000, 30}}, entry(4, 30) + "0000" + "00010203"},
      {"an empty entry, at a wild address",
       {.directory = {0x1000, 84}, .entries = {{0x2010, 3}, {0xFFFFFFFF, 0}, {0x1120, 2}}},
       entry(3, 84) + entry(0, 87) + entry(2, 87) + "101112" + "2021"},
      {"data that is not mapped",
       {.directory = {0x1000, 56}, .entries = {{0, 3}, {0x1120, 2}}},
       entry(3, 56) + entry(2, 59) + "000000" + "2021"},
      {"data in the headers", {.entries = {{0x80, 2}}}, entry(2, 28) + "5045"},
      {"data up to the image's end", {.entries = {{0x5FFE, 2}}}, entry(2, 28) + "feff"},
      {"data across sections out of order",
       {.sections = {{0x2000, 0x1000}, {0x1000, 0x1000}}, .entries = {{0x1FFF, 2}}},
       entry(2, 28) + "ff00"},
      {"no virtual size", {.sections = {{0x1000, 0, TestImage::readable, 0x200}}}, usual},
      {"an empty section without access", {.sections = {{0x1000, 0x200}, {0x1800, 0, 0}}}, usual},
  };
  for (const auto& [name, image, blob] : cases) {
    EXPECT_EQ(blobOf(read(image)), blob) << name;
  }
}

TEST_F(ImageInfo, OfDamagedImagesIsAnError) {
  // Several cases turn on 32-bit overflow. The directory at 0xFFFFFFF0 would end at 0xC, and data
  // at 0xFFFFFFFF at 0x1001. The total 28 + (2^32 - 28) is exactly 2^32, and 56 + 64 + (2^32 - 64)
  // would wrap to 56. The hidden pages are those where a section without access shares the page at
  // 0x1000 with a readable one.
  const std::pair<const char*, TestImage> cases[] = {
      {"unknown magic", {.magic = 0x107}},
      {"section table past the headers", {.optionalHeaderSize = 0x3000}},
      {"section table past the image", {.optionalHeaderSize = 0x7000, .sizeOfHeaders = 0x8000}},
      {"data directory past the headers", {.ntHeaders = 0xF80, .sections = {}}},
      {"directory in a gap", {.directory = {0x3000, 28}}},
      {"directory that wraps", {.directory = {0xFFFFFFF0, 28}}},
      {"directory's tail in a gap", {.directory = {0x2FFF, 2}}},
      {"data that runs into a gap", {.entries = {{0x2FFF, 2}}}},
      {"data across a gap", {.entries = {{0x2000, 0x4000}}}},
      {"data without access", {.entries = {{0x4000, 4}}}},
      {"data that wraps", {.entries = {{0xFFFFFFFF, 0x1002}}}},
      {"section past the image", {.sizeOfImage = 0x5000, .entries = {{0x5000, 4}}}},
      {"page hidden by a later section", {.sections = {{0x1000, 0x200}, {0x1FF0, 1, 0}}}},
      {"page hidden by an earlier section", {.sections = {{0x1FF0, 0, 0, 1}, {0x1000, 0x200}}}},
      {"total of 4 GiB", {.entries = {{0, 0xFFFFFFFF - 27}}}},
      {"total that wraps to little",
       {.directory = {0x1000, 56}, .entries = {{0x1100, 64}, {0, 0xFFFFFFFF - 63}}}},
  };
  for (const auto& [name, image] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(errorOf(read(image)), "Invalid debug directory, winapi error code: 193");
    // The error must not leave the module mapped.
    EXPECT_THAT(kernel().mappings, IsEmpty());
  }
}

// Windows maps no such image, and neither does the stand-in; a laxer loader might.
TEST(ImageReader, DistrustsASectionTableUnderASection) {
  for (const TestImage::Section section : {TestImage::Section{0x190, 1}, {0xF00, 1, 0}}) {
    // The reader gets the file's bytes directly, with the NT headers at 0x80, so no loader can
    // turn the image down first.
    const Bytes file = TestImage{.sections = {section}}.file();
    EXPECT_THROW(ImageReader(file.data(), &file[0x80]), DamagedImage);
  }
}

TEST_F(ImageInfo, TooLargeForMemoryThrowsAndReleasesTheMapping) {
  // The total is 28 + 0xFFFFFFFF - 28, the largest that 32 bits hold and one less than the
  // rejected 4 GiB. It passes the checks, and the meter then fails the first allocation, so the
  // test never needs that much memory.
  kernel().files["a.dll"] = TestImage{.entries = {{0, 0xFFFFFFFF - 28}}}.file();
  AllocationMeter meter{.plan = {.first = 0}};
  EXPECT_THROW((void)metered(meter, [] { return SymbolEngine::readModuleImageInfo("a.dll"); }),
               std::bad_alloc);
  EXPECT_THAT(kernel().mappings, IsEmpty());
}

TEST_F(ImageInfo, ReportsThePlatformsFailures) {
  EXPECT_EQ(errorOf(SymbolEngine::readModuleImageInfo("none.dll")),
            "LoadLibraryExA('none.dll'), winapi error code: 2");
  EXPECT_THAT(script().takeCalls(),
              ElementsAre("LoadLibraryExA('none.dll', null, 0x20)", "GetLastError()"));

  // GetLastError has to come before FreeLibrary, which could change the code.
  const Strings released = {"LoadLibraryExA('a.dll', null, 0x20)", "ImageNtHeader('a.dll')",
                            "GetLastError()", "FreeLibrary('a.dll')"};
  // No call fails in this case, so the message carries whatever code the thread had before. The
  // signature is wrong only above its low 16 bits.
  SetLastError(42);
  EXPECT_EQ(errorOf(read({.signature = 0x14550})),
            "Invalid image signature, winapi error code: 42");
  EXPECT_EQ(script().takeCalls(), released);

  script().failures["ImageNtHeader"] = 87;
  EXPECT_EQ(errorOf(read({})), "ImageNtHeader, winapi error code: 87");
  EXPECT_EQ(script().takeCalls(), released);
}

TEST(MakeImageInfo, TakesTheCallersValuesOrSignalsThatThereAreNone) {
  // The size arrives signed, and -1 stands for the unsigned 0xFFFFFFFF.
  const auto info = makeImageInfo(-1, {0xAB, 0xCD});
  ASSERT_EQ(blobOf(info), "abcd");
  EXPECT_EQ(info.value()->sizeOfImage, 0xFFFFFFFF);
  EXPECT_EQ(errorOf(makeImageInfo(0x1000, {})), "");
}

}  // namespace
}  // namespace pelloran::test
