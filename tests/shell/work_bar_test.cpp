#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QPushButton>
#include <QSet>

#include "app_fixture.h"
#include "platform/dialog_units.h"
#include "platform/html_dialog_host.h"
#include "shell/work_bar.h"

namespace snapkeep::testing {
namespace {

class WorkBarTest : public AppTest {};

TEST_F(WorkBarTest, SixLabelsOnOneLineInButtonsOfOneHeightInsideTheFixedBar) {
    auto frame = MakeFrame();
    frame->show();
    QApplication::processEvents();
    CWorkBar* bar = frame->WorkBar();
    ASSERT_NE(bar, nullptr);
    // 358 × 18 dialog units of the bar's own font, and no other size.
    EXPECT_EQ(bar->size(), platform::DialogUnitsToPixels(QSize(358, 18), bar->font()));
    EXPECT_EQ(bar->minimumSize(), bar->maximumSize());

    const auto& page = bar->Host()->Page();
    ASSERT_EQ(page.buttons.size(), std::size(kWorkBarButtons));
    QSet<int> heights;
    for (const auto& element : page.buttons) {
        SCOPED_TRACE(element.text.toStdString());
        QPushButton* button = bar->Host()->Button(element.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), element.text);
        EXPECT_EQ(button->width(), 80);
        // Within its 3-pixel borders, on one line.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), 80 - 2 * 3);
        const QRect inBar(button->mapTo(bar, QPoint(0, 0)), button->size());
        EXPECT_TRUE(bar->rect().contains(inBar)) << inBar.y() << "+" << inBar.height() << " in " << bar->height();
        heights.insert(button->height());
    }
    EXPECT_EQ(heights.size(), 1);
}

TEST_F(WorkBarTest, TheBarCannotBeDraggedOrResizedToAnotherHeight) {
    auto frame = MakeFrame();
    frame->show();
    QApplication::processEvents();
    QDockWidget* host = frame->WorkBarHost();
    const int height = host->height();
    EXPECT_EQ(height, frame->WorkBar()->height());

    // What dragging the bar's top edge does, and a taller and a shorter window.
    frame->resizeDocks({host}, {height + 200}, Qt::Vertical);
    QApplication::processEvents();
    EXPECT_EQ(host->height(), height);
    frame->resize(950, 900);
    QApplication::processEvents();
    EXPECT_EQ(host->height(), height);
    frame->resize(950, 400);
    QApplication::processEvents();
    EXPECT_EQ(host->height(), height);

    // The host spans the bottom of the window; the bar keeps its size at the host's left.
    frame->resize(1200, 620);
    QApplication::processEvents();
    EXPECT_EQ(host->width(), frame->width());
    EXPECT_EQ(frame->WorkBar()->mapTo(host, QPoint(0, 0)).x(), 0);
    EXPECT_EQ(frame->WorkBar()->size(), platform::DialogUnitsToPixels(QSize(358, 18), frame->WorkBar()->font()));
}

}  // namespace
}  // namespace snapkeep::testing
