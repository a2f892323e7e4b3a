#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

#include "core/jobs/photo_job_result.h"
#include "platform/top_level_windows.h"

class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QPushButton;
class QTimer;

namespace snapkeep {

// The shrink pad "縮小パッド": JPEG photos dropped on it are written decoded at 1/CompressDenom and
// encoded at quality CompressRate (through the colour adjustment when the colour box is checked)
// as NAMEs.jpg beside each photo or in the shrink folder (CompressPath). While it writes into the
// shrink folder it keeps the file manager's window on that folder in front, and closes that
// window when the pad closes. Closing the pad only hides it.
class CShrinkPadDlg : public QDialog {
    Q_OBJECT
public:
    explicit CShrinkPadDlg(QWidget* parent = nullptr);
    // At program end: the pad's values go into the settings and the folder window is closed.
    ~CShrinkPadDlg() override;

    // Opening by command: the first time the window is built from the settings and placed at the
    // screen's top right; every time the output folder's window is brought forward or opened.
    void Open();

    // The drop: every JPEG of the list, in order, with the pad's values of this moment.
    void OnDropFiles(const std::vector<std::string>& paths);
    // The outcomes of the last drop, in the drop's order (skipped items are not among them).
    const std::vector<PhotoJobResult>& LastOutcomes() const { return m_lastOutcomes; }

    // Takes the boxes' values into CompressDenom, CompressRate, SameFolder and Color. A quality of
    // more than three characters is told, except while the program ends.
    enum class Tell { Yes, No };
    void TakeValues(Tell tell = Tell::Yes);

    // The name of the shrink folder's own folder, which the file manager shows in its title.
    static QString OutputFolderName(const QString& compressPath);
    platform::WindowId OutputFolderWindow() const { return m_outputFolderWindow; }

    // Closing: Esc, the close box, the hidden Cancel button.
    void reject() override;
    // Enter does nothing.
    void accept() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool ReadValues(Tell tell = Tell::Yes);
    void ShowValues();
    void SearchOutputFolder();
    void ShowOutputFolder();
    void CloseOutputFolder();
    void ColourCheckClicked();
    void RunColourDialog();

    QComboBox* m_scaleBox = nullptr;
    QComboBox* m_qualityBox = nullptr;
    QCheckBox* m_sameFolderCheck = nullptr;
    QCheckBox* m_colourCheck = nullptr;
    QPushButton* m_colourButton = nullptr;
    QTimer* m_searchTimer = nullptr;

    QString m_scaleText;
    QString m_qualityText;
    int m_sameFolder = 0;
    int m_colour = 0;
    platform::WindowId m_outputFolderWindow = 0;
    bool m_created = false;
    std::vector<PhotoJobResult> m_lastOutcomes;
};

}  // namespace snapkeep
