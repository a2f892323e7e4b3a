#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "platform/clipboard_text.h"
#include "platform/dialog_units.h"

namespace snapkeep::platform {
namespace {

TEST(DialogUnits, QuarterCharacterAcrossEighthHeightDown) {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSize(9);
    const QSize base = DialogBaseUnits(font);
    const QFontMetrics metrics(font);
    ASSERT_GT(base.width(), 0);
    EXPECT_EQ(base.height(), metrics.height());
    const double average = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    EXPECT_NEAR(base.width(), average, 0.5 + 1e-9);

    EXPECT_EQ(DialogUnitsToPixels(QSize(4, 8), font), base);
    EXPECT_EQ(DialogUnitsToPixels(QSize(0, 0), font), QSize(0, 0));
    // The settings dialog, 255 x 89 units, rounded to the nearest pixel.
    const QSize settings = DialogUnitsToPixels(QSize(255, 89), font);
    EXPECT_NEAR(settings.width(), 255 * base.width() / 4.0, 0.5);
    EXPECT_NEAR(settings.height(), 89 * base.height() / 8.0, 0.5);
    const QRect placed = DialogUnitsToPixels(QRect(8, 16, 40, 12), font);
    EXPECT_EQ(placed.topLeft(), QPoint(2 * base.width(), 2 * base.height()));
    EXPECT_EQ(placed.width(), 10 * base.width());

    // A larger font makes a larger dialog.
    QFont larger = font;
    larger.setPointSize(18);
    const QSize big = DialogUnitsToPixels(QSize(255, 89), larger);
    const QSize small = DialogUnitsToPixels(QSize(255, 89), font);
    EXPECT_GT(big.width(), small.width());
    EXPECT_GT(big.height(), small.height());
}

TEST(Clipboard, TextRoundTripsWithLineEnds) {
    const QString lines = QStringLiteral("画像の撮影日時：\t0x9003\t2004:07:12 10:00:00\r\nメーカー名：\t0x010f\tCanon\r\n");
    SetClipboardText(lines);
    EXPECT_EQ(ClipboardText(), lines);
}

}  // namespace
}  // namespace snapkeep::platform
