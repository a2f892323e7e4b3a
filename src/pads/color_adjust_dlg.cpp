/*
 * Runs the hue, saturation and lightness dialog: three rows built from one template table, each a
 * blue label, a slider bounded by the setting's range, an edit and a unit. Each row keeps a value
 * that its edit shows. Moving a slider sets that value, and typing sets it and moves the slider
 * without echoing back. Only accept writes the settings, and it reads the slider positions, so
 * typed numbers outside a range are stored clamped.
 */
#include "pads/color_adjust_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "app/app_settings.h"
#include "app/dialog_font.h"
#include "core/settings/setting_ranges.h"
#include "pads/pad_controls.h"
#include "pads/pad_window.h"
#include "pads/typed_number.h"
#include "platform/control_name.h"
#include "platform/dialog_units.h"

namespace snapkeep {
namespace {

// In dialog units, turned into pixels with the dialog font in the constructor.
constexpr QSize kColourAdjustSize(270, 125);
const QColor kLabelColour(0, 0, 200);

struct RowTemplate {
    const char* label;
    int sliderId;
    int editId;
    const char* unit;
    SettingRange range;
};

namespace ids = pad_controls::colour_adjust;
using S = VivudivovaSettings;

// Order must match the Row enum, because the constructor casts its loop index to Row for the
// callbacks.
constexpr RowTemplate kRowTemplates[3] = {
    {"　色相　（色合いを示します。度数で-180～180で指定)", ids::kHueSlider, ids::kHueEdit, "度",
     SettingRangeOf(&S::Hue)},
    {"　彩度　(色の鮮やかさを-100%～100%で指定）", ids::kSaturationSlider, ids::kSaturationEdit, "％",
     SettingRangeOf(&S::Saturation)},
    {"　明度　（明るさを-100%～100%で指定）", ids::kValueSlider, ids::kValueEdit, "％", SettingRangeOf(&S::Value)},
};

QLabel* BlueLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    pads::SetTextColour(*label, kLabelColour);
    return label;
}

}  // namespace

CColorAdjustDlg::CColorAdjustDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("136"));
    setWindowTitle(QStringLiteral("色相・彩度"));
    setFont(DialogFont());
    setFixedSize(platform::DialogUnitsToPixels(kColourAdjustSize, font()));

    const VivudivovaSettings& settings = Settings();
    const int start[3] = {settings.Hue, settings.Saturation, settings.Value};
    auto* grid = new QGridLayout;
    for (int row = 0; row < 3; ++row) {
        const RowTemplate& shape = kRowTemplates[row];
        RowControls& controls = m_rows[static_cast<std::size_t>(row)];
        // Each row takes two grid lines: the label across all three columns, then slider, edit and
        // unit.
        grid->addWidget(BlueLabel(QString::fromUtf8(shape.label), this), row * 2, 0, 1, 3);
        controls.slider = new QSlider(Qt::Horizontal, this);
        controls.slider->setObjectName(platform::ControlName(shape.sliderId));
        controls.slider->setTickPosition(row == SaturationRow ? QSlider::TicksBothSides : QSlider::NoTicks);
        // As the slider control does, a new range starts at position 1 until the position is set.
        controls.slider->setRange(shape.range.lowest, shape.range.highest);
        controls.slider->setValue(1);
        controls.slider->setValue(start[row]);
        controls.edit = new QLineEdit(this);
        controls.edit->setObjectName(platform::ControlName(shape.editId));
        controls.edit->setMaximumWidth(platform::DialogUnitsToPixels(QSize(30, 12), font()).width());
        // The value keeps the stored number itself, even where the slider had to clamp it, so the
        // edit first shows the setting unchanged.
        controls.value = start[row];
        grid->addWidget(controls.slider, row * 2 + 1, 0);
        grid->addWidget(controls.edit, row * 2 + 1, 1);
        grid->addWidget(BlueLabel(QString::fromUtf8(shape.unit), this), row * 2 + 1, 2);
        const Row which = static_cast<Row>(row);
        // Connected only after the slider's starting values are set. A signal here would run
        // ShowValues, which walks all three rows while later rows have no edit yet.
        connect(controls.slider, &QSlider::valueChanged, this, [this, which] { SliderMoved(which); });
        // textEdited fires only for typing, not for setText, so ShowValues writing the edits never
        // calls back here.
        connect(controls.edit, &QLineEdit::textEdited, this, [this, which] { EditChanged(which); });
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(platform::ControlName(platform::kIdOk));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(platform::ControlName(platform::kIdCancel));
    connect(ok, &QPushButton::clicked, this, &CColorAdjustDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CColorAdjustDlg::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    ShowValues();
}

void CColorAdjustDlg::SliderMoved(Row row) {
    // ShowValues then rewrites this row's edit with the slider's number.
    m_rows[row].value = m_rows[row].slider->value();
    ShowValues();
}

void CColorAdjustDlg::EditChanged(Row row) {
    RowControls& controls = m_rows[row];
    const std::optional<int> typed = pads::ReadTypedInteger(*this, controls.edit->text());
    // When no number is read, the value and the slider stay as they were.
    if (!typed)
        return;
    controls.value = *typed;
    {
        // The slider goes as far towards the number as its range allows, without taking the edit
        // along: what was typed stays until the values are shown again after a slider moves.
        const QSignalBlocker quiet(controls.slider);
        controls.slider->setValue(*typed);
    }
    ShowValues();
}

void CColorAdjustDlg::ShowValues() {
    for (RowControls& controls : m_rows) {
        const QString text = QString::number(controls.value);
        // Comparing first leaves an edit untouched when its number already matches, so setText
        // does not move the cursor of an edit being typed in.
        if (controls.edit->text() != text)
            controls.edit->setText(text);
    }
}

void CColorAdjustDlg::accept() {
    VivudivovaSettings& settings = Settings();
    // Slider positions, not the edit numbers: a typed number beyond the range is stored as the
    // nearer end of it.
    settings.Hue = m_rows[HueRow].slider->value();
    settings.Saturation = m_rows[SaturationRow].slider->value();
    settings.Value = m_rows[LightnessRow].slider->value();
    QDialog::accept();
}

}  // namespace snapkeep
