/*
 * The rotate pad: builds the always-on-top tool window with a transform box and a keep box, places
 * it at the screen's right edge on the first open, and turns the photos of each drop. A drop goes
 * from dropEvent through DroppedPaths to OnDropFiles. OnDropFiles reads both boxes, maps the
 * transform box's index to a code with TransformOfChoice, and runs TransformPhotos on the JPEGs
 * while the wait cursor shows.
 */
#include "pads/rotate_pad_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

#include <array>

#include "app/dialog_font.h"
#include "app/snapkeep_app.h"
#include "core/image/jpeg_transformer.h"
#include "core/jobs/jpeg_files.h"
#include "core/jobs/transform_photos.h"
#include "pads/pad_controls.h"
#include "pads/pad_window.h"
#include "platform/control_name.h"
#include "platform/dialog_units.h"

namespace snapkeep {
namespace {

// Given in dialog units; the constructor converts it to pixels with the dialog font.
constexpr QSize kRotatePadSize(139, 93);

struct TransformEntry {
    const char* text;
    int code;
};

// The order matches the transform box's entries, because TransformOfChoice uses the box's index
// into this table.
constexpr std::array<TransformEntry, 7> kTransforms = {{
    {"９０度", TransformRotate90},
    {"２７０度", TransformRotate270},
    {"１８０度", TransformRotate180},
    {"上下反転", TransformFlipVertical},
    {"左右反転", TransformFlipHorizontal},
    {"トランスポーズ", TransformTranspose},
    {"トランスリバース", TransformTransverse},
}};

}  // namespace

int TransformOfChoice(int choice) {
    if (choice < 0 || choice >= static_cast<int>(kTransforms.size()))
        return 0;
    return kTransforms[static_cast<std::size_t>(choice)].code;
}

CRotatePadDlg::CRotatePadDlg(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("141"));
    setWindowTitle(QStringLiteral("回転パッド"));
    setFont(DialogFont());
    setFixedSize(platform::DialogUnitsToPixels(kRotatePadSize, font()));
    setAcceptDrops(true);

    m_transformBox = new QComboBox(this);
    m_transformBox->setObjectName(platform::ControlName(pad_controls::rotate_pad::kTransformBox));
    for (const TransformEntry& entry : kTransforms)
        m_transformBox->addItem(QString::fromUtf8(entry.text));
    m_keepBox = new QComboBox(this);
    m_keepBox->setObjectName(platform::ControlName(pad_controls::rotate_pad::kKeepBox));
    m_keepBox->addItems({QStringLiteral("元の写真を変更する"), QStringLiteral("元の写真を残す")});

    auto* group = new QGroupBox(this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* text = new QLabel(QStringLiteral("ここにファイルをドラック＆ドロップ"), group);
    text->setAlignment(Qt::AlignCenter);
    pads::SetTextColour(*text, QColor(255, 0, 0));
    groupLayout->addWidget(text);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_transformBox);
    layout->addWidget(m_keepBox);
    layout->addWidget(group, 1);

    // Registered with the app here and forgotten in the destructor, so the registration lasts
    // exactly as long as this window.
    App().RotatePadWindow().Set(this);
}

CRotatePadDlg::~CRotatePadDlg() {
    App().RotatePadWindow().Forget(this);
}

void CRotatePadDlg::Open() {
    if (m_placed) {
        // showNormal also restores a minimized pad, so a later Open always brings it back to view.
        showNormal();
        activateWindow();
        setFocus();
        return;
    }
    // Only the first open sets the boxes; later opens keep what the user chose.
    m_transformChoice = 0;
    m_keepChoice = 1;
    m_transformBox->setCurrentIndex(m_transformChoice);
    m_keepBox->setCurrentIndex(m_keepChoice);
    pads::PlaceAtRightEdge(*this, [](const QWidget& window) {
        // Puts the frame's bottom on the screen's middle: on a 1080-high screen with a 150-high
        // frame, the top is 390.
        return pads::ScreenHeight(window) / 2 - pads::FrameHeight(window);
    });
    show();
    m_placed = true;
}

void CRotatePadDlg::ReadChoices() {
    m_transformChoice = m_transformBox->currentIndex();
    m_keepChoice = m_keepBox->currentIndex();
}

void CRotatePadDlg::OnDropFiles(const std::vector<std::string>& paths) {
    ReadChoices();
    const int code = TransformOfChoice(m_transformChoice);
    if (code == 0)
        return;
    // The transforms run synchronously, so the wait cursor covers the whole run and is restored
    // afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Results are not told: a photo that could not be turned stays as it was.
    TransformPhotos(JpegFilesOf(paths), code, m_keepChoice == 1, [](PhotoJobResult&&) {});
    QApplication::restoreOverrideCursor();
}

void CRotatePadDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry URLs are accepted; any other drag is refused.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CRotatePadDlg::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    // The drop is accepted before the work, which then runs synchronously inside the event.
    OnDropFiles(pads::DroppedPaths(*event->mimeData()));
}

}  // namespace snapkeep
