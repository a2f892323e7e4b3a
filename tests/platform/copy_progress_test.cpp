#include <gtest/gtest.h>

#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/copy_progress.h"

namespace snapkeep {
namespace {

TEST(DrawCopyProgress, ShowsTheShareDoneAndInvertsTheFinishedPart) {
    QWidget page;
    page.resize(400, 100);
    auto* bar = new CCopyProgressBar(&page);
    bar->setGeometry(10, 40, 300, 30);
    page.show();

    DrawCopyProgress(&page, 1, 3);
    EXPECT_EQ(bar->Text(), QStringLiteral(" 33 ％"));
    const QImage third = bar->grab().toImage();
    EXPECT_EQ(QColor(third.pixel(50, 25)), QColor(255, 255, 63)) << "the finished third is inverted";
    EXPECT_EQ(QColor(third.pixel(250, 25)), QColor(0, 0, 192)) << "the rest stays blue";

    DrawCopyProgress(&page, 3, 3);
    EXPECT_EQ(bar->Text(), QStringLiteral(" 100 ％"));
    const QImage all = bar->grab().toImage();
    EXPECT_EQ(QColor(all.pixel(295, 25)), QColor(255, 255, 63));

    DrawCopyProgress(&page, 1, 20);
    EXPECT_EQ(bar->Text(), QStringLiteral("  5 ％"));

    DrawCopyProgress(&page, 0, 0);
    EXPECT_EQ(bar->Done(), 1) << "a total of 0 draws nothing";
}

}  // namespace
}  // namespace snapkeep
