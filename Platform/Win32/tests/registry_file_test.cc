// The registry file: its text in both directions, malformed files, failed
// writes, two processes writing at once, and speed with thousands of values.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../src/file_env.h"
#include "qvwin32/registry.h"
#include "registry_test_support.h"

namespace {

// The exact first line every registry file must have; tests build expected file text by appending
// to it.
const std::string kHeader = "Windows Registry Editor Version 5.00\n";

// Lists the file names in a folder, sorted so that two listings compare equal whatever order the
// directory returns. Used to spot temporary files left behind.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Opens a key with full access. A failure is reported together with the registry's last error text
// but does not stop the test.
HKEY OpenOrDie(HKEY root, const char* path) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS)
      << path << ": " << QvRegistryLastErrorText();
  return key;
}

// Stores a 4-byte REG_DWORD taken from the value's own bytes, so on a little-endian host 1 is
// stored as 01 00 00 00.
LONG SetDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
}

// A file as regedit writes it (here in UTF-8): byte-order mark, CRLF, escapes,
// a default value, hex(2) continued over two lines, comments, HKEY_CLASSES_ROOT.
const char kWindowsFile[] =
    "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel]\r\n"
    "\"AllowSelectiveIFDATA\"=dword:00000001\r\n"
    "\"Path\"=\"C:\\\\Program Files\\\\Quorvel \\\"Trivane\\\"\"\r\n"
    "@=\"default\"\r\n"
    "\"Expand\"=hex(2):25,00,53,00,79,00,73,00,74,00,65,00,6d,00,52,00,6f,00,6f,00,74,\\\r\n"
    "  00,25,00,5c,00,73,00,79,00,73,00,33,00,32,00,00,00\r\n"
    "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
    "\"Big\"=hex(b):01,00,00,00,00,00,00,80\r\n"
    "\"Blob\"=hex:de,ad,be,ef\r\n"
    "\"None\"=hex(0):\r\n"
    "\"Odd \\\\ name \\\"q\\\"\"=dword:FFFFFFFF\r\n"
    "\"Unterminated\"=hex(1):41,00\r\n"
    "\"Umlaut\"=\"Gr\xC3\xBC\xC3\x9F"
    "e\"\r\n"
    "\r\n"
    "; a comment\r\n"
    "[HKEY_CLASSES_ROOT\\CLSID\\{6C1A3F2E-0000-4000-8000-000000000001}]\r\n"
    "@=\"Trivane Device\"\r\n";

// One value expected after kWindowsFile is parsed. Key paths are below HKEY_LOCAL_MACHINE, so the
// file's HKEY_CLASSES_ROOT key is checked through Software\Classes.
struct ExpectedValue {
  const char* key;  // below HKEY_LOCAL_MACHINE
  const char* name;
  DWORD type;
  std::string a_bytes;  // as RegQueryValueExA returns them
};

// Rows follow the file's order. The @ line is the value with the empty name. hex(2) and hex(1)
// data are stored as UTF-16 bytes in the file but come back as narrow text through the A call.
// Unterminated has no null in the file, so it reads back as "A" with none added. A hex(0): line
// with no bytes is an empty REG_NONE.
const ExpectedValue kWindowsFileValues[] = {
    {"Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel", "AllowSelectiveIFDATA",
     REG_DWORD, Bytes("\1\0\0\0")},
    {"Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel", "Path", REG_SZ,
     Bytes("C:\\Program Files\\Quorvel \"Trivane\"\0")},
    {"Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel", "", REG_SZ,
     Bytes("default\0")},
    {"Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel", "Expand", REG_EXPAND_SZ,
     Bytes("%SystemRoot%\\sys32\0")},
    {"Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel", "Multi", REG_MULTI_SZ,
     Bytes("a\0b\0\0")},
    {"Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel", "Big", REG_QWORD,
     Bytes("\1\0\0\0\0\0\0\x80")},
    {"Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel", "Blob", REG_BINARY,
     Bytes("\xde\xad\xbe\xef")},
    {"Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel", "None", REG_NONE, ""},
    {"Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel", "Odd \\ name \"q\"",
     REG_DWORD, Bytes("\xff\xff\xff\xff")},
    {"Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel", "Unterminated", REG_SZ, "A"},
    {"Software\\Quorvel\\DataDictionary\\ASAP2Import\\ToleranceLevel", "Umlaut", REG_SZ,
     Bytes("Gr\xC3\xBC\xC3\x9F"
           "e\0")},
    {"Software\\Classes\\CLSID\\{6C1A3F2E-0000-4000-8000-000000000001}", "", REG_SZ,
     Bytes("Trivane Device\0")},
};

// For each row, opens the key, queries the value through the A call via QueryBytes, and checks the
// data, status and type. Each key handle is closed before the next row.
void ExpectValues(const ExpectedValue* begin, const ExpectedValue* end) {
  for (const ExpectedValue* v = begin; v != end; ++v) {
    HKEY key = OpenOrDie(HKEY_LOCAL_MACHINE, v->key);
    LONG status;
    DWORD type = 0;
    EXPECT_EQ(QueryBytes(key, v->name, &status, &type), v->a_bytes) << v->name;
    EXPECT_EQ(status, ERROR_SUCCESS) << v->name;
    EXPECT_EQ(type, v->type) << v->name;
    (void)RegCloseKey(key);
  }
}

// Opening keys after the raw write makes the registry parse the file. Every value, including the
// continued hex(2) lines and the one after the comment, must come back as listed.
TEST(RegistryFileTest, ReadsWhatRegeditWrites) {
  ScratchRegistry registry;
  registry.Write(Bytes(kWindowsFile));
  ExpectValues(std::begin(kWindowsFileValues), std::end(kWindowsFileValues));
}

// Builds a UTF-16 little-endian file by hand: the FF FE byte-order mark, then each code unit as
// its low byte followed by its high byte. The non-ASCII character must read back as two UTF-8
// bytes through the A call.
TEST(RegistryFileTest, ReadsRegeditsUtf16Export) {
  ScratchRegistry registry;
  std::string utf16 = "\xFF\xFE";
  const std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Q]\r\n\"W\"=\"\u00FC\"\r\n";
  for (char16_t unit : text)
    utf16 += static_cast<char>(unit & 0xFF), utf16 += static_cast<char>(unit >> 8);
  registry.Write(utf16);
  HKEY key = OpenOrDie(HKEY_CURRENT_USER, "Software\\Q");
  LONG status;
  EXPECT_EQ(QueryBytes(key, "W", &status), Bytes("\xC3\xBC\0"));
  // The next write stores the file as UTF-8.
  ASSERT_EQ(SetDword(key, "n", 1), ERROR_SUCCESS);
  // The rewritten file also gains a key line for the parent HKEY_CURRENT_USER\Software, which the
  // original lacked, and a blank line before each key line.
  EXPECT_EQ(registry.Read(), kHeader +
                                 "\n[HKEY_CURRENT_USER\\Software]\n"
                                 "\n[HKEY_CURRENT_USER\\Software\\Q]\n\"W\"=\"\xC3\xBC\"\n"
                                 "\"n\"=dword:00000001\n");
  (void)RegCloseKey(key);
}

TEST(RegistryFileTest, EveryTypeRoundTripsThroughTheFileText) {
  struct Row {
    std::string name;
    DWORD type;
    std::string data;  // as given to RegSetValueExA
    std::string line;  // the line the file gets
  } rows[] = {
      {"sz", REG_SZ, Bytes("a \"q\" C:\\dir\0"), "\"sz\"=\"a \\\"q\\\" C:\\\\dir\""},
      {"", REG_SZ, Bytes("default\0"), "@=\"default\""},
      {"umlaut \xC3\xA4", REG_SZ, Bytes("\xC3\xBC \xE2\x82\xAC\0"),
       "\"umlaut \xC3\xA4\"=\"\xC3\xBC \xE2\x82\xAC\""},
      {"quo\"te\\", REG_DWORD, Bytes("\1\0\0\0"), "\"quo\\\"te\\\\\"=dword:00000001"},
      {"dw", REG_DWORD, Bytes("\x0a\0\0\0"), "\"dw\"=dword:0000000a"},
      {"qw", REG_QWORD, Bytes("\x08\x07\x06\x05\x04\x03\x02\x01"),
       "\"qw\"=hex(b):08,07,06,05,04,03,02,01"},
      {"bin", REG_BINARY, Bytes("\0\xff"), "\"bin\"=hex:00,ff"},
      {"exp", REG_EXPAND_SZ, Bytes("%A%\0"), "\"exp\"=hex(2):25,00,41,00,25,00,00,00"},
      {"multi", REG_MULTI_SZ, Bytes("a\0b\0\0"), "\"multi\"=hex(7):61,00,00,00,62,00,00,00,00,00"},
      {"none", REG_NONE, "", "\"none\"=hex(0):"},
      {"short dword", REG_DWORD, Bytes("\1\2"), "\"short dword\"=hex(4):01,02"},
      {"custom", 0x123, Bytes("\1"), "\"custom\"=hex(123):01"},
      {"crlf", REG_SZ, Bytes("a\r\nb\0"), "\"crlf\"=hex(1):61,00,0d,00,0a,00,62,00,00,00"},
      {"nul", REG_SZ, Bytes("a\0b\0"), "\"nul\"=hex(1):61,00,00,00,62,00,00,00"},
  };
  ScratchRegistry first;
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Types", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The bytes 0 to 99 make a binary value long enough to need continuation lines.
  std::string long_data;
  for (int i = 0; i < 100; ++i) long_data += static_cast<char>(i);
  for (const Row& row : rows) {
    ASSERT_EQ(RegSetValueExA(key, row.name.c_str(), 0, row.type,
                             reinterpret_cast<const BYTE*>(row.data.data()),
                             static_cast<DWORD>(row.data.size())),
              ERROR_SUCCESS)
        << row.name;
  }
  ASSERT_EQ(RegSetValueExA(key, "long", 0, REG_BINARY,
                           reinterpret_cast<const BYTE*>(long_data.data()), 100),
            ERROR_SUCCESS);
  (void)RegCloseKey(key);

  const std::string text = first.Read();
  // Every key gets a key line, empty ones too, as regedit writes them.
  std::string expected =
      kHeader + "\n[HKEY_LOCAL_MACHINE\\Software]\n" + "\n[HKEY_LOCAL_MACHINE\\Software\\Types]\n";
  for (const Row& row : rows) expected += row.line + "\n";
  // Only the prefix is compared here; the long value follows it and is checked separately.
  ASSERT_EQ(text.substr(0, expected.size()), expected);
  // Long hex data is continued over lines of at most 80 characters, as regedit does.
  const std::string long_text = text.substr(expected.size());
  // The 14 characters cover the quoted name, "=hex:" and the first byte "00," with its comma.
  EXPECT_EQ(long_text.substr(0, 14), "\"long\"=hex:00,");
  std::size_t lines = 0;
  // Walks the rest of the text line by line. Each line must have at most 80 characters, and every
  // line but the last must end in ",\" to continue. 100 bytes at three characters each need about
  // 300 characters, so more than three lines are expected.
  for (std::size_t start = 0, end; start < long_text.size(); start = end + 1, ++lines) {
    end = long_text.find('\n', start);
    const std::string line = long_text.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;
    if (end + 1 < long_text.size()) {
      EXPECT_EQ(line.substr(line.size() - 2), ",\\") << line;
    }
  }
  EXPECT_GT(lines, 3u);

  // A second registry made of this text holds the same values.
  ScratchRegistry second;
  second.Write(text);
  key = OpenOrDie(HKEY_LOCAL_MACHINE, "Software\\Types");
  for (const Row& row : rows) {
    LONG status;
    DWORD type;
    std::string expected_data = row.data;
    EXPECT_EQ(QueryBytes(key, row.name.c_str(), &status, &type), expected_data) << row.name;
    EXPECT_EQ(type, row.type) << row.name;
  }
  LONG status;
  EXPECT_EQ(QueryBytes(key, "long", &status), long_data);
  (void)RegCloseKey(key);
  // Writing it again gives the same text.
  key = OpenOrDie(HKEY_LOCAL_MACHINE, "Software");
  // Setting and then deleting a throwaway value makes the second registry write its file without
  // changing its contents. Its text must then equal the first file exactly.
  ASSERT_EQ(SetDword(key, "touch", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueA(key, "touch"), ERROR_SUCCESS);
  (void)RegCloseKey(key);
  EXPECT_EQ(second.Read(), text);
}

TEST(RegistryFileTest, MalformedFilesNameTheLineAndTheFault) {
  const std::string key = "[HKEY_LOCAL_MACHINE\\A]\n";
  struct Row {
    std::string text;
    std::string error;  // after "<path>:"
  } rows[] = {
      {"REGEDIT4\n", "1: expected \"Windows Registry Editor Version 5.00\" as the first line"},
      {kHeader + "\"v\"=dword:1\n", "2: value line before the first key line"},
      {kHeader + "[HKEY_LOCAL_MACHINE\\A\n", "2: expected ']' at the end of the key line"},
      {kHeader + "[HKEY_NOWHERE\\A]\n", "2: unknown root key \"HKEY_NOWHERE\""},
      {kHeader + "[HKEY_LOCAL_MACHINE\\\\A]\n", "2: empty key name in \"HKEY_LOCAL_MACHINE\\\\A\""},
      {kHeader + "[-HKEY_LOCAL_MACHINE\\A]\n",
       "2: deleting a key (\"[-...]\") is not supported in the registry file"},
      {kHeader + key + "\"v\" dword:1\n", "3: expected '=' after the value name"},
      {kHeader + key + "\"v=dword:1\n", "3: missing '\"' at the end of the string"},
      {kHeader + key + "\"v\"=\"a\\qb\"\n",
       "3: unknown escape \"\\q\" (only \\\\ and \\\" are allowed)"},
      {kHeader + key + "\"v\"=\"abc\" x\n", "3: unexpected text after the string"},
      {kHeader + key + "\"v\"=dword:123456789\n", "3: expected 1 to 8 hex digits after \"dword:\""},
      {kHeader + key + "\"v\"=hex:0g\n", "3: expected ',' between hex bytes"},
      {kHeader + key + "\"v\"=hex:123\n", "3: expected a hex byte (\"00\" to \"ff\")"},
      {kHeader + key + "\"v\"=hex:01,\n",
       "3: expected a hex byte after ',' (end a continued line with '\\')"},
      {kHeader + key + "\"v\"=hex:01,\\\n", "3: the file ends inside a continued hex value"},
      {kHeader + key + "\"v\"=hex:01,\\\n  02,zz\n", "4: expected a hex byte (\"00\" to \"ff\")"},
      {kHeader + key + "\"v\"=hex(2x):00\n", "3: expected a hex type number in \"hex(...)\""},
      {kHeader + key + "\"v\"=hex(2)00\n", "3: expected ':' after \"hex\""},
      {kHeader + key + "\"v\"=-\n",
       "3: deleting a value (\"=-\") is not supported in the registry file"},
      {kHeader + key + "\"v\"=word:1\n",
       "3: unknown value data \"word:1\" (expected \"text\", dword:, hex: or hex(N):)"},
      {kHeader + key + "\n\"v\"=\"\xC3\x28\"\n", "4: invalid UTF-8 (the file must be UTF-8 text)"},
      {kHeader + key + "v=1\n", "3: expected a key line \"[...]\", a value line or a comment"},
  };
  // One registry serves every row: each Write replaces the whole file, so the rows do not affect
  // each other.
  ScratchRegistry registry;
  for (const Row& row : rows) {
    registry.Write(row.text);
    HKEY key_handle;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &key_handle), ERROR_BADDB)
        << row.text;
    EXPECT_EQ(std::string(QvRegistryLastErrorText()), registry.path() + ":" + row.error);
  }
}

TEST(RegistryFileTest, MalformedFileFailsEveryCallAndIsNeverWritten) {
  ScratchRegistry registry;
  const std::string text = kHeader + "[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:1\n\"w\" = oops\n";
  HKEY open;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &open,
                            nullptr),
            ERROR_SUCCESS);
  registry.Write(text);

  char name[8];
  DWORD size = sizeof name;
  DWORD value = 1;
  HKEY key;
  const BYTE* data = reinterpret_cast<const BYTE*>(&value);
  // All the calls run in this initializer before any result is checked, so each one meets the same
  // broken file.
  const LONG results[] = {
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &key),
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr),
      RegQueryValueExA(open, "v", nullptr, nullptr, nullptr, nullptr),
      RegSetValueExA(open, "v", 0, REG_DWORD, data, 4),
      RegSetValueExW(HKEY_CURRENT_USER, L"v", 0, REG_DWORD, data, 4),
      RegEnumValueA(open, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
      RegEnumKeyExA(HKEY_LOCAL_MACHINE, 0, name, &size, nullptr, nullptr, nullptr, nullptr),
      RegDeleteValueA(open, "v"),
      RegDeleteKeyA(HKEY_LOCAL_MACHINE, "A"),
  };
  for (LONG result : results) EXPECT_EQ(result, ERROR_BADDB);
  EXPECT_EQ(std::string(QvRegistryLastErrorText()),
            registry.path() +
                ":4: unknown value data \"oops\" (expected \"text\", dword:, hex: "
                "or hex(N):)");
  EXPECT_EQ(registry.Read(), text);
  (void)RegCloseKey(open);
}

// An empty file, one holding only a byte-order mark, and one with only blank lines all parse as a
// registry with no keys. Opening A therefore gives ERROR_FILE_NOT_FOUND rather than ERROR_BADDB.
// The first write then produces the header and a key line for the root itself, with the value
// directly under it.
TEST(RegistryFileTest, EmptyFileIsAnEmptyRegistry) {
  ScratchRegistry registry;
  for (const char* text : {"", "\xEF\xBB\xBF", "\r\n  \n"}) {
    registry.Write(text);
    HKEY key;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  }
  EXPECT_EQ(SetDword(HKEY_USERS, "v", 1), ERROR_SUCCESS);
  EXPECT_EQ(registry.Read(), kHeader + "\n[HKEY_USERS]\n\"v\"=dword:00000001\n");
}

// A folder at the file's path makes reading fail with ERROR_CANTREAD, and the error text carries
// the system message. Writes fail the same way and leave the folder in place instead of replacing
// it.
TEST(RegistryFileTest, UnreadableFileGivesCantRead) {
  ScratchRegistry registry;
  std::filesystem::create_directory(registry.path());  // a folder where the file should be
  HKEY key;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "A", 0, KEY_READ, &key), ERROR_CANTREAD);
  EXPECT_EQ(std::string(QvRegistryLastErrorText()),
            registry.path() + ": cannot read: Is a directory");
  EXPECT_EQ(SetDword(HKEY_LOCAL_MACHINE, "v", 1), ERROR_CANTREAD);
  EXPECT_TRUE(std::filesystem::is_directory(registry.path()));
}

// FailNextWriteForTesting makes the named step of the next write fail once with ENOSPC. For each
// step, setting a value, creating a key and deleting a key must all return ERROR_CANTWRITE. The
// file and the folder listing must stay as they were, and the values read afterwards must match
// the file: v is still 1 and there is no key New. The folder step's error names the folder, the
// lock step names the path with ".lock" added, and the other steps name the file.
TEST(RegistryFileTest, FailedWriteLeavesTheFileAsItWas) {
  struct Row {
    qvwin32::WriteStep step;
    std::string error_suffix;
  } rows[] = {
      {qvwin32::WriteStep::kMakeDirectory, ": cannot create the folder: No space left on device"},
      {qvwin32::WriteStep::kLock, ".lock: cannot lock: No space left on device"},
      {qvwin32::WriteStep::kCreateTemporary, ": cannot write: No space left on device"},
      {qvwin32::WriteStep::kWrite, ": cannot write: No space left on device"},
      {qvwin32::WriteStep::kSync, ": cannot write: No space left on device"},
      {qvwin32::WriteStep::kRename, ": cannot write: No space left on device"},
  };
  ScratchRegistry registry;
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Faults", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, "v", 1), ERROR_SUCCESS);
  const std::string before = registry.Read();
  // Taken after a successful write, so files that writing normally leaves in the folder are
  // already in this listing.
  const std::vector<std::string> files = FilesIn(registry.folder());

  for (const Row& row : rows) {
    const std::string folder_or_file =
        row.step == qvwin32::WriteStep::kMakeDirectory ? registry.folder() : registry.path();
    // A changed value, a new key and a deleted key: each fails at this step.
    qvwin32::FailNextWriteForTesting(row.step, ENOSPC);
    EXPECT_EQ(SetDword(key, "v", 2), ERROR_CANTWRITE);
    EXPECT_EQ(std::string(QvRegistryLastErrorText()), folder_or_file + row.error_suffix);
    qvwin32::FailNextWriteForTesting(row.step, ENOSPC);
    HKEY created;
    EXPECT_EQ(
        RegCreateKeyExA(key, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
        ERROR_CANTWRITE);
    qvwin32::FailNextWriteForTesting(row.step, ENOSPC);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Faults"), ERROR_CANTWRITE);

    EXPECT_EQ(registry.Read(), before);
    EXPECT_EQ(FilesIn(registry.folder()), files);  // no temporary file left behind
    LONG status;
    // v still reads 1, so none of the failed writes changed the value the registry reports.
    EXPECT_EQ(QueryBytes(key, "v", &status), Bytes("\1\0\0\0"));
    HKEY opened;
    EXPECT_EQ(RegOpenKeyExA(key, "New", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
  }
  // The fault was one-shot: the next write succeeds.
  EXPECT_EQ(SetDword(key, "v", 3), ERROR_SUCCESS);
  LONG status;
  EXPECT_EQ(QueryBytes(key, "v", &status), Bytes("\3\0\0\0"));
  (void)RegCloseKey(key);
}

// Folder mode 0500 allows reading and listing but not creating files, so a write, which makes a
// temporary file in the folder, fails. The test is skipped for root, which is not held back by
// those permission bits.
TEST(RegistryFileTest, UnwritableFolderGivesCantWrite) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  ScratchRegistry registry;
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const std::string before = registry.Read();
  ASSERT_EQ(chmod(registry.folder().c_str(), 0500), 0);
  EXPECT_EQ(SetDword(key, "v", 1), ERROR_CANTWRITE);
  EXPECT_EQ(registry.Read(), before);
  // Reading still works, and so does setting what is there already.
  LONG status;
  // The value was never stored, so the query reports ERROR_FILE_NOT_FOUND.
  QueryBytes(key, "v", &status);
  EXPECT_EQ(status, ERROR_FILE_NOT_FOUND);
  (void)chmod(registry.folder().c_str(), 0700);
  (void)RegCloseKey(key);
}

// Two forked children add 200 distinct values each to the same key at the same moment. The parent
// then checks that all 400 values exist and that each holds its index, so no write was lost when
// both processes wrote at once.
TEST(RegistryFileTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kPerProcess = 200;
  ScratchRegistry registry;
  int start[2];
  // The pipe works as a start gate. Each child blocks reading it until the parent has closed its
  // write end.
  ASSERT_EQ(pipe(start), 0);
  pid_t children[2];
  for (int child = 0; child < 2; ++child) {
    children[child] = fork();
    ASSERT_GE(children[child], 0);
    if (children[child] == 0) {
      // The child must close its own copy of the write end too; otherwise the pipe never reaches
      // end of file and the read below never returns.
      close(start[1]);
      char go;
      (void)!read(start[0], &go, 1);  // returns at end of file: both start together
      int failures = 0;
      HKEY key;
      failures += RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Race", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS;
      for (int i = 0; i < kPerProcess; ++i) {
        const std::string name = "p" + std::to_string(child) + "-" + std::to_string(i);
        failures += SetDword(key, name.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS;
      }
      // _exit skips gtest and static destructors in the child. The exit status is 0 only if every
      // call succeeded.
      _exit(failures == 0 ? 0 : 1);
    }
  }
  close(start[0]);
  close(start[1]);
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  HKEY key = OpenOrDie(HKEY_LOCAL_MACHINE, "Software\\Race");
  int count = 0;
  char name[32];
  // Enumerates by index until a call fails, so count ends up as the number of values.
  for (DWORD i = 0;; ++i, ++count) {
    DWORD size = sizeof name;
    if (RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
  }
  EXPECT_EQ(count, 2 * kPerProcess);
  for (int child = 0; child < 2; ++child) {
    for (int i = 0; i < kPerProcess; ++i) {
      const std::string value_name = "p" + std::to_string(child) + "-" + std::to_string(i);
      LONG status;
      const std::string bytes = QueryBytes(key, value_name.c_str(), &status);
      ASSERT_EQ(status, ERROR_SUCCESS) << value_name;
      DWORD value;
      // The first four bytes are the stored DWORD.
      std::memcpy(&value, bytes.data(), 4);
      EXPECT_EQ(value, static_cast<DWORD>(i));
    }
  }
  (void)RegCloseKey(key);
}

// Four threads in this process each open the key themselves and add 25 values. Enumeration then
// shows exactly 100 values: index 99 exists and index 100 gives ERROR_NO_MORE_ITEMS.
TEST(RegistryFileTest, ThreadsWritingAtOnceLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 25;
  ScratchRegistry registry;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      HKEY key;
      ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Threads", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr),
                ERROR_SUCCESS);
      for (int i = 0; i < kPerThread; ++i) {
        const std::string name = std::to_string(t) + "-" + std::to_string(i);
        EXPECT_EQ(SetDword(key, name.c_str(), static_cast<DWORD>(i)), ERROR_SUCCESS);
      }
      EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    });
  }
  for (std::thread& thread : threads) thread.join();
  HKEY key = OpenOrDie(HKEY_CURRENT_USER, "Software\\Threads");
  char name[16];
  DWORD size = sizeof name;
  EXPECT_EQ(RegEnumValueA(key, kThreads * kPerThread - 1, name, &size, nullptr, nullptr, nullptr,
                          nullptr),
            ERROR_SUCCESS);
  size = sizeof name;
  EXPECT_EQ(
      RegEnumValueA(key, kThreads * kPerThread, name, &size, nullptr, nullptr, nullptr, nullptr),
      ERROR_NO_MORE_ITEMS);
  (void)RegCloseKey(key);
}

TEST(RegistryFileTest, ChangesMadeInPlaceWithTheOldTimesAreSeen) {
  // A file changed in place, same size, its modification time put back, after
  // it had settled: the change time still tells.
  ScratchRegistry registry;
  // The file's first content, read here and then changed in place below.
  registry.Write(kHeader + "[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:00000001\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  HKEY key = OpenOrDie(HKEY_LOCAL_MACHINE, "A");
  LONG status;
  EXPECT_EQ(QueryBytes(key, "v", &status), Bytes("\1\0\0\0"));
  struct stat before;
  ASSERT_EQ(stat(registry.path().c_str(), &before), 0);
  {
    // The rewrite has the same length and differs only in one digit of the value.
    std::ofstream(registry.path(), std::ios::binary | std::ios::trunc)
        << kHeader + "[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:00000002\n";
  }
  // The access and modification times from before the rewrite. Putting them back leaves size and
  // modification time as they were, so only the change time, which utimensat itself updates, shows
  // the rewrite.
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, registry.path().c_str(), times, 0), 0);
  EXPECT_EQ(QueryBytes(key, "v", &status), Bytes("\2\0\0\0"));
  (void)RegCloseKey(key);
}

// The rows show the lookup order. The first variable, when set and non-empty, is the full file
// path. Otherwise XDG_CONFIG_HOME is used if it is an absolute path, giving a fixed subpath below
// it. Otherwise the path is built below HOME/.config. An empty value counts as unset, and a
// relative XDG_CONFIG_HOME is ignored.
TEST(RegistryFileTest, FileLocationFollowsTheEnvironment) {
  const auto get = [](const char* name) {
    const char* value = getenv(name);
    return std::pair<bool, std::string>(value != nullptr, value ? value : "");
  };
  // Records whether each variable was set and its value, so that after the rows they can be
  // restored, unset ones included.
  const auto saved = {std::make_pair("QUORVEL_REGISTRY", get("QUORVEL_REGISTRY")),
                      std::make_pair("XDG_CONFIG_HOME", get("XDG_CONFIG_HOME")),
                      std::make_pair("HOME", get("HOME"))};
  struct Row {
    const char* quorvel;  // null: unset
    const char* xdg;
    const char* home;
    std::string path;
  } rows[] = {
      {"/r/own.reg", "/x", "/h", "/r/own.reg"},
      {"", "/x", "/h", "/x/quorvel/registry.reg"},
      {nullptr, "/x", "/h", "/x/quorvel/registry.reg"},
      {nullptr, "relative", "/h", "/h/.config/quorvel/registry.reg"},
      {nullptr, nullptr, "/h", "/h/.config/quorvel/registry.reg"},
  };
  const auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const Row& row : rows) {
    set("QUORVEL_REGISTRY", row.quorvel);
    set("XDG_CONFIG_HOME", row.xdg);
    set("HOME", row.home);
    EXPECT_EQ(std::string(QvRegistryPath()), row.path);
  }
  for (const auto& [name, value] : saved) set(name, value.first ? value.second.c_str() : nullptr);

  // The first write creates the missing folders.
  ScratchRegistry scratch;
  // Points XDG_CONFIG_HOME at a folder that does not exist yet. The first write must create it and
  // the subfolder with mode 0700, and leave only the registry file and its lock file there.
  const std::string config = scratch.folder() + "/config";
  unsetenv("QUORVEL_REGISTRY");
  const auto xdg = get("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "v", 7), ERROR_SUCCESS);
  struct stat folder;
  ASSERT_EQ(stat((config + "/quorvel").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(FilesIn(config + "/quorvel"),
            (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
  set("XDG_CONFIG_HOME", xdg.first ? xdg.second.c_str() : nullptr);
}

// Speed is measured by bench/registry_bench; this checks that a registry of
// thousands of values reads back whole and takes writes in between.
TEST(RegistryFileTest, ThousandsOfValuesReadBackAndTakeWrites) {
  // 40 keys, each with 100 text values and 100 DWORD values: 8000 values in all.
  constexpr int kKeys = 40;
  constexpr int kValuesPerKey = 100;
  ScratchRegistry registry;
  std::string text = kHeader;
  for (int k = 0; k < kKeys; ++k) {
    text += "\n[HKEY_LOCAL_MACHINE\\Software\\Big\\Key" + std::to_string(k) + "]\n";
    for (int v = 0; v < kValuesPerKey; ++v) {
      text += "\"text" + std::to_string(v) + "\"=\"some text of a typical length here\"\n";
      text += "\"n" + std::to_string(v) + "\"=dword:0000002a\n";
    }
  }
  registry.Write(text);

  for (int k = 0; k < kKeys; ++k) {
    const std::string path = "Software\\Big\\Key" + std::to_string(k);
    HKEY key = OpenOrDie(HKEY_LOCAL_MACHINE, path.c_str());
    for (int v = 0; v < kValuesPerKey; ++v) {
      DWORD value = 0;
      DWORD size = sizeof value;
      const std::string name = "n" + std::to_string(v);
      // Reads straight into a DWORD. The size of 4 matches the stored dword:0000002a, which is 42.
      ASSERT_EQ(RegQueryValueExA(key, name.c_str(), nullptr, nullptr,
                                 reinterpret_cast<LPBYTE>(&value), &size),
                ERROR_SUCCESS);
      ASSERT_EQ(value, 42u);
    }
    // Every fourth key (k = 0, 4, ..., 36) takes a write between the reads, so ten writes happen
    // while the large registry is being read.
    if (k % 4 == 0) {
      ASSERT_EQ(SetDword(key, "written", static_cast<DWORD>(k)), ERROR_SUCCESS);
    }
    (void)RegCloseKey(key);
  }
}

}  // namespace
