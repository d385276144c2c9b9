// The tolerance settings read from the registry and handed to the parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "a2l_test_support.h"
#include "qvwin32/registry.h"
#include "src/tolerance_settings.h"

using namespace a2ltest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// What the settings handed to the parser library.
std::vector<std::string> g_calls;

void RecordSyntax(uint32_t bits) { g_calls.push_back("syntax " + std::to_string(bits)); }
void RecordChars(const char* chars) { g_calls.push_back(std::string("chars ") + chars); }
void RecordIfData(const char* name) { g_calls.push_back(std::string("if_data ") + name); }

// Each test starts with an empty call log and a library whose three entry points are the
// recorders.
class ToleranceSettings : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    g_calls.clear();
    library_.allow_special_syntax = RecordSyntax;
    library_.allow_special_chars_in_idents = RecordChars;
    library_.create_blob_for_if_data = RecordIfData;
  }
  // Writes a DWORD under kToleranceKey in HKEY_LOCAL_MACHINE.
  void Dword(const char* name, DWORD value) { Set(name, REG_DWORD, &value, sizeof value); }
  // The size includes the terminating zero; `type` allows REG_EXPAND_SZ or other text types.
  void Text(const char* name, const std::string& text, DWORD type = REG_SZ) {
    Set(name, type, text.c_str(), DWORD(text.size() + 1));
  }
  // Creates the key when it is missing. A failed ASSERT here returns only from this helper, not
  // from the test.
  void Set(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kToleranceKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Reads the settings as they stand now and reports to stack_, so every write must come first.
  void Apply() { ApplyToleranceSettings(library_, stack_); }

  A2LParserLibrary library_;
  qvddapi::QVCDDMsgStack stack_;
};

// Without the key, only message 8570 appears and the library is never called.
TEST_F(ToleranceSettings, MissingKeyGives8570Only) {
  Apply();
  EXPECT_THAT(MessageNumbers(), ElementsAre(8570));
  EXPECT_THAT(g_calls, IsEmpty());
}

// Each enabled setting gives one message with its values. The IF_DATA types are handed to the
// library in name order after the syntax bits and the characters. "IF_DATAX" lacks the blank after
// the prefix and is ignored.
TEST_F(ToleranceSettings, EverySettingApplied) {
  Dword("AllowSpecialSyntax", 0x15);
  Dword("AllowSpecialCharacters", 1);
  Text("SpecialCharacters", "$#", REG_EXPAND_SZ);
  Dword("AllowSelectiveIFDATA", 1);
  Text("IF_DATA ASAP1B_CCP", "");
  Text("IF_DATA XCP", "");
  Text("IF_DATAX", "");  // no blank after the prefix: not a type
  Apply();
  EXPECT_THAT(Messages(),
              ElementsAre(Msg{2, 8572,
                              "NoCaseSensitivityInIfData, SymbolAsString, SpecialFormatSyntax", ""},
                          Msg{2, 8575, "$#", ""}, Msg{2, 8579, "ASAP1B_CCP, XCP", ""}));
  EXPECT_THAT(g_calls, ElementsAre("syntax 21", "chars $#", "if_data ASAP1B_CCP", "if_data XCP"));
}

// Setting every bit lists all eight names in a fixed order in one 8572 text.
TEST_F(ToleranceSettings, AllBitNamesInListOrder) {
  Dword("AllowSpecialSyntax", 0xFF);
  Apply();
  EXPECT_EQ(MessagesNumbered(8572).at(0).text1,
            "NoCaseSensitivityInIfData, SymbolAsString, SpecialFormatSyntax, KeywordsAsSymbol, "
            "IdentsStartWithDigit, DifferentBlockBrackets, SpecialProjectNoSyntax, "
            "ReservedWithSignedDatatype");
}

// Each switched-off setting gives its own message and no library call.
TEST_F(ToleranceSettings, SwitchedOffSettings) {
  Dword("AllowSpecialSyntax", 0);
  Dword("AllowSpecialCharacters", 0);
  Dword("AllowSelectiveIFDATA", 0);
  Apply();
  EXPECT_THAT(MessageNumbers(), ElementsAre(8573, 8576, 8580));
  EXPECT_THAT(g_calls, IsEmpty());
}

// Values stored with the wrong registry type are reported instead of applied, and
// AllowSelectiveIFDATA is missing; the expected three messages follow in that order.
TEST_F(ToleranceSettings, UnreadableValues) {
  Text("AllowSpecialSyntax", "1");  // a text where a DWORD belongs
  Dword("AllowSpecialCharacters", 1);
  Dword("SpecialCharacters", 5);  // a DWORD where a text belongs
  Apply();
  EXPECT_THAT(MessageNumbers(), ElementsAre(8574, 8577, 8581));
  EXPECT_THAT(g_calls, IsEmpty());
}

// Two runs on the same key: an empty text, then 600 characters. Both give three messages, but the
// second message differs (8578 for empty, 8577 for too long).
TEST_F(ToleranceSettings, SpecialCharactersEmptyOrTooLong) {
  Dword("AllowSpecialCharacters", 1);
  Text("SpecialCharacters", "");
  Apply();
  Text("SpecialCharacters", std::string(600, '$'));  // over 512 bytes
  Apply();
  EXPECT_THAT(MessageNumbers(), ElementsAre(8574, 8578, 8581, 8574, 8577, 8581));
}

// Selective IF_DATA enabled with no "IF_DATA <type>" value gives no type-list message.
TEST_F(ToleranceSettings, SelectiveIfDataWithoutTypesAddsNoList) {
  Dword("AllowSelectiveIFDATA", 1);
  Apply();
  EXPECT_THAT(MessageNumbers(), ElementsAre(8574, 8577));
}

}  // namespace
