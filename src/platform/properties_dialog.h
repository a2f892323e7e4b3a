#pragma once

#include <QDialog>
#include <QFutureWatcher>
#include <QHash>
#include <QString>

#include <atomic>
#include <memory>

class QFormLayout;
class QLabel;

// The properties of one file or folder: name, kind, folder, size, dates, and the pixel size of
// images. A folder's size is added up on a worker thread and shown when known; a drive shows its
// used and free space instead.
//
//     platform::ShowPropertiesDialog(frame, path);   // modeless, deletes itself when closed
namespace snapkeep::platform {

enum class PropertyField {
    Name, Kind, Folder, Size, Contents, PixelSize, Created, Modified, Accessed,
    UsedSpace, FreeSpace, Capacity,  // drives only
};

struct FolderTotals {
    qint64 bytes = 0;
    qint64 files = 0;
    qint64 folders = 0;
};

// Adds up the files and folders below folder (symbolic links are not followed); stops early,
// with what it has counted so far, once stop becomes true.
FolderTotals CountFolder(const QString& folder, const std::atomic<bool>* stop = nullptr);
// "1.5 MB (1,572,864 バイト)".
QString SizeText(qint64 bytes);

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PropertiesDialog(const QString& path, QWidget* parent = nullptr);
    ~PropertiesDialog() override;

    // The text shown for a field; empty when the dialog has no such line (pixel size of a text file).
    QString FieldText(PropertyField field) const;
    // Whether a folder's size is still being added up.
    bool Counting() const { return m_counter.isRunning(); }

signals:
    void FolderCounted();

private:
    void AddField(PropertyField field, const QString& label, const QString& text);
    void ShowFolderTotals();

    QFormLayout* m_form = nullptr;
    QHash<PropertyField, QLabel*> m_fields;
    QFutureWatcher<FolderTotals> m_counter;
    std::shared_ptr<std::atomic<bool>> m_stopCounting = std::make_shared<std::atomic<bool>>(false);
};

// Shows the properties of path next to owner; false (and nothing shown) when path does not exist.
bool ShowPropertiesDialog(QWidget* owner, const QString& path);

}  // namespace snapkeep::platform
