/*
 * Builds a dialog listing one path's name, kind, location, size, dates and, for readable images,
 * pixel size, with each value in a selectable plain-text label recorded by field so that FieldText
 * and ShowFolderTotals can find it. Drives are sized from their volume figures. Other folders show
 * a placeholder while CountFolder walks them on a thread-pool thread, and the watcher's finished
 * signal fills in the totals. The destructor sets a shared stop flag and disconnects the watcher,
 * so a walk still running stops early and never calls back into a deleted dialog.
 */
#include "platform/properties_dialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/volume_root.h"

namespace snapkeep::platform {
namespace {

QString DateText(const QDateTime& time) {
    // An invalid time, such as a birth time the file system does not record, shows the unknown
    // text instead of an empty field.
    if (!time.isValid())
        return QStringLiteral("不明");
    // Month, day and hour are written without leading zeros; minutes and seconds always have two
    // digits.
    return time.toLocalTime().toString(QStringLiteral("yyyy年M月d日 H:mm:ss"));
}

QString KindText(const QFileInfo& info) {
    if (info.isDir())
        return IsVolumeRoot(info.absoluteFilePath()) ? QStringLiteral("ドライブ")
                                                                     : QStringLiteral("ファイル フォルダ");
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    const QString suffix = info.suffix().toUpper();
    const QString comment = type.comment();
    // A file without a suffix shows only the MIME comment; photo.jpg gives the comment followed by
    // "(JPG ファイル)".
    if (suffix.isEmpty())
        return comment;
    return QStringLiteral("%1 (%2 ファイル)").arg(comment, suffix);
}

}  // namespace

FolderTotals CountFolder(const QString& folder, const std::atomic<bool>* stop) {
    FolderTotals totals;
    // Hidden and system entries are counted too; NoDotAndDotDot keeps "." and ".." out of the
    // totals.
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    // The flag is read before each entry, so a stop ends the walk at the next entry with the
    // totals so far; a null flag walks to the end.
    while (entries.hasNext() && (stop == nullptr || !*stop)) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        // Without FollowSymlinks the iterator does not descend through links, and a link to a
        // folder counts as a file.
        if (info.isDir() && !info.isSymLink()) {
            ++totals.folders;
        } else {
            ++totals.files;
            // A link adds to the file count but not to the bytes, so a linked file's size is never
            // counted twice.
            if (!info.isSymLink())
                totals.bytes += info.size();
        }
    }
    return totals;
}

QString SizeText(qint64 bytes) {
    const QLocale locale(QLocale::Japanese);
    const QString exact = QStringLiteral("%1 バイト").arg(locale.toString(bytes));
    // Below 1024 bytes a unit form would repeat the same number: 512 gives "512 バイト", while
    // 1572864 gives the 1024-based size with one decimal followed by the exact count.
    if (bytes < 1024)
        return exact;
    return QStringLiteral("%1 (%2)").arg(locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat), exact);
}

PropertiesDialog::PropertiesDialog(const QString& path, QWidget* parent) : QDialog(parent) {
    const QFileInfo info(path);
    // A root such as "/" has an empty fileName, so the whole path names the dialog.
    setWindowTitle(QStringLiteral("%1のプロパティ").arg(info.fileName().isEmpty() ? path : info.fileName()));
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);

    AddField(PropertyField::Name, QStringLiteral("名前:"), info.fileName().isEmpty() ? path : info.fileName());
    AddField(PropertyField::Kind, QStringLiteral("種類:"), KindText(info));
    AddField(PropertyField::Folder, QStringLiteral("場所:"), QDir::toNativeSeparators(info.absolutePath()));
    if (info.isDir() && IsVolumeRoot(info.absoluteFilePath())) {
        // A whole drive is not walked: the volume knows its own figures.
        const QStorageInfo volume(info.absoluteFilePath());
        // Used space counts all free blocks as unused, while the free line shows only what this
        // user may use, so the three figures need not add up.
        AddField(PropertyField::UsedSpace, QStringLiteral("使用領域:"), SizeText(volume.bytesTotal() - volume.bytesFree()));
        AddField(PropertyField::FreeSpace, QStringLiteral("空き領域:"), SizeText(volume.bytesAvailable()));
        AddField(PropertyField::Capacity, QStringLiteral("容量:"), SizeText(volume.bytesTotal()));
    } else if (info.isDir()) {
        AddField(PropertyField::Size, QStringLiteral("サイズ:"), QStringLiteral("計算中…"));
        AddField(PropertyField::Contents, QStringLiteral("内容:"), QStringLiteral("計算中…"));
        // Connecting before setFuture ensures that a walk finishing at once still delivers its
        // finished signal.
        connect(&m_counter, &QFutureWatcher<FolderTotals>::finished, this, &PropertiesDialog::ShowFolderTotals);
        // The flag is shared so the count can outlive the dialog without touching it.
        m_counter.setFuture(QtConcurrent::run(
            [folder = info.absoluteFilePath(), stop = m_stopCounting] { return CountFolder(folder, stop.get()); }));
    } else {
        AddField(PropertyField::Size, QStringLiteral("サイズ:"), SizeText(info.size()));
        QImageReader reader(path);
        // canRead checks only the format; a reader that cannot give the size yields an invalid
        // QSize, and then no pixel line is added.
        const QSize pixels = reader.canRead() ? reader.size() : QSize();
        if (pixels.isValid())
            AddField(PropertyField::PixelSize, QStringLiteral("大きさ:"),
                     QStringLiteral("%1 × %2 ピクセル").arg(pixels.width()).arg(pixels.height()));
    }
    AddField(PropertyField::Created, QStringLiteral("作成日時:"), DateText(info.birthTime()));
    AddField(PropertyField::Modified, QStringLiteral("更新日時:"), DateText(info.lastModified()));
    AddField(PropertyField::Accessed, QStringLiteral("アクセス日時:"), DateText(info.lastRead()));
}

PropertiesDialog::~PropertiesDialog() {
    // A count still running stops at its next entry; nothing of it reaches the dialog any more.
    *m_stopCounting = true;
    // Dropping the watcher's connections to this dialog keeps a finish in the middle of
    // destruction from calling ShowFolderTotals.
    m_counter.disconnect(this);
}

QString PropertiesDialog::FieldText(PropertyField field) const {
    // A field never added, such as the pixel size of a text file, gives nullptr and therefore
    // empty text.
    const QLabel* label = m_fields.value(field, nullptr);
    return label != nullptr ? label->text() : QString();
}

void PropertiesDialog::AddField(PropertyField field, const QString& label, const QString& text) {
    auto* value = new QLabel(text, this);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setTextFormat(Qt::PlainText);
    m_form->addRow(label, value);
    m_fields.insert(field, value);
}

void PropertiesDialog::ShowFolderTotals() {
    // Called only on finished, so result() does not wait; a stopped walk gives partial totals.
    const FolderTotals totals = m_counter.result();
    // Size and Contents exist here because the watcher is connected only in the plain folder
    // branch that adds both.
    m_fields.value(PropertyField::Size)->setText(SizeText(totals.bytes));
    m_fields.value(PropertyField::Contents)->setText(
        QStringLiteral("ファイル数 %1、フォルダ数 %2").arg(totals.files).arg(totals.folders));
    emit FolderCounted();
}

bool ShowPropertiesDialog(QWidget* owner, const QString& path) {
    // A missing path shows no dialog and reports false.
    if (!QFileInfo::exists(path))
        return false;
    auto* dialog = new PropertiesDialog(path, owner);
    // The dialog deletes itself when closed; it is also parented to owner, so it goes away with
    // owner.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return true;
}

}  // namespace snapkeep::platform
