/*
 * The shrink pad: a tool window whose boxes hold the scale, quality, same-folder and colour
 * choices. These are mirrored in member texts and flags and written into the settings by
 * TakeValues. The first Open loads the members from the settings, shows them in the boxes and
 * places the window at the screen's top right. Every drop takes the boxes' values into the
 * settings again, builds a ShrinkRequest from the settings and runs ShrinkPhotos. When copies go
 * to the shrink folder, the file manager's window on that folder is found by its title, then
 * raised or opened, and closed again when the pad closes.
 */
#include "pads/shrink_pad_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

#include "app/app_settings.h"
#include "app/dialog_font.h"
#include "app/snapkeep_app.h"
#include "core/jobs/jpeg_files.h"
#include "core/jobs/shrink_photos.h"
#include "pads/color_adjust_dlg.h"
#include "pads/pad_controls.h"
#include "pads/pad_window.h"
#include "platform/control_name.h"
#include "platform/desktop_launcher.h"
#include "platform/dialog_units.h"
#include "platform/folder_path.h"
#include "platform/user_dialogs.h"

namespace snapkeep {
namespace {

// Given in dialog units; the constructor converts it to pixels with the dialog font.
constexpr QSize kShrinkPadSize(135, 133);
constexpr int kQualityMaxCharacters = 3;
constexpr int kOutputFolderTimer = 10;
// Delay of the single extra folder-window search that each first Open starts.
constexpr int kOutputFolderSearchDelayMs = 200;

// The number at the start of a text, as the C library reads one (0 when there is none).
int LeadingNumber(const QString& text) {
    // atoi reads the leading digits after optional spaces and a sign: "80" gives 80, "8x" gives 8,
    // and "abc" gives 0.
    return std::atoi(text.toStdString().c_str());
}

}  // namespace

CShrinkPadDlg::CShrinkPadDlg(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("133"));
    setWindowTitle(QStringLiteral("縮小パッド"));
    setFont(DialogFont());
    setFixedSize(platform::DialogUnitsToPixels(kShrinkPadSize, font()));
    setAcceptDrops(true);

    auto* dropGroup = new QGroupBox(this);
    auto* dropLayout = new QVBoxLayout(dropGroup);
    auto* dropText = new QLabel(QStringLiteral("縮小したいファイルをここに\n\nドラッグアンドドロップしてください"), dropGroup);
    dropText->setObjectName(platform::ControlName(pad_controls::shrink_pad::kDropText));
    dropText->setAlignment(Qt::AlignCenter);
    pads::SetTextColour(*dropText, QColor(200, 0, 0));
    dropLayout->addWidget(dropText);

    auto* settingsGroup = new QGroupBox(QStringLiteral("変換の設定"), this);
    auto* grid = new QGridLayout(settingsGroup);
    m_sameFolderCheck = new QCheckBox(QStringLiteral("同じフォルダに作成"), settingsGroup);
    m_sameFolderCheck->setObjectName(platform::ControlName(pad_controls::shrink_pad::kSameFolderCheck));
    m_colourCheck = new QCheckBox(QStringLiteral("色相・彩度"), settingsGroup);
    m_colourCheck->setObjectName(platform::ControlName(pad_controls::shrink_pad::kColourCheck));
    m_colourButton = new QPushButton(QStringLiteral("詳細設定"), settingsGroup);
    m_colourButton->setObjectName(platform::ControlName(pad_controls::shrink_pad::kColourButton));
    m_colourButton->setAutoDefault(false);
    m_colourButton->setEnabled(false);
    m_scaleBox = new QComboBox(settingsGroup);
    m_scaleBox->setObjectName(platform::ControlName(pad_controls::shrink_pad::kScaleBox));
    m_scaleBox->addItems({QStringLiteral("1/1"), QStringLiteral("1/2"), QStringLiteral("1/4"), QStringLiteral("1/8")});
    m_qualityBox = new QComboBox(settingsGroup);
    m_qualityBox->setObjectName(platform::ControlName(pad_controls::shrink_pad::kQualityBox));
    m_qualityBox->setEditable(true);
    m_qualityBox->setInsertPolicy(QComboBox::NoInsert);
    for (int quality = 10; quality <= 100; quality += 10)
        m_qualityBox->addItem(QString::number(quality));
    grid->addWidget(m_sameFolderCheck, 0, 0, 1, 3);
    grid->addWidget(m_colourCheck, 1, 0, 1, 2);
    grid->addWidget(m_colourButton, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("縮小率"), settingsGroup), 2, 0);
    grid->addWidget(m_scaleBox, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("画質"), settingsGroup), 3, 0);
    grid->addWidget(m_qualityBox, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("％"), settingsGroup), 3, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dropGroup, 1);
    layout->addWidget(settingsGroup);

    connect(m_colourCheck, &QCheckBox::clicked, this, &CShrinkPadDlg::ColourCheckClicked);
    connect(m_colourButton, &QPushButton::clicked, this, &CShrinkPadDlg::RunColourDialog);

    m_searchTimer = new QTimer(this);
    m_searchTimer->setObjectName(platform::ControlName(kOutputFolderTimer));
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kOutputFolderSearchDelayMs);
    connect(m_searchTimer, &QTimer::timeout, this, &CShrinkPadDlg::SearchOutputFolder);

    App().ShrinkPadWindow().Set(this);
}

CShrinkPadDlg::~CShrinkPadDlg() {
    if (m_created) {
        // Tell::No shows no message box while the program ends. Only a pad that was opened has
        // values to take.
        TakeValues(Tell::No);
        CloseOutputFolder();
    }
    App().ShrinkPadWindow().Forget(this);
}

void CShrinkPadDlg::Open() {
    if (m_created) {
        showNormal();
        ShowOutputFolder();
        return;
    }
    const VivudivovaSettings& settings = Settings();
    m_sameFolder = settings.SameFolder;
    m_colour = settings.Color;
    // Rebuilt from the stored denominator, so 2 gives "1/2", which the scale box lists.
    m_scaleText = QStringLiteral("1/%1").arg(settings.CompressDenom);
    m_qualityText = QString::number(settings.CompressRate);
    ShowValues();
    // A top of 0 puts the frame's top on the screen's top.
    pads::PlaceAtRightEdge(*this, [](const QWidget&) { return 0; });
    show();
    raise();
    m_created = true;
    platform::MakeSureDirectoryPathExists(settings.CompressPath + "/");
    ShowOutputFolder();
    // Searches again 200 ms later, so that a folder window just opened by ShowOutputFolder can be
    // found once it exists.
    m_searchTimer->start();
    // Reads back what the boxes really show, so the members match the boxes even where a stored
    // value had no entry.
    ReadValues();
    // The colour button is usable only while the colour box is checked.
    m_colourButton->setEnabled(m_colour == 1);
}

bool CShrinkPadDlg::ReadValues(Tell tell) {
    m_scaleText = m_scaleBox->currentText();
    m_qualityText = m_qualityBox->currentText();
    // Only the length is checked here: "100" passes and "1000" does not.
    if (m_qualityText.size() > kQualityMaxCharacters) {
        if (tell == Tell::No)
            return false;
        // As the dialog's own check does: the later boxes keep their previous values.
        platform::MessageBox(this, QStringLiteral("%1 文字以内で入力してください。").arg(kQualityMaxCharacters),
                             QString::fromUtf8(kApplicationTitle), platform::MB_OK | platform::MB_ICONEXCLAMATION);
        m_qualityBox->setFocus();
        m_qualityBox->lineEdit()->selectAll();
        return false;
    }
    // These two are read only after the quality text passes the check.
    m_sameFolder = m_sameFolderCheck->isChecked() ? 1 : 0;
    m_colour = m_colourCheck->isChecked() ? 1 : 0;
    return true;
}

void CShrinkPadDlg::ShowValues() {
    // A text with no entry, such as "1/3", is not found: index −1 leaves the box empty, and
    // TakeValues later stores a denominator of 0.
    m_scaleBox->setCurrentIndex(m_scaleBox->findText(m_scaleText));
    m_qualityBox->setCurrentText(m_qualityText);
    m_sameFolderCheck->setChecked(m_sameFolder != 0);
    m_colourCheck->setChecked(m_colour != 0);
}

void CShrinkPadDlg::TakeValues(Tell tell) {
    ReadValues(tell);
    VivudivovaSettings& settings = Settings();
    // The denominator is the scale text's last character: "1/4" gives 4 and "1/8" gives 8, and an
    // empty text gives 0.
    settings.CompressDenom = m_scaleText.isEmpty() ? 0 : LeadingNumber(m_scaleText.right(1));
    settings.CompressRate = LeadingNumber(m_qualityText);
    settings.SameFolder = m_sameFolder;
    settings.Color = m_colour;
    // Writes the stored numbers back as texts, so "080" typed into the quality box becomes "80".
    m_scaleText = QStringLiteral("1/%1").arg(settings.CompressDenom);
    m_qualityText = QString::number(settings.CompressRate);
}

QString CShrinkPadDlg::OutputFolderName(const QString& compressPath) {
    const qsizetype slash = compressPath.lastIndexOf(QLatin1Char('/'));
    // "/home/u/shrink" gives "shrink"; a path with no slash, or one that ends in a slash, gives an
    // empty name.
    return slash < 0 ? QString() : compressPath.mid(slash + 1);
}

void CShrinkPadDlg::SearchOutputFolder() {
    // The thumbnail view commands of old shell windows have no counterpart: the search only finds.
    m_outputFolderWindow =
        platform::DesktopWindows().FindWindowByTitle(OutputFolderName(QString::fromStdString(Settings().CompressPath)));
}

void CShrinkPadDlg::ShowOutputFolder() {
    // Goes by the stored SameFolder, the value taken last, not by the check box.
    if (Settings().SameFolder != 0)
        return;
    SearchOutputFolder();
    // A window with that title is raised; when there is none, the folder is opened with the
    // system's default program.
    if (m_outputFolderWindow != 0)
        platform::DesktopWindows().RaiseWindow(m_outputFolderWindow);
    else
        platform::OpenWithDefaultProgram(QString::fromStdString(Settings().CompressPath));
}

void CShrinkPadDlg::CloseOutputFolder() {
    SearchOutputFolder();
    if (m_outputFolderWindow != 0) {
        platform::DesktopWindows().CloseWindow(m_outputFolderWindow);
        // Reset, so OutputFolderWindow no longer reports a window that was closed.
        m_outputFolderWindow = 0;
    }
}

void CShrinkPadDlg::OnDropFiles(const std::vector<std::string>& paths) {
    // Takes the boxes' values first, so the request below is built from the settings just written.
    TakeValues();
    const VivudivovaSettings& settings = Settings();
    ShrinkRequest request;
    request.denominator = settings.CompressDenom;
    request.quality = settings.CompressRate;
    // Only a Color value of exactly 1 adds the adjustment, built from the settings' hue,
    // saturation and value.
    if (settings.Color == 1)
        request.colour = ColorAdjustment{settings.Hue, settings.Saturation, settings.Value};
    if (settings.SameFolder == 0) {
        request.outputFolder = settings.CompressPath;
        // The folder may have gone since the pad made it; the copies would be lost without it.
        platform::MakeSureDirectoryPathExists(settings.CompressPath + "/");
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Failures are not told: a photo that could not be read or written has no copy.
    m_lastOutcomes.clear();
    ShrinkPhotos(JpegFilesOf(paths), request, CollectInto(m_lastOutcomes));
    QApplication::restoreOverrideCursor();
    // Brings the folder window forward again after the run.
    if (settings.SameFolder == 0)
        ShowOutputFolder();
}

void CShrinkPadDlg::ColourCheckClicked() {
    ReadValues();
    // Keeps the colour button enabled only while the colour box is checked.
    m_colourButton->setEnabled(m_colour == 1);
}

void CShrinkPadDlg::RunColourDialog() {
    CColorAdjustDlg dialog(this);
    platform::RunModalDialog(dialog);
}

void CShrinkPadDlg::reject() {
    // Keeps the values and closes the folder window, then only hides the pad, so the next Open
    // shows it as it was.
    TakeValues();
    CloseOutputFolder();
    hide();
}

// Left empty, so Enter neither closes nor hides the pad.
void CShrinkPadDlg::accept() {}

void CShrinkPadDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CShrinkPadDlg::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    // The drop is accepted first; the shrinking then runs synchronously inside the event.
    OnDropFiles(pads::DroppedPaths(*event->mimeData()));
}

}  // namespace snapkeep
