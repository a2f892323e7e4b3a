#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QSlider;

namespace snapkeep {

// The colour adjustment dialog "色相・彩度": hue, saturation and lightness, each a slider and an
// edit kept in step both ways. OK stores the slider positions in the Hue, Saturation and Value
// settings; Cancel changes nothing. Run modally from the shrink pad.
class CColorAdjustDlg : public QDialog {
    Q_OBJECT
public:
    enum Row { HueRow, SaturationRow, LightnessRow };

    explicit CColorAdjustDlg(QWidget* parent = nullptr);

    QSlider* Slider(Row row) const { return m_rows[row].slider; }
    QLineEdit* Edit(Row row) const { return m_rows[row].edit; }
    // The numbers of the three edits as last read or shown.
    int EditValue(Row row) const { return m_rows[row].value; }

    void accept() override;

private:
    struct RowControls {
        QSlider* slider = nullptr;
        QLineEdit* edit = nullptr;
        int value = 0;
    };

    void SliderMoved(Row row);
    void EditChanged(Row row);
    void ShowValues();

    std::array<RowControls, 3> m_rows;
};

}  // namespace snapkeep
