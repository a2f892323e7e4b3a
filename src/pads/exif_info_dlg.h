#pragma once

#include <QDialog>
#include <QString>

#include "core/exif/exif_reader.h"
#include "platform/messaging.h"

class QPushButton;
class QTableWidget;

namespace snapkeep {

// The EXIF information window: the EXIF lines of the photo selected in the browser, one row each,
// which the "コピー" button copies as text. It follows the browser: the picture view sets the
// photo path and posts messages::ShowExif each time it shows a photo, also while this window is
// hidden. Closing it only hides it.
class CExifInfoDlg : public QDialog, public platform::CommandTarget {
    Q_OBJECT
public:
    explicit CExifInfoDlg(QWidget* parent = nullptr);
    ~CExifInfoDlg() override;

    // Opening by command: shown at the screen's lower right with the tree's selection the first
    // time, shown again as it was later; the focus then goes back to the folder tree.
    void Open();

    void SetPhotoPath(const QString& path) { m_photoPath = path; }
    const QString& PhotoPath() const { return m_photoPath; }

    // Reads the photo path's EXIF, trying again for a moment while the file cannot be opened (a
    // photo still being written), and lists its lines; an empty list when there are none.
    // Returns how many reads it took.
    int Reload();
    // Puts every line, each ending in "\r\n", on the clipboard; with no lines the clipboard is
    // left as it was.
    void Copy();
    // What Copy puts on the clipboard.
    QString CopyText() const;

    QTableWidget* List() const { return m_list; }

    void OnCommand(int id) override;
    void OnWindowMessage(int message, qintptr wParam, qintptr lParam) override;

private:
    void FillList();

    QString m_photoPath;
    CExifReader m_reader;
    QTableWidget* m_list = nullptr;
    QPushButton* m_copyButton = nullptr;
    bool m_placed = false;
};

}  // namespace snapkeep
