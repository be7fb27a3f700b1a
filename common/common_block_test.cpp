#include "common/common_block.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(CommonBlock, RoundTripKeepsEveryByteAndUnknownFields) {
  // A block as the main menu writes it: F1 as code 0 + code 59, a brand code starting with
  // code 255, and two fields of programs outside the suite between the known ones.
  const std::string text =
      "EntryCode=\n"
      "ProgRev=5.0:002\n"
      "MenuStarted=2\n"
      "KeyExit=\\x00;\n"
      "KeyHelp=\\x00<\n"
      "MenuLevel=3\n"
      "MenuFunc=0\n"
      "DataPath=C:\\x5CKVT\\x5CDATA\\x5C\n"
      "PrinterPort=LPT1 \\x1B@\n"
      "BrandCode=\\xFFKV\n";
  CommonBlock b;
  b.parse(text);
  EXPECT_EQ(b.KeyExit, std::string("\0;", 2));
  EXPECT_EQ(b.DataPath, "C:\\KVT\\DATA\\");
  EXPECT_EQ(static_cast<unsigned char>(b.BrandCode[0]), 255);
  EXPECT_EQ(b.MenuStarted, 2);
  std::string out = b.serialize();
  // The known fields missing from the text are added in the block's order; the given lines come
  // back unchanged and in place.
  EXPECT_EQ(out.substr(0, text.size() - std::string("BrandCode=\\xFFKV\n").size()),
            text.substr(0, text.size() - std::string("BrandCode=\\xFFKV\n").size()));
  EXPECT_NE(out.find("PrinterPort=LPT1 \\x1B@\nAcctPath="), std::string::npos);
  CommonBlock again;
  again.parse(out);
  EXPECT_EQ(again.serialize(), out);
}

TEST(CommonBlock, ChangedFieldsAreWrittenInTheirPlace) {
  CommonBlock b;
  b.parse("StoreNo=001\nX1=keep me\nStoreName=  001-MAIN ST\n");
  b.StoreNo = "002";
  b.MenuFunc = 1.5f;
  std::string out = b.serialize();
  EXPECT_NE(out.find("MenuFunc=1.5\n"), std::string::npos);
  EXPECT_NE(out.find("StoreNo=002\nX1=keep me\nStoreName=  001-MAIN ST\n"), std::string::npos);
}

TEST(CommonBlock, EscapesControlHighAndBackslash) {
  EXPECT_EQ(escapeCommonValue(std::string("a\\b\x7F\x01 \xB3", 7)), "a\\x5Cb\\x7F\\x01 \\xB3");
  std::string v;
  EXPECT_TRUE(unescapeCommonValue("a\\x5cb", v));
  EXPECT_EQ(v, "a\\b");
  EXPECT_FALSE(unescapeCommonValue("a\\x5", v));
  EXPECT_FALSE(unescapeCommonValue("a\\q00", v));
}

TEST(CommonBlock, TextFieldsHoldAtMost255Characters) {
  CommonBlock b;
  b.parse("ChainName=" + std::string(300, 'A') + "\n");
  EXPECT_EQ(b.ChainName.size(), 255u);
}

TEST(CommonBlock, CorruptLinesNameTheirLine) {
  static const struct {
    const char* text;
    int line;
  } cases[] = {
      {"EntryCode=\nno equals sign\n", 2},
      {"MenuStarted=two\n", 1},
      {"StoreNo=001\nStoreNo=002\n", 2},
      {"=value\n", 1},
      {"EntryCode=\\xZZ\n", 1},
  };
  for (const auto& c : cases) {
    CommonBlock b;
    try {
      b.parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const CommonBlockError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
    }
  }
}

TEST(CommonBlock, CrLfLinesStayCrLf) {
  CommonBlock b;
  const std::string text = "EntryCode=99\r\nProgRev=1\r\nMenuStarted=2\r\n";
  b.parse(text);
  EXPECT_EQ(b.EntryCode, "99");
  EXPECT_EQ(b.serialize().substr(0, text.size()), text);
}

}  // namespace
}  // namespace kv
