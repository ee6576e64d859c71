// The pictures and the window's layout do not depend on the machine's fonts.
// The test programs run these cases a second time under a font configuration
// of their own (tests/fixtures/fonts/other-fonts.conf: Liberation fonts
// preferred, the system's DejaVu fonts rejected, other rendering settings);
// the picture checksums and panel sizes of those cases are then
// compared with the very values recorded on an ordinary machine. This case
// makes sure the second run really sees the other fonts.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <cstdlib>

namespace {

TEST(OtherFonts, TheMachinePrefersAnotherMonospaceAndSansSerifFont) {
    const char* expected = std::getenv("KEST_EXPECT_MONOSPACE");
    if (!expected) GTEST_SKIP() << "run with the other font configuration only";
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    EXPECT_EQ(QFontInfo(mono).family().toStdString(), expected);
    QFont sans(QStringLiteral("Sans Serif"));
    sans.setStyleHint(QFont::SansSerif);
    EXPECT_EQ(QFontInfo(sans).family().toStdString(), std::getenv("KEST_EXPECT_SANS"));
}

}  // namespace
