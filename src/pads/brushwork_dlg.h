#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <string>
#include <vector>

#include "core/image/photo_image.h"
#include "platform/messaging.h"

class QButtonGroup;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;

namespace snapkeep {

namespace pads {
class PreviewFrame;
struct EffectShape;
}

// The retouch window "写真レタッチ（ぶらしわーく）": one dropped photo, decoded at 1/CompressDenom,
// shown with one of seven effects whose parameters up to three sliders or a list set; "保存"
// writes the result as NAMEm.jpg beside the photo and shows it in the browser. Switching effects
// can carry the shown result over as the next effect's source, so effects stack. Closing it only
// hides it.
class CBrushworkDlg : public QDialog, public platform::CommandTarget {
    Q_OBJECT
public:
    explicit CBrushworkDlg(QWidget* parent = nullptr);
    ~CBrushworkDlg() override;

    // Opening by command: the first time set up from the settings and placed at the screen's top
    // right; later shown again with its state unchanged.
    void Open();

    // The drop: only the first file of the list is used, and takes the place of the picture shown.
    void OnDropFiles(const std::vector<std::string>& paths);
    // An effect button was clicked (ModMode 1 to 7): the carry-over question, then the effect's
    // controls.
    void ChooseEffect(int modMode);
    // The slider of row 0, 1 or 2 was let go.
    void OnSliderReleased(int row);
    // "保存": writes the shown picture; nothing without a picture.
    void Save();

    const QString& OutputName() const { return m_outputName; }
    const CPhotoImage& Picture() const { return m_picture; }
    const pads::PreviewFrame* Preview() const { return m_preview; }

    void OnCommand(int id) override;
    void OnWindowMessage(int message, qintptr wParam, qintptr lParam) override;

    // Enter saves; Esc and "キャンセル" hide.
    void accept() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Row {
        QLabel* label = nullptr;
        QSlider* slider = nullptr;
        QLineEdit* edit = nullptr;
        int position = 50;  // s1..s3
        int value = 0;      // e1..e3
        int lowest = 0;     // edit bounds
        int highest = 100;
        QString text;       // l1..l3
    };

    void InitialSetUp();
    void EnterEffect(int modMode);
    bool ReadValues();
    void ShowValues();
    void SetEffectParams();
    void EditChanged(int row);
    void ListSelectionChanged();
    void ScaleChanged();
    void QualityChanged();
    void ApplyAndPaint();

    QString m_outputName;
    QString m_qualityText;
    QString m_scaleText;
    std::array<Row, 3> m_rows;
    QString m_droppedFile;
    CPhotoImage m_picture;

    pads::PreviewFrame* m_preview = nullptr;
    QButtonGroup* m_effectButtons = nullptr;
    QListWidget* m_list = nullptr;
    QComboBox* m_qualityBox = nullptr;
    QComboBox* m_scaleBox = nullptr;
    bool m_created = false;
};

}  // namespace snapkeep
