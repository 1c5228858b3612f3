// File mappings backed by the paging file: shared bytes, lifetime and access.
#include <gtest/gtest.h>

#include <cstring>

#include "emu/kernel.h"
#include "windows.h"

namespace {

HANDLE NewMapping(LPCWSTR name, DWORD size, DWORD protect = PAGE_READWRITE) {
  // INVALID_HANDLE_VALUE in place of a file asks for memory backed by the paging file. The zero
  // before the size is its high half.
  return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, protect, 0, size, name);
}

// Both handles reach one object, so a byte written through one view shows in the other and in what
// emu::kernel reads by name. The second create must report that the name existed, even though it
// succeeds.
TEST(FileMapping, TwoMappingsOfOneNameShareBytesWithTheOtherProcess) {
  HANDLE a = NewMapping(u"Global\\Params", 64);
  ASSERT_NE(a, nullptr);
  HANDLE b = NewMapping(u"Global\\Params", 64);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // A length of 0 maps everything from the offset to the end.
  auto* va = static_cast<BYTE*>(MapViewOfFile(a, FILE_MAP_WRITE, 0, 0, 0));
  auto* vb = static_cast<BYTE*>(MapViewOfFile(b, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(va, nullptr);
  ASSERT_NE(vb, nullptr);
  EXPECT_NE(va, vb) << "each view has its own address";
  EXPECT_EQ(vb[5], 0) << "fresh mappings are zeroed";
  va[5] = 0x5A;
  EXPECT_EQ(vb[5], 0x5A);
  EXPECT_EQ(emu::kernel::MappingBytes(u"Global\\Params").at(5), 0x5A);
  const BYTE written[] = {1, 2, 3};
  // Three bytes at offset 61 fill 61 to 63, the last of the 64. At offset 62 they would need byte
  // 64, so the whole write is refused.
  ASSERT_TRUE(emu::kernel::WriteMapping(u"Global\\Params", 61, written));
  EXPECT_EQ(va[63], 3);
  EXPECT_FALSE(emu::kernel::WriteMapping(u"Global\\Params", 62, written)) << "past the end";
  EXPECT_TRUE(UnmapViewOfFile(va));
  EXPECT_TRUE(UnmapViewOfFile(vb));
  CloseHandle(a);
  CloseHandle(b);
}

TEST(FileMapping, TheNameGoesWithTheLastHandleWhileAViewStaysMapped) {
  HANDLE h = NewMapping(u"Kept", 16);
  auto* view = static_cast<BYTE*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 16));
  ASSERT_NE(view, nullptr);
  view[0] = 7;
  // Closing the last handle removes the name at once. The view keeps the bytes alive on its own
  // until it is unmapped.
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ(view[0], 7) << "the view stays usable";
  view[1] = 8;
  EXPECT_FALSE(emu::kernel::State(u"Kept").exists);
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, u"Kept"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // A create of the name now makes a new, zeroed mapping.
  HANDLE fresh = NewMapping(u"Kept", 16);
  ASSERT_NE(fresh, nullptr);
  // Success, and not ERROR_ALREADY_EXISTS, shows that this is a new object even though the old
  // bytes are still mapped through the first view.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  auto* other = static_cast<BYTE*>(MapViewOfFile(fresh, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other[0], 0);
  other[2] = 9;
  EXPECT_EQ(view[2], 0) << "the old view is not over the new mapping";
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_TRUE(UnmapViewOfFile(other));
  CloseHandle(fresh);
}

TEST(FileMapping, ViewsStartAtTheAllocationGranularityAndCoverWholePages) {
  // Three full 64 KB blocks and 100 bytes more, so the last block starts at 196608 and holds only
  // a small part of a page.
  HANDLE h = NewMapping(nullptr, 3 * 65536 + 100);
  ASSERT_NE(h, nullptr);
  // The offsets 4096 and 69632 lie on page boundaries but not on multiples of 65536, so page
  // alignment alone is not enough.
  for (DWORD offset : {1u, 4096u, 65535u, 65536u + 4096u}) {
    SCOPED_TRACE(offset);
    // Cleared in each round, so an error left by the round before cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(MapViewOfFile(h, FILE_MAP_READ, 0, offset, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MAPPED_ALIGNMENT));
  }
  auto* whole = static_cast<BYTE*>(MapViewOfFile(h, FILE_MAP_WRITE, 0, 0, 0));
  auto* third = static_cast<BYTE*>(MapViewOfFile(h, FILE_MAP_WRITE, 0, 2 * 65536, 100));
  // Length 0 leaves 100 bytes to map here, which is rounded up to one page of 4096.
  auto* last = static_cast<BYTE*>(MapViewOfFile(h, FILE_MAP_WRITE, 0, 3 * 65536, 0));
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(third, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(third) % 4096, 0u) << "a view starts on a page";
  // The same byte seen from two bases: 131077 in the whole view is 5 in the view that starts at
  // 131072.
  whole[2 * 65536 + 5] = 0x11;
  EXPECT_EQ(third[5], 0x11) << "the offset is where the view starts";
  // Past the 100 bytes asked for, the rest of the page is there and shared.
  third[4000] = 0x22;
  EXPECT_EQ(whole[2 * 65536 + 4000], 0x22);
  last[4095] = 0x33;  // the mapping ends 100 bytes into this page
  EXPECT_EQ(whole[3 * 65536 + 4095], 0x33);
  for (void* v : {static_cast<void*>(whole), static_cast<void*>(third), static_cast<void*>(last)})
    EXPECT_TRUE(UnmapViewOfFile(v));
  CloseHandle(h);
}

// What a view may do is limited twice: by the access the handle was opened with, and by the page
// protection given when the mapping was created. Write access does not bring read access with it.
TEST(FileMapping, WriteViewNeedsWriteAccess) {
  ASSERT_TRUE(emu::kernel::CreateMapping(u"Global\\Face", 32));
  HANDLE readOnly = OpenFileMappingW(FILE_MAP_READ, FALSE, u"Global\\Face");
  ASSERT_NE(readOnly, nullptr);
  EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  void* view = MapViewOfFile(readOnly, FILE_MAP_READ, 0, 0, 0);
  EXPECT_NE(view, nullptr);
  UnmapViewOfFile(view);
  CloseHandle(readOnly);

  HANDLE writeOnly = OpenFileMappingW(FILE_MAP_WRITE, FALSE, u"Global\\Face");
  EXPECT_EQ(MapViewOfFile(writeOnly, FILE_MAP_READ, 0, 0, 0), nullptr);
  CloseHandle(writeOnly);

  // The creator's own handle is used here, so it is the page protection that refuses the write
  // view.
  HANDLE pageReadOnly = NewMapping(nullptr, 32, PAGE_READONLY);
  EXPECT_EQ(MapViewOfFile(pageReadOnly, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(pageReadOnly);
}

TEST(FileMapping, BadArgumentsFail) {
  struct Case {
    const char* label;
    DWORD protect, high, low;
    DWORD error;
  };
  const Case cases[] = {
      {"zero size", PAGE_READWRITE, 0, 0, ERROR_INVALID_PARAMETER},
      {"no access", PAGE_NOACCESS, 0, 16, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    // The file handle is the paging-file marker and the name is null in each case, so only the
    // size or the protection can be the reason for the failure.
    EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, c.protect, c.high, c.low, nullptr), nullptr)
        << c.label;
    EXPECT_EQ(GetLastError(), c.error) << c.label;
  }
  HANDLE h = NewMapping(nullptr, 4096);
  // 65536 is a valid multiple of the granularity, so what fails is the range and not the
  // alignment. The mapping has only 4096 bytes.
  EXPECT_EQ(MapViewOfFile(h, FILE_MAP_READ, 0, 65536, 0), nullptr) << "offset past the end";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // One byte more than the mapping holds is refused, although views are otherwise rounded up to
  // whole pages.
  EXPECT_EQ(MapViewOfFile(h, FILE_MAP_READ, 0, 0, 4097), nullptr) << "longer than the mapping";
  EXPECT_EQ(MapViewOfFile(reinterpret_cast<HANDLE>(0x7770), FILE_MAP_READ, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  auto* view = static_cast<BYTE*>(MapViewOfFile(h, FILE_MAP_WRITE, 0, 0, 0));
  // A view is known by the address MapViewOfFile returned. A pointer into it is refused and the
  // view stays mapped, so the proper call below still works.
  EXPECT_FALSE(UnmapViewOfFile(view + 1)) << "only by base address";
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(view)) << "once";
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED) << "a mapping is not waitable";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(h);
}

}  // namespace
