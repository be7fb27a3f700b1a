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

// A whole block as the main menu hands it over, every field of the suite present: read and
// written back, it is the same bytes.
TEST(CommonBlock, WholeBlockComesBackByteForByte) {
  std::string text =
      "EntryCode=\n"
      "ProgRev=4.1:003\n"
      "MenuStarted=2\n"
      "KeyExit=\\x00;\n"
      "KeyHelp=\\x00<\n"
      "MenuLevel=1\n"
      "MenuFunc=0\n"
      "DataPath=C:\\x5CKVT\\x5CDATA\\x5C\n"
      "AcctPath=/srv/acct/\n"
      "ProgPath=/srv/kvt/bin/\n"
      "ColorFg=7\nColorBg=1\nColorRevFg=0\nColorRevBg=7\n"
      "ColorWinFg=14\nColorWinBg=1\nColorFrameFg=15\nColorFrameBg=1\n"
      "StoreNo=001\n"
      "StoreName=  001-MAIN ST\n"
      "StoreRec=1\n"
      "HelpScreenNo=12\n"
      "BrandCode=\\xFF\\x01KV\n"
      "HistoryMode=z\n"
      "PrinterCodes=\\x1B\\x0F\\x12\\x1B@\\x12\n"
      "ReviewStatus=\n"
      "OptionFlags=    I\n"
      "ChainName=KVT RESTAURANTS\n"
      "ReturnProg=kv0000\n";
  for (int i = 1; i <= 14; ++i)
    text += "OrderPark" + std::to_string(i) + "=P" + std::to_string(i) + "\n";
  text += "HelpTopic=\\x01=x\n";
  text += "PrinterSetup=\\x1B(s16.66H\n";
  CommonBlock b;
  b.parse(text);
  EXPECT_EQ(b.serialize(), text);
  EXPECT_EQ(b.KeyExit, std::string("\0;", 2));
  EXPECT_EQ(b.BrandCode, "\xFF\x01KV");
  EXPECT_EQ(b.PrinterCodes.size(), 6u);
  EXPECT_EQ(b.OrderPark[13], "P14");
  EXPECT_EQ(b.PrinterSetup, "\x1B(s16.66H");
  EXPECT_EQ(b.ColorFrameFg, 15);
  // A value set to what it already held is written as it was read.
  b.StoreNo = "001";
  b.MenuStarted = 2;
  EXPECT_EQ(b.serialize(), text);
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
      {"ColorFg=1e30\n", 1},  // a colour no screen has: refused, not turned into a number
      {"EntryCode=\nColorFrameBg=-256\n", 2},
      {"ColorBg=3000000000\n", 1},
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

TEST(CommonBlock, ColoursWithinTheirRangeAreKept) {
  CommonBlock b;
  b.parse("ColorFg=31\nColorFrameFg=-1\nColorBg=255\n");
  EXPECT_EQ(b.ColorFg, 31);
  EXPECT_EQ(b.ColorFrameFg, -1);
  EXPECT_EQ(b.ColorBg, 255);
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
