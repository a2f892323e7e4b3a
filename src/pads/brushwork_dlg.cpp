#include "pads/brushwork_dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>

#include <cstdlib>
#include <optional>

#include "app/app_settings.h"
#include "app/dialog_font.h"
#include "app/snapkeep_app.h"
#include "app/window_messages.h"
#include "core/files/output_names.h"
#include "pads/brushwork_effects.h"
#include "pads/brushwork_preview.h"
#include "pads/pad_controls.h"
#include "pads/pad_window.h"
#include "pads/typed_number.h"
#include "platform/control_name.h"
#include "platform/dialog_units.h"
#include "platform/user_dialogs.h"

namespace snapkeep {
namespace {

constexpr QSize kRetouchSize(347, 338);
constexpr int kDialogFontPoints = 8;

int LeadingNumber(const QString& text) {
    return std::atoi(text.toStdString().c_str());
}

void TellBadNumber(QWidget* owner, const QString& message) {
    platform::MessageBox(owner, message, QString::fromUtf8(kApplicationTitle),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

}  // namespace

CBrushworkDlg::CBrushworkDlg(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("146"));
    setWindowTitle(QStringLiteral("写真レタッチ（ぶらしわーく）"));
    QFont dialogFont = DialogFont();
    dialogFont.setPointSize(kDialogFontPoints);
    setFont(dialogFont);
    setFixedSize(platform::DialogUnitsToPixels(kRetouchSize, font()));
    setAcceptDrops(true);
    const auto place = [this](QWidget* control, int x, int y, int width, int height) {
        control->setGeometry(platform::DialogUnitsToPixels(QRect(x, y, width, height), font()));
    };

    m_preview = new pads::PreviewFrame(this);
    m_preview->setObjectName(platform::ControlName(pad_controls::brushwork::kPreview));
    place(m_preview, 0, 0, 347, 260);

    m_effectButtons = new QButtonGroup(this);
    m_effectButtons->setExclusive(true);
    int x = 4;
    for (const pads::EffectShape& shape : pads::EffectShapes()) {
        auto* button = new QPushButton(QString::fromUtf8(shape.buttonText), this);
        button->setObjectName(platform::ControlName(shape.buttonId));
        button->setCheckable(true);
        button->setAutoDefault(false);
        place(button, x, 264, 44, 15);
        x += 47;
        m_effectButtons->addButton(button, shape.modMode);
    }
    connect(m_effectButtons, &QButtonGroup::idClicked, this, &CBrushworkDlg::ChooseEffect);

    for (int index = 0; index < 3; ++index) {
        Row& row = m_rows[static_cast<std::size_t>(index)];
        const int y = 284 + index * 17;
        row.text = QStringLiteral("深度");
        row.label = new QLabel(row.text, this);
        row.label->setObjectName(platform::ControlName(pad_controls::brushwork::kRowLabels[index]));
        place(row.label, 4, y + 2, 30, 10);
        row.slider = new QSlider(Qt::Horizontal, this);
        row.slider->setObjectName(platform::ControlName(pad_controls::brushwork::kRowSliders[index]));
        row.slider->setRange(0, 100);
        row.slider->setValue(row.position);
        place(row.slider, 36, y, 150, 14);
        row.edit = new QLineEdit(this);
        row.edit->setObjectName(platform::ControlName(pad_controls::brushwork::kRowEdits[index]));
        place(row.edit, 190, y, 30, 13);
        connect(row.slider, &QSlider::sliderReleased, this, [this, index] { OnSliderReleased(index); });
        // A click beside the handle or a key moves the slider without a drag: the value is
        // there once the action has been carried out.
        connect(row.slider, &QSlider::actionTriggered, this, [this, index](int action) {
            if (action != QAbstractSlider::SliderMove)
                QMetaObject::invokeMethod(this, [this, index] { OnSliderReleased(index); }, Qt::QueuedConnection);
        });
        connect(row.edit, &QLineEdit::textEdited, this, [this, index] { EditChanged(index); });
    }

    m_list = new QListWidget(this);
    m_list->setObjectName(platform::ControlName(pad_controls::brushwork::kKindList));
    place(m_list, 36, 284, 184, 50);
    m_list->hide();
    connect(m_list, &QListWidget::currentRowChanged, this, &CBrushworkDlg::ListSelectionChanged);

    auto* qualityLabel = new QLabel(QStringLiteral("画質"), this);
    place(qualityLabel, 228, 286, 22, 10);
    m_qualityBox = new QComboBox(this);
    m_qualityBox->setObjectName(platform::ControlName(pad_controls::brushwork::kQualityBox));
    m_qualityBox->setEditable(true);
    m_qualityBox->setInsertPolicy(QComboBox::NoInsert);
    place(m_qualityBox, 252, 284, 40, 14);
    connect(m_qualityBox->lineEdit(), &QLineEdit::textEdited, this, &CBrushworkDlg::QualityChanged);

    auto* scaleLabel = new QLabel(QStringLiteral("縮小"), this);
    place(scaleLabel, 228, 303, 22, 10);
    m_scaleBox = new QComboBox(this);
    m_scaleBox->setObjectName(platform::ControlName(pad_controls::brushwork::kScaleBox));
    m_scaleBox->addItems({QStringLiteral("1/1 "), QStringLiteral("1/2 "), QStringLiteral("1/4 "), QStringLiteral("1/8 ")});
    place(m_scaleBox, 252, 301, 40, 14);
    connect(m_scaleBox, &QComboBox::activated, this, &CBrushworkDlg::ScaleChanged);

    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(platform::ControlName(platform::kIdOk));
    save->setDefault(true);
    place(save, 298, 284, 44, 15);
    connect(save, &QPushButton::clicked, this, &CBrushworkDlg::Save);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(platform::ControlName(platform::kIdCancel));
    cancel->setAutoDefault(false);
    place(cancel, 298, 302, 44, 15);
    connect(cancel, &QPushButton::clicked, this, &CBrushworkDlg::reject);

    App().RetouchWindow().Set(this);
}

CBrushworkDlg::~CBrushworkDlg() {
    App().RetouchWindow().Forget(this);
}

void CBrushworkDlg::Open() {
    if (!m_created) {
        InitialSetUp();
        ShowValues();
        pads::PlaceAtRightEdge(*this, [](const QWidget&) { return 0; });
        show();
        raise();
        m_created = true;
        return;
    }
    showNormal();
    raise();
}

void CBrushworkDlg::InitialSetUp() {
    const VivudivovaSettings& settings = Settings();
    m_scaleText = QStringLiteral("1/%1").arg(settings.CompressDenom);
    m_qualityText = QString::number(settings.CompressRate);
    for (Row& row : m_rows) {
        row.lowest = 0;
        row.highest = 100;
    }
    if (pads::EffectShapeOf(settings.ModMode) != nullptr)
        EnterEffect(settings.ModMode);
}

void CBrushworkDlg::ChooseEffect(int modMode) {
    if (!m_outputName.isEmpty() &&
        platform::MessageBox(this, QStringLiteral("効果をそのまま引き継ぎますか？"), QStringLiteral("通知"),
                             platform::MB_YESNO) == platform::IDYES &&
        !m_picture.Work().Empty())
        m_picture.SwapSourceAndWork();
    EnterEffect(modMode);
}

void CBrushworkDlg::EnterEffect(int modMode) {
    const pads::EffectShape* shape = pads::EffectShapeOf(modMode);
    if (shape == nullptr)
        return;
    VivudivovaSettings& settings = Settings();
    m_picture.SetEffectKind(modMode);
    settings.ModMode = modMode;
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        Row& row = m_rows[index];
        const pads::EffectRow& rowShape = shape->rows[index];
        row.label->setVisible(rowShape.shown);
        row.slider->setVisible(rowShape.shown);
        row.edit->setVisible(rowShape.shown);
        if (!rowShape.shown)
            continue;
        row.text = QString::fromUtf8(rowShape.label);
        row.slider->setRange(rowShape.lowest, rowShape.highest);
        row.lowest = rowShape.lowest;
        row.highest = rowShape.highest;
        row.position = settings.*rowShape.setting;
        row.value = row.position;
    }
    {
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const char* entry : shape->listEntries)
            m_list->addItem(QString::fromUtf8(entry));
        if (shape->listSetting != nullptr) {
            const int rowHeight = m_list->sizeHintForRow(0);
            m_list->setFixedHeight(rowHeight * shape->listRows + 2 * m_list->frameWidth());
            m_list->setCurrentRow(settings.*shape->listSetting);
        }
        m_list->setVisible(shape->listSetting != nullptr);
    }
    if (modMode == EffectFrame)
        m_picture.SetFrameKind(settings.FrameMode);
    if (modMode == EffectGlass) {
        m_picture.SetGlassKind(settings.MosaicMode);
        m_picture.SetGlassDepth(settings.MosaicRate);
    }
    if (QAbstractButton* button = m_effectButtons->button(modMode))
        button->setChecked(true);
    ShowValues();
    if (modMode != EffectFrame)
        SetEffectParams();
    platform::PostWindowMessage(this, messages::ToSelf);
}

void CBrushworkDlg::SetEffectParams() {
    // Effects that take their values through their own fields refuse these; that is expected.
    (void)m_picture.SetEffectParams(m_rows[0].position, m_rows[1].position, m_rows[2].position);
}

bool CBrushworkDlg::ReadValues() {
    for (Row& row : m_rows)
        row.position = row.slider->value();
    for (Row& row : m_rows) {
        if (row.edit->isHidden())
            continue;
        bool isInteger = false;
        const int value = row.edit->text().trimmed().toInt(&isInteger);
        if (!isInteger) {
            TellBadNumber(this, QStringLiteral("整数を入力してください。"));
            return false;
        }
        row.value = value;
        if (value < row.lowest || value > row.highest) {
            TellBadNumber(this,
                          QStringLiteral("%1 から %2 までの整数を入力してください。").arg(row.lowest).arg(row.highest));
            return false;
        }
    }
    m_qualityText = m_qualityBox->currentText();
    m_scaleText = m_scaleBox->currentText();
    return true;
}

void CBrushworkDlg::ShowValues() {
    for (Row& row : m_rows) {
        row.label->setText(row.text);
        row.slider->setValue(row.position);
        const QString value = QString::number(row.value);
        if (row.edit->text() != value)
            row.edit->setText(value);
    }
    if (m_qualityBox->currentText() != m_qualityText)
        m_qualityBox->setEditText(m_qualityText);
    // The scale box shows the entry that starts with the scale text, or none.
    int scaleEntry = -1;
    for (int entry = 0; entry < m_scaleBox->count(); ++entry)
        if (!m_scaleText.isEmpty() && m_scaleBox->itemText(entry).startsWith(m_scaleText))
            scaleEntry = entry;
    m_scaleBox->setCurrentIndex(scaleEntry);
}

void CBrushworkDlg::OnSliderReleased(int index) {
    const pads::EffectShape* shape = pads::EffectShapeOf(m_picture.GetEffectKind());
    if (shape == nullptr || !ReadValues())
        return;
    SetEffectParams();
    Row& row = m_rows[static_cast<std::size_t>(index)];
    row.value = row.position;
    if (const IntegerSetting setting = shape->rows[static_cast<std::size_t>(index)].setting)
        Settings().*setting = row.position;
    if (shape->modMode == EffectGlass)
        m_picture.SetGlassDepth(row.position);
    ShowValues();
    platform::PostWindowMessage(this, messages::ToSelf);
}

void CBrushworkDlg::EditChanged(int index) {
    Row& row = m_rows[static_cast<std::size_t>(index)];
    const std::optional<int> typed = pads::ReadTypedInteger(*this, row.edit->text());
    if (!typed)
        return;
    row.value = *typed;
    if (*typed < row.lowest || *typed > row.highest)
        TellBadNumber(this, QStringLiteral("%1 から %2 までの整数を入力してください。").arg(row.lowest).arg(row.highest));
    // The slider goes as far towards the number as its range allows.
    row.position = *typed;
    ShowValues();
}

void CBrushworkDlg::ListSelectionChanged() {
    ReadValues();
    const int selected = m_list->currentRow();
    VivudivovaSettings& settings = Settings();
    if (m_picture.GetEffectKind() == EffectFrame) {
        m_picture.SetFrameKind(selected);
        settings.FrameMode = selected;
    } else if (m_picture.GetEffectKind() == EffectGlass) {
        m_picture.SetGlassKind(selected);
        settings.MosaicMode = selected;
        m_picture.SetGlassDepth(m_rows[2].position);
        settings.MosaicRate = m_rows[2].position;
    }
    platform::PostWindowMessage(this, messages::ToSelf);
}

void CBrushworkDlg::ScaleChanged() {
    ReadValues();
    m_scaleText = m_scaleBox->currentText();
    Settings().CompressDenom = m_scaleText.size() > 2 ? LeadingNumber(m_scaleText.mid(2, 1)) : 0;
}

void CBrushworkDlg::QualityChanged() {
    Settings().CompressRate = LeadingNumber(m_qualityBox->currentText());
}

void CBrushworkDlg::OnDropFiles(const std::vector<std::string>& paths) {
    if (paths.empty())
        return;
    // Only the first file counts, whatever it is: one that cannot be decoded leaves no picture
    // (a damaged one is shown as far as it goes), and the next save has nothing to write.
    const std::string& path = paths.front();
    m_droppedFile = QString::fromStdString(path);
    (void)m_picture.LoadJpeg(path, Settings().CompressDenom);
    m_outputName = QString::fromStdString(files::OutputNameFor(path, "m.jpg"));
    ApplyAndPaint();
}

void CBrushworkDlg::ApplyAndPaint() {
    (void)m_picture.ApplyEffect();
    m_preview->SetPicture(m_picture.Work());
}

void CBrushworkDlg::Save() {
    if (m_picture.Work().Empty() || m_outputName.isEmpty())
        return;
    // The colour adjustment of the shrink pad is never applied here: the picture is saved as shown.
    std::string trashedPath;
    if (m_picture.SaveJpeg(m_outputName.toStdString(), Settings().CompressRate, m_picture.Work(), nullptr,
                           &trashedPath))
        return;
    App().RefreshFolderTree();
    App().SelectInFolderTree(m_outputName, false);
}

void CBrushworkDlg::accept() {
    Save();
}

void CBrushworkDlg::OnCommand(int) {}

void CBrushworkDlg::OnWindowMessage(int message, qintptr, qintptr) {
    if (message == messages::ToSelf)
        ApplyAndPaint();
}

void CBrushworkDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CBrushworkDlg::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    OnDropFiles(pads::DroppedPaths(*event->mimeData()));
}

}  // namespace snapkeep
