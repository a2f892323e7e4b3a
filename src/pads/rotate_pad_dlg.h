#pragma once

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QComboBox;
class QDragEnterEvent;
class QDropEvent;

namespace snapkeep {

// The rotate pad: a small always-on-top window at the right edge of the screen that turns or
// mirrors the JPEG photos dropped on it without loss, either in place or into NAMEr.jpg beside
// each. Closing it only hides it.
class CRotatePadDlg : public QDialog {
    Q_OBJECT
public:
    explicit CRotatePadDlg(QWidget* parent = nullptr);
    ~CRotatePadDlg() override;

    // Opening by command: the first time at the right edge above the screen's middle, with
    // "９０度" and "元の写真を残す" chosen; later shown again as it was, and given the focus.
    void Open();

    // The drop: every JPEG of the list, in order, with the choices the two boxes show now.
    void OnDropFiles(const std::vector<std::string>& paths);

    // The index of the transform box (0 "９０度" … 6 "トランスリバース") and of the keep box
    // (0 replaces the photo, 1 keeps it), as last read from the boxes; −1 before the window opened.
    int TransformChoice() const { return m_transformChoice; }
    int KeepChoice() const { return m_keepChoice; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ReadChoices();

    QComboBox* m_transformBox = nullptr;
    QComboBox* m_keepBox = nullptr;
    int m_transformChoice = -1;
    int m_keepChoice = -1;
    bool m_placed = false;
};

// The lossless transform of the rotate pad's transform box entry (a JpegTransformCode).
int TransformOfChoice(int choice);

}  // namespace snapkeep
