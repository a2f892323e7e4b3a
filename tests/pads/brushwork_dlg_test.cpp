#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <filesystem>

#include "app/app_settings.h"
#include "app/command_ids.h"
#include "app/window_messages.h"
#include "app_fixture.h"
#include "browser/left_view.h"
#include "pads/brushwork_dlg.h"
#include "pads/brushwork_effects.h"
#include "pads/brushwork_preview.h"
#include "pads/pad_controls.h"
#include "platform/control_name.h"
#include "platform/messaging.h"
#include "support/jpeg_fixture.h"

namespace snapkeep::testing {
namespace {

namespace fs = std::filesystem;
namespace brushwork_ids = pad_controls::brushwork;

class BrushworkDlgTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        UseTestSettings();
    }
    // Distinct values for every setting the window reads, to see which control shows which.
    static void UseTestSettings() {
        VivudivovaSettings& settings = Settings();
        settings.CompressDenom = 2;
        settings.CompressRate = 80;
        settings.Sharp = 11;
        settings.Edge = 22;
        settings.Depth = 33;
        settings.Hue = -44;
        settings.Saturation = 55;
        settings.Value = -66;
        settings.FrameMode = 3;
        settings.MosaicMode = 2;
        settings.MosaicRate = 77;
        settings.ModMode = 1;
    }
    std::string PhotoAt(const std::string& name, int width = 96, int height = 64) {
        return m_folder.WriteFile(name, EncodeExifFirstJpeg(PhotoLikePicture(width, height), 92)).string();
    }
    template <typename Control>
    static Control* Find(CBrushworkDlg& window, int id) {
        return window.findChild<Control*>(platform::ControlName(id));
    }
    // The picture a save of `picture` at the quality writes, to compare saved files by their bytes.
    std::string Encoded(const Dib24& picture, int quality) {
        const std::string path = (m_folder.Path() / "expected.jpg").string();
        CPhotoImage encoder;
        EXPECT_FALSE(encoder.SaveJpeg(path, quality, picture));
        return ReadWholeFile(path);
    }
};

// What each effect shows on entry, by ModMode: visible rows with their labels, ranges and the
// settings' values, the list with its entries and selection.
TEST_F(BrushworkDlgTest, EachEffectShowsItsControlsWithTheSettingsValues) {
    const struct {
        int modMode;
        std::vector<const char*> labels;  // per row; null: hidden
        std::vector<std::pair<int, int>> ranges;
        std::vector<int> values;
        int listEntries;
        int listSelection;
    } cases[] = {
        {1, {"深度", nullptr, nullptr}, {{0, 100}}, {11}, 0, -1},
        {2, {"縁取り", "濃さ", nullptr}, {{0, 100}, {0, 100}}, {22, 33}, 0, -1},
        {3, {nullptr, nullptr, nullptr}, {}, {}, 0, -1},
        {4, {"色相", "彩度", "明度"}, {{-180, 180}, {-100, 100}, {-100, 100}}, {-44, 55, -66}, 0, -1},
        {5, {nullptr, nullptr, nullptr}, {}, {}, 0, -1},
        {6, {nullptr, nullptr, nullptr}, {}, {}, 8, 3},
        {7, {nullptr, nullptr, "深度"}, {{0, 0}, {0, 0}, {0, 100}}, {0, 0, 77}, 3, 2},
    };
    const auto& sliders = brushwork_ids::kRowSliders;
    const auto& edits = brushwork_ids::kRowEdits;
    const auto& labels = brushwork_ids::kRowLabels;
    for (const auto& item : cases) {
        SCOPED_TRACE(item.modMode);
        Settings().ModMode = item.modMode;
        CBrushworkDlg window;
        window.Open();
        EXPECT_EQ(window.Picture().GetEffectKind(), item.modMode);
        const pads::EffectShape* shape = pads::EffectShapeOf(item.modMode);
        ASSERT_NE(shape, nullptr);
        EXPECT_TRUE(Find<QPushButton>(window, shape->buttonId)->isChecked());
        for (int row = 0; row < 3; ++row) {
            const bool shown = item.labels[static_cast<std::size_t>(row)] != nullptr;
            auto* slider = Find<QSlider>(window, sliders[row]);
            auto* edit = Find<QLineEdit>(window, edits[row]);
            auto* label = Find<QLabel>(window, labels[row]);
            EXPECT_EQ(slider->isVisible(), shown) << row;
            EXPECT_EQ(edit->isVisible(), shown) << row;
            EXPECT_EQ(label->isVisible(), shown) << row;
            if (!shown)
                continue;
            EXPECT_EQ(label->text(), QString::fromUtf8(item.labels[static_cast<std::size_t>(row)]));
            EXPECT_EQ(slider->minimum(), item.ranges[static_cast<std::size_t>(row)].first);
            EXPECT_EQ(slider->maximum(), item.ranges[static_cast<std::size_t>(row)].second);
            EXPECT_EQ(slider->value(), item.values[static_cast<std::size_t>(row)]);
            EXPECT_EQ(edit->text(), QString::number(item.values[static_cast<std::size_t>(row)]));
        }
        auto* list = Find<QListWidget>(window, brushwork_ids::kKindList);
        EXPECT_EQ(list->isVisible(), item.listEntries > 0);
        if (item.listEntries > 0) {
            EXPECT_EQ(list->count(), item.listEntries);
            EXPECT_EQ(list->currentRow(), item.listSelection);
        }
    }
    // The kind fields of the frame and glass effects come from the settings too.
    Settings().ModMode = 7;
    CBrushworkDlg glass;
    glass.Open();
    EXPECT_EQ(glass.Picture().GlassKind(), 2);
    EXPECT_EQ(glass.Picture().GlassDepth(), 77);
}

TEST_F(BrushworkDlgTest, AModModeOutsideTheEffectsPressesNoButton) {
    Settings().ModMode = 9;
    CBrushworkDlg window;
    window.Open();
    for (const pads::EffectShape& shape : pads::EffectShapes())
        EXPECT_FALSE(Find<QPushButton>(window, shape.buttonId)->isChecked()) << shape.buttonId;
    EXPECT_EQ(window.Picture().GetEffectKind(), 1);
    EXPECT_EQ(Settings().ModMode, 9);
}

// A released slider writes the setting its row feeds for the effect shown; typing in an edit
// only moves the slider.
TEST_F(BrushworkDlgTest, ReleasedSlidersWriteTheirSettingsAndEditsOnlyMoveTheSlider) {
    const struct {
        int modMode;
        int row;
        int position;
        std::int32_t VivudivovaSettings::*setting;
    } cases[] = {
        {1, 0, 70, &VivudivovaSettings::Sharp},      {2, 0, 5, &VivudivovaSettings::Edge},
        {2, 1, 95, &VivudivovaSettings::Depth},      {4, 0, -170, &VivudivovaSettings::Hue},
        {4, 1, -20, &VivudivovaSettings::Saturation}, {4, 2, 30, &VivudivovaSettings::Value},
        {7, 2, 12, &VivudivovaSettings::MosaicRate},
    };
    const auto& sliders = brushwork_ids::kRowSliders;
    const auto& edits = brushwork_ids::kRowEdits;
    for (const auto& item : cases) {
        SCOPED_TRACE(item.modMode * 10 + item.row);
        Settings().ModMode = item.modMode;
        CBrushworkDlg window;
        window.Open();
        const std::int32_t before = Settings().*item.setting;
        auto* edit = Find<QLineEdit>(window, edits[item.row]);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(item.position));
        EXPECT_EQ(Find<QSlider>(window, sliders[item.row])->value(), item.position);
        EXPECT_EQ(Settings().*item.setting, before);

        window.OnSliderReleased(item.row);
        EXPECT_EQ(Settings().*item.setting, item.position);
        EXPECT_EQ(edit->text(), QString::number(item.position));
        if (item.modMode == 7) {
            EXPECT_EQ(window.Picture().GlassDepth(), item.position);
        }
        EXPECT_TRUE(m_dialogs.MessageBoxes().empty());
    }
}

TEST_F(BrushworkDlgTest, AnEditOutsideItsBoundsIsToldAndStillMovesTheSliderAsFarAsItGoes) {
    Settings().ModMode = 1;
    CBrushworkDlg window;
    window.Open();
    auto* edit = Find<QLineEdit>(window, brushwork_ids::kRowEdits[0]);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("200"));
    EXPECT_EQ(Find<QSlider>(window, brushwork_ids::kRowSliders[0])->value(), 100);
    EXPECT_EQ(edit->text(), QStringLiteral("200"));
    EXPECT_EQ(m_dialogs.MessageTexts().last(), QStringLiteral("0 から 100 までの整数を入力してください。"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("a"));
    EXPECT_EQ(m_dialogs.MessageTexts().last(), QStringLiteral("整数を入力してください。"));
    EXPECT_EQ(Settings().Sharp, 11);
}

TEST_F(BrushworkDlgTest, ListSelectionSetsTheFrameOrGlassKind) {
    Settings().ModMode = 6;
    CBrushworkDlg window;
    window.Open();
    Find<QListWidget>(window, brushwork_ids::kKindList)->setCurrentRow(5);
    EXPECT_EQ(Settings().FrameMode, 5);
    EXPECT_EQ(window.Picture().FrameKind(), 5);

    Find<QPushButton>(window, brushwork_ids::kGlassButton)->click();
    EXPECT_EQ(Settings().ModMode, 7);
    Find<QListWidget>(window, brushwork_ids::kKindList)->setCurrentRow(0);
    EXPECT_EQ(Settings().MosaicMode, 0);
    EXPECT_EQ(window.Picture().GlassKind(), 0);
    EXPECT_EQ(Settings().MosaicRate, 77);
}

TEST_F(BrushworkDlgTest, ScaleAndQualityBoxesSetTheSettingsForTheNextDropAndSave) {
    CBrushworkDlg window;
    window.Open();
    auto* scale = Find<QComboBox>(window, brushwork_ids::kScaleBox);
    EXPECT_EQ(scale->currentText(), QStringLiteral("1/2 "));
    scale->setCurrentIndex(2);
    emit scale->activated(2);
    EXPECT_EQ(Settings().CompressDenom, 4);
    auto* quality = Find<QComboBox>(window, brushwork_ids::kQualityBox);
    EXPECT_EQ(quality->currentText(), QStringLiteral("80"));
    quality->lineEdit()->selectAll();
    QTest::keyClicks(quality->lineEdit(), QStringLiteral("55"));
    EXPECT_EQ(Settings().CompressRate, 55);
}

// Only the first file of a drop counts, whatever it is: one that cannot be decoded leaves no
// picture and names its own output, so a save writes nothing, least of all the last photo's result.
TEST_F(BrushworkDlgTest, ADropUsesOnlyTheFirstFileAndShowsItAfterTheEffect) {
    CBrushworkDlg window;
    window.Open();
    const std::string first = PhotoAt("IMG_0001.JPG", 96, 64);
    const std::string second = PhotoAt("IMG_0002.JPG", 64, 96);
    window.OnDropFiles({first, second});
    EXPECT_EQ(window.OutputName(), QString::fromStdString((m_folder.Path() / "IMG_0001m.jpg").string()));
    EXPECT_EQ(window.Picture().Source().Width(), 48);
    EXPECT_EQ(window.Picture().Work().Width(), 48);
    EXPECT_FALSE(window.Preview()->Shown().isNull());

    fs::create_directories(m_folder.Path() / "folder.jpg");
    const std::string notes = m_folder.WriteFile("notes.txt", "not a picture").string();
    const std::string broken = m_folder.WriteFile("broken.jpg", std::string("\xFF\xD8\xFF\xE0junk", 8)).string();
    const struct {
        std::vector<std::string> dropped;
        const char* output;
    } cases[] = {
        {{notes, second}, "notesm.jpg"},
        {{(m_folder.Path() / "folder.jpg").string(), first}, "folderm.jpg"},
        {{broken}, "brokenm.jpg"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.output);
        window.OnDropFiles({first});
        ASSERT_FALSE(window.Picture().Work().Empty());
        window.OnDropFiles(testCase.dropped);
        EXPECT_TRUE(window.Picture().Source().Empty());
        EXPECT_TRUE(window.Picture().Work().Empty());
        EXPECT_TRUE(window.Preview()->Shown().isNull());
        EXPECT_EQ(window.OutputName(), QString::fromStdString((m_folder.Path() / testCase.output).string()));
        Find<QPushButton>(window, platform::kIdOk)->click();
        EXPECT_FALSE(fs::exists(m_folder.Path() / testCase.output));
        EXPECT_FALSE(fs::exists(m_folder.Path() / "IMG_0001m.jpg"));
        EXPECT_FALSE(fs::exists(m_folder.Path() / "IMG_0002m.jpg"));
    }
    EXPECT_TRUE(m_dialogs.MessageTexts().isEmpty());

    // A photo whose name has no extension keeps no earlier output name.
    const std::string bare = m_folder.WriteFile("photo", EncodeJpeg(PhotoLikePicture(32, 32))).string();
    window.OnDropFiles({bare});
    EXPECT_TRUE(window.OutputName().isEmpty());
}

TEST_F(BrushworkDlgTest, TheRenderMessageAppliesTheEffectAgain) {
    CBrushworkDlg window;
    window.Open();
    window.OnDropFiles({PhotoAt("IMG_0001.JPG")});
    QCoreApplication::processEvents();
    Settings().Sharp = 0;
    auto* slider = Find<QSlider>(window, brushwork_ids::kRowSliders[0]);
    slider->setValue(100);
    window.OnSliderReleased(0);
    const QImage before = window.Preview()->Shown();
    QCoreApplication::processEvents();
    EXPECT_NE(window.Preview()->Shown(), before);
    EXPECT_EQ(Settings().Sharp, 100);
}

// Sharpen, then the frame effect with the sharpened picture carried over: the saved file is the
// sharpened picture with a frame, at the CompressRate quality, named IMG_0001m.jpg, and the tree
// selects it.
TEST_F(BrushworkDlgTest, CarriedOverEffectsStackAndSaveSelectsTheNewFileInTheTree) {
    auto frame = MakeFrame();
    // The frame has loaded the profile's settings: the test's own come after.
    UseTestSettings();
    int refreshes = 0;
    frame->LeftView()->Handlers().Set(commands::TreeRefresh, [&refreshes] { ++refreshes; });
    Settings().Color = 1;
    Settings().Value = 80;
    frame->OnCommand(commands::RetouchPad);
    CBrushworkDlg* window = App().RetouchWindow().Get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("写真レタッチ（ぶらしわーく）"));
    const std::string photo = PhotoAt("IMG_0001.JPG");
    window->OnDropFiles({photo});
    QCoreApplication::processEvents();

    CPhotoImage expected;
    ASSERT_FALSE(expected.LoadJpeg(photo, 2));
    expected.SetEffectKind(EffectSharpen);
    ASSERT_FALSE(expected.SetEffectParams(11, 50, 50));
    ASSERT_FALSE(expected.ApplyEffect());
    expected.SwapSourceAndWork();
    expected.SetEffectKind(EffectFrame);
    expected.SetFrameKind(3);
    ASSERT_FALSE(expected.ApplyEffect());

    m_dialogs.AnswerMessageBox(platform::IDYES);
    Find<QPushButton>(*window, brushwork_ids::kFrameButton)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_dialogs.MessageTexts(), QStringList{QStringLiteral("効果をそのまま引き継ぎますか？")});
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].caption, QStringLiteral("通知"));
    // Asked like the program's other questions: Yes and No, without an icon.
    EXPECT_EQ(m_dialogs.MessageBoxes()[0].flags, platform::MB_YESNO);
    Find<QPushButton>(*window, platform::kIdOk)->click();

    const fs::path saved = m_folder.Path() / "IMG_0001m.jpg";
    ASSERT_TRUE(fs::exists(saved));
    // Not colour-adjusted, though Color is on.
    EXPECT_EQ(ReadWholeFile(saved), Encoded(expected.Work(), 80));
    EXPECT_EQ(Settings().Color, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(frame->LeftView()->GetSelectedPath(), QString::fromStdString(saved.string()));
    EXPECT_TRUE(window->isVisible());

    window->reject();
    EXPECT_FALSE(window->isVisible());
    frame->OnCommand(commands::RetouchPad);
    EXPECT_EQ(App().RetouchWindow().Get(), window);
    EXPECT_EQ(window->OutputName(), QString::fromStdString(saved.string()));
}

TEST_F(BrushworkDlgTest, AnsweringNoKeepsTheDroppedPictureAsTheSource) {
    CBrushworkDlg window;
    window.Open();
    const std::string photo = PhotoAt("IMG_0001.JPG");
    window.OnDropFiles({photo});
    CPhotoImage dropped;
    ASSERT_FALSE(dropped.LoadJpeg(photo, 2));
    m_dialogs.AnswerMessageBox(platform::IDNO);
    Find<QPushButton>(window, brushwork_ids::kSoftButton)->click();
    ASSERT_EQ(window.Picture().Source().SizeInBytes(), dropped.Source().SizeInBytes());
    EXPECT_TRUE(std::equal(dropped.Source().Bits(), dropped.Source().Bits() + dropped.Source().SizeInBytes(),
                           window.Picture().Source().Bits()));
    // The question comes on every click, also of the effect already chosen.
    m_dialogs.AnswerMessageBox(platform::IDNO);
    Find<QPushButton>(window, brushwork_ids::kSoftButton)->click();
    EXPECT_EQ(m_dialogs.MessageBoxes().size(), 2u);
}

TEST(PreviewPlacement, FitsByTheSmallerRatioCentredAcrossAndAtTheTop) {
    const QRect target(0, 0, 400, 300);
    EXPECT_EQ(pads::PreviewPlacement(QSize(800, 400), target), QRect(0, 0, 400, 200));
    EXPECT_EQ(pads::PreviewPlacement(QSize(300, 600), target), QRect(125, 0, 150, 300));
    EXPECT_EQ(pads::PreviewPlacement(QSize(), target), QRect());
}

TEST(ScaledPreview, TurnsTheBottomUpPictureTheRightWayUp) {
    Dib24 picture;
    ASSERT_TRUE(CreateDibSection24(picture, 4, 4));
    // Memory row 0 is the picture's bottom row: make it red (blue-green-red bytes).
    for (int x = 0; x < 4; ++x)
        picture.Row(0)[x * 3 + 2] = 255;
    const QImage shown = pads::ScaledPreview(picture, QSize(4, 4));
    EXPECT_EQ(shown.pixelColor(1, 3), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(1, 0), QColor(0, 0, 0));
}

}  // namespace
}  // namespace snapkeep::testing
