/*
 * Shows the EXIF lines of one photo in a three-column table and copies them as text. The window
 * registers itself with the application's ExifInfoWindow when built and forgets itself when
 * destroyed. Each messages::ShowExif calls Reload, which reads the current photo path with a short
 * retry loop and refills the table through FillList. Open places and shows the window once, then
 * only restores it. Copying works from the reader's lines, not from the table.
 */
#include "pads/exif_info_dlg.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/dialog_font.h"
#include "app/snapkeep_app.h"
#include "app/window_messages.h"
#include "pads/pad_controls.h"
#include "pads/pad_window.h"
#include "platform/clipboard_text.h"
#include "platform/control_name.h"
#include "platform/dialog_units.h"

namespace snapkeep {
namespace {

constexpr QSize kExifInfoSize(185, 473);
// A photo another program is still writing becomes readable a moment later: about a second.
constexpr int kReadAttempts = 101;
constexpr std::chrono::milliseconds kRetryWait(10);
// Room left below the window for the desktop's panel.
constexpr int kBottomMargin = 30;

// Rows alternate the two backgrounds, and row 0 takes the even colour.
const QColor kEntryColour(0, 0, 201);
const QColor kValueColour(255, 0, 0);
const QColor kEvenRowColour(222, 255, 222);
const QColor kOddRowColour(255, 255, 255);

// A line is "label TAB code TAB value"; the code column is kept but not shown.
struct LineColumns {
    QString label;
    QString code;
    QString value;
};

// A line with no tab goes wholly into the value column. With one tab, the text before it is the
// label and the value is still the whole line.
LineColumns SplitLine(const QString& line) {
    const qsizetype firstTab = line.indexOf(QLatin1Char('\t'));
    if (firstTab < 0)
        return {QString(), QString(), line};
    const qsizetype secondTab = line.indexOf(QLatin1Char('\t'), firstTab + 1);
    if (secondTab < 0)
        return {line.left(firstTab), QString(), line};
    return {line.left(firstTab), line.mid(firstTab + 1, secondTab - firstTab), line.mid(secondTab + 1)};
}

}  // namespace

CExifInfoDlg::CExifInfoDlg(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("135"));
    setWindowTitle(QStringLiteral("Exif写真情報"));
    setFont(DialogFont());
    setFixedSize(platform::DialogUnitsToPixels(kExifInfoSize, font()));

    // Column 1 holds each line's code; it is kept at width 0 and hidden, so only label and value
    // show.
    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(platform::ControlName(pad_controls::exif_info::kEntryList));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    m_list->setHorizontalHeaderLabels({QStringLiteral("項目名"), QStringLiteral("　値　"), QStringLiteral("内容")});
    m_list->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
    m_list->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QFontMetrics metrics(m_list->font());
    // Widths come from sample texts measured in the table's font plus 15 pixels, so they follow
    // the font.
    m_list->setColumnWidth(0, metrics.horizontalAdvance(QStringLiteral("JPEGのSOIへのオフセット：")) + 15);
    m_list->setColumnWidth(1, 0);
    m_list->setColumnHidden(1, true);
    m_list->setColumnWidth(2, metrics.horizontalAdvance(QStringLiteral("Canon PowerShot A570 IS ")) + 15);
    m_list->horizontalHeader()->setStretchLastSection(false);

    m_copyButton = new QPushButton(QStringLiteral("コピー"), this);
    m_copyButton->setObjectName(platform::ControlName(pad_controls::exif_info::kCopyButton));
    // Not auto-default, so it does not become the Enter button when it has the focus.
    m_copyButton->setAutoDefault(false);
    connect(m_copyButton, &QPushButton::clicked, this, &CExifInfoDlg::Copy);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_copyButton);
    layout->addLayout(buttons);

    App().ExifInfoWindow().Set(this);
}

CExifInfoDlg::~CExifInfoDlg() {
    App().ExifInfoWindow().Forget(this);
}

void CExifInfoDlg::Open() {
    if (!m_placed) {
        // Without a folder tree, the path stays as set before, possibly empty.
        if (App().FolderTree().Get() != nullptr)
            m_photoPath = App().SelectedPath();
        pads::PlaceAtRightEdge(*this, [](const QWidget& window) {
            return pads::ScreenHeight(window) - pads::FrameHeight(window) - kBottomMargin;
        });
        show();
        m_placed = true;
        Reload();
    } else {
        // showNormal also restores a minimised window, and its place and list are kept.
        showNormal();
    }
    App().FocusFolderTree();
}

int CExifInfoDlg::Reload() {
    const std::string path = m_photoPath.toStdString();
    int reads = 0;
    // Only a file that cannot be opened yet (still being written, or held by its writer) is worth
    // waiting for; a JPEG without EXIF or another kind of file gives the same answer every time,
    // and waiting for it would hold the window for a second on every such selection.
    while (!m_reader.ProcessFile(path) && m_reader.GetResult() == ExifReadResult::CannotOpen &&
           ++reads < kReadAttempts)
        std::this_thread::sleep_for(kRetryWait);
    FillList();
    // When every try fails, reads reaches 101 after the 101st read, so the cap returns 101 rather
    // than 102.
    return std::min(reads + 1, kReadAttempts);
}

void CExifInfoDlg::FillList() {
    const std::vector<std::string>& lines = m_reader.GetLines();
    // clearContents deletes the old items before the row count is set to the new number of lines.
    m_list->clearContents();
    m_list->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const LineColumns columns = SplitLine(QString::fromStdString(lines[static_cast<std::size_t>(row)]));
        const QColor background = row % 2 == 0 ? kEvenRowColour : kOddRowColour;
        const QString texts[3] = {columns.label, columns.code, columns.value};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setForeground(column == 2 ? kValueColour : kEntryColour);
            item->setBackground(background);
            item->setTextAlignment(column == 0 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
            m_list->setItem(row, column, item);
        }
    }
}

QString CExifInfoDlg::CopyText() const {
    QString text;
    for (const std::string& line : m_reader.GetLines())
        text += QString::fromStdString(line) + QStringLiteral("\r\n");
    return text;
}

void CExifInfoDlg::Copy() {
    const QString text = CopyText();
    if (!text.isEmpty())
        platform::SetClipboardText(text);
}

// No commands act on this window.
void CExifInfoDlg::OnCommand(int) {}

void CExifInfoDlg::OnWindowMessage(int message, qintptr, qintptr) {
    // Reloads even while hidden, so the list matches the browser when the window is next shown.
    if (message == messages::ShowExif)
        Reload();
}

}  // namespace snapkeep
