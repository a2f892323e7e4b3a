#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "platform/html_dialog_host.h"
#include "platform/html_dialog_page.h"
#include "platform/text_decoding.h"
#include "support/temporary_folder.h"

namespace snapkeep::platform {
namespace {

// A button page of the work bar's shape: style sheet, body id and colour, a table whose cell is
// aligned right holding a paragraph aligned left with the buttons.
const char* const kPage = R"(<HTML><HEAD>
<META http-equiv="Content-Type" content="text/html; charset=shift_jis">
<STYLE> P { background-color: lightgrey } BODY { margin: 0px; padding: 0px } </STYLE>
</HEAD>
<BODY ID=CWorkBar bgcolor="lightgrey">
<!-- <button id="Commented">no</button> -->
<TABLE width="100%"><TR><TD align="right"><P align=left>
<BUTTON id="Button1" type="button" style="COLOR: red; BORDER: 3px solid rgb(189,187,144); BACKGROUND-COLOR: rgb(232,233,249); WIDTH: 80px">写真の取込</BUTTON>
<BUTTON id=Button2 id=Ignored type=button style="color:Green;width:80px" style="color:blue">写真の
  整理</BUTTON>
<INPUT type="button" id="Button3" value="A &amp; B" style="color: blue; width: 80px">
</P></TD></TR></TABLE></BODY></HTML>)";

TEST(HtmlDialogPage, ReadsButtonsInOrderWithTextStyleAndAlignment) {
    const HtmlDialogPage page = ParseHtmlDialogPage(QString::fromUtf8(kPage));
    EXPECT_EQ(page.bodyId, QStringLiteral("CWorkBar"));
    EXPECT_EQ(page.background, QStringLiteral("lightgrey"));
    // The innermost block (the paragraph) decides, not the table cell around it.
    EXPECT_EQ(page.alignment, HtmlAlignment::Left);
    ASSERT_EQ(page.buttons.size(), 3u);
    EXPECT_EQ(page.buttons[0].id, QStringLiteral("Button1"));
    EXPECT_EQ(page.buttons[0].text, QStringLiteral("写真の取込"));
    EXPECT_EQ(StyleValue(page.buttons[0].declarations, u"color"), QStringLiteral("red"));
    EXPECT_EQ(StyleValue(page.buttons[0].declarations, u"border"), QStringLiteral("3px solid rgb(189,187,144)"));
    EXPECT_EQ(StyleValue(page.buttons[0].declarations, u"background-color"), QStringLiteral("rgb(232,233,249)"));
    // Repeated attributes: the first one counts; white space in the text collapses.
    EXPECT_EQ(page.buttons[1].id, QStringLiteral("Button2"));
    EXPECT_EQ(page.buttons[1].text, QStringLiteral("写真の 整理"));
    EXPECT_EQ(StyleValue(page.buttons[1].declarations, u"color"), QStringLiteral("Green"));
    EXPECT_EQ(page.buttons[2].id, QStringLiteral("Button3"));
    EXPECT_EQ(page.buttons[2].text, QStringLiteral("A & B"));
}

TEST(HtmlDialogPage, AlignmentComesFromTheNearestAlignedBlock) {
    const struct {
        const char* html;
        HtmlAlignment alignment;
    } cases[] = {
        {"<table><tr><td align=right><button id=a>x</button></td></tr></table>", HtmlAlignment::Right},
        {"<div align=center><p><button id=a>x</button></p></div>", HtmlAlignment::Center},
        {"<p align=right></p><button id=a>x</button>", HtmlAlignment::Left},
        {"<center><button id=a>x</button></center>", HtmlAlignment::Center},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHtmlDialogPage(QString::fromUtf8(c.html)).alignment, c.alignment) << c.html;
}

TEST(HtmlDialogPage, ShiftJisFilesAreDecoded) {
    // "写真の取込" in code page 932, and an invalid byte that must not pass through.
    const QByteArray shiftJis("\x8e\xca\x90\x5e\x82\xcc\x8e\xe6\x8d\x9e", 10);
    EXPECT_EQ(DecodeUtf8OrCp932(shiftJis), QStringLiteral("写真の取込"));
    EXPECT_EQ(DecodeUtf8OrCp932(QByteArray("\x8e\xca\xff", 3)), QStringLiteral("写\uFFFD"));
    EXPECT_EQ(DecodeUtf8OrCp932(QByteArray("写真")), QStringLiteral("写真"));
}

TEST(HtmlDialogHost, BuildsStyledButtonsAndCallsTheHandlerOfTheClickedId) {
    testing::TemporaryFolder folder;
    QByteArray bytes = QByteArray(kPage);
    const auto path = folder.WriteFile("bar.html", std::string_view(bytes.constData(), bytes.size()));

    HtmlDialogHost host;
    QStringList clicked;
    host.SetClickHandler(QStringLiteral("Button1"), [&] { clicked << QStringLiteral("one"); });
    ASSERT_TRUE(host.LoadFile(QString::fromStdString(path.string())));
    host.SetClickHandler(QStringLiteral("Button3"), [&] { clicked << QStringLiteral("three"); });
    host.resize(400, 40);
    host.show();

    QPushButton* first = host.Button(QStringLiteral("Button1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("写真の取込"));
    EXPECT_EQ(first->width(), 80);
    EXPECT_TRUE(first->styleSheet().contains(QStringLiteral("color: red;")));
    EXPECT_TRUE(first->styleSheet().contains(QStringLiteral("border: 3px solid rgb(189,187,144);")));
    EXPECT_FALSE(first->styleSheet().contains(QStringLiteral("width")));
    EXPECT_EQ(host.Button(QStringLiteral("Commented")), nullptr);
    EXPECT_EQ(host.Button(QStringLiteral("Ignored")), nullptr);

    QSignalSpy spy(&host, &HtmlDialogHost::ElementClicked);
    host.Button(QStringLiteral("Button3"))->click();
    first->click();
    host.Button(QStringLiteral("Button2"))->click();  // no handler: only the signal
    EXPECT_EQ(clicked, (QStringList{QStringLiteral("three"), QStringLiteral("one")}));
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(2).at(0).toString(), QStringLiteral("Button2"));

    // The strip shows the page's background colour beside the buttons; the button its own.
    const QImage shot = host.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 3, shot.height() / 2)), QColor(211, 211, 211));
    const QPoint inside = first->geometry().center() + QPoint(0, first->height() / 2 - 5);
    EXPECT_EQ(QColor(shot.pixel(inside)), QColor(232, 233, 249));
}

TEST(HtmlDialogHost, ReloadingReplacesButtonsAndMissingFileFails) {
    HtmlDialogHost host;
    host.LoadHtml(QStringLiteral("<button id=x>one</button><button id=y>two</button>"));
    EXPECT_EQ(host.findChildren<QPushButton*>().size(), 2);
    host.LoadHtml(QStringLiteral("<button id=z>three</button>"));
    EXPECT_EQ(host.findChildren<QPushButton*>().size(), 1);
    EXPECT_EQ(host.Button(QStringLiteral("x")), nullptr);
    EXPECT_NE(host.Button(QStringLiteral("z")), nullptr);
    EXPECT_FALSE(host.LoadFile(QStringLiteral("/nonexistent/bar.html")));
    EXPECT_NE(host.Button(QStringLiteral("z")), nullptr);
}

TEST(FontFittingLabels, StepsDownUntilEveryLabelFitsItsRoom) {
    QFont font = QApplication::font();
    font.setPointSizeF(12);
    const QString label = QStringLiteral("写真のレタッチ");
    const int natural = QFontMetrics(font).horizontalAdvance(label);

    // Room enough: the font stays as it is.
    EXPECT_EQ(FontFittingLabels(font, {{label, natural}, {QStringLiteral("取込"), natural}}), font);
    EXPECT_EQ(FontFittingLabels(font, {}), font);

    // Too narrow: a smaller size in which every label fits, and the largest such size.
    const std::vector<LabelRoom> labels = {{QStringLiteral("写真の取込"), natural}, {label, natural * 3 / 4}};
    const QFont fitted = FontFittingLabels(font, labels);
    EXPECT_LT(fitted.pointSizeF(), font.pointSizeF());
    EXPECT_EQ(fitted.family(), font.family());
    for (const LabelRoom& fitting : labels)
        EXPECT_LE(QFontMetrics(fitted).horizontalAdvance(fitting.text), fitting.room) << fitting.text.toStdString();
    QFont larger = fitted;
    larger.setPointSizeF(fitted.pointSizeF() + 0.5);
    EXPECT_GT(QFontMetrics(larger).horizontalAdvance(label), natural * 3 / 4);

    // No room at all: the smallest size, never nothing.
    EXPECT_EQ(FontFittingLabels(font, {{label, 1}}).pointSizeF(), 6.0);
}

TEST(HtmlDialogHost, LabelsStayOnOneLineAndAllButtonsHaveOneHeight) {
    HtmlDialogHost host;
    host.LoadHtml(QStringLiteral("<button id=long style='width:72px; border: 3px solid gray'>写真のレタッチ</button>"
                                 "<button id=short style='width:80px'>取込</button>"
                                 "<button id=free>写真のレタッチ</button>"));
    host.show();
    QPushButton* narrow = host.Button(QStringLiteral("long"));
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->text(), QStringLiteral("写真のレタッチ"));
    EXPECT_EQ(narrow->width(), 72);
    // The label fits between the borders; the other buttons share its smaller font.
    EXPECT_LE(narrow->fontMetrics().horizontalAdvance(narrow->text()), 72 - 2 * 3);
    EXPECT_LT(narrow->font().pointSizeF(), host.font().pointSizeF());
    QSet<int> heights;
    for (QPushButton* button : host.findChildren<QPushButton*>()) {
        EXPECT_EQ(button->font(), narrow->font()) << button->objectName().toStdString();
        EXPECT_FALSE(button->text().contains(QLatin1Char('\n')));
        heights.insert(button->height());
    }
    EXPECT_EQ(heights.size(), 1);
    EXPECT_EQ(host.Page().buttons[0].text, QStringLiteral("写真のレタッチ"));
}

TEST(HtmlDialogHost, LabelsThatFitKeepTheHostsFont) {
    HtmlDialogHost host;
    host.LoadHtml(QStringLiteral("<button id=a style='width:200px'>写真の取込</button><button id=b>Exif表示</button>"));
    for (QPushButton* button : host.findChildren<QPushButton*>())
        EXPECT_EQ(button->font(), host.font());
}

}  // namespace
}  // namespace snapkeep::platform
