#pragma once

#include <QFrame>

namespace snapkeep {

// The control number of every copy page's progress bar.
inline constexpr int kCopyProgressBar = 1006;

// The copy progress bar of a copy page (control kCopyProgressBar): blue, with the share done as "% 3d ％" in
// white, and the finished part in inverted colours.
class CCopyProgressBar : public QFrame {
    Q_OBJECT
public:
    explicit CCopyProgressBar(QWidget* parent = nullptr);

    void SetProgress(int done, int total);
    int Done() const { return m_done; }
    int Total() const { return m_total; }
    // The text drawn for the current progress, empty while there is nothing to show.
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_done = 0;
    int m_total = 0;
};

// Shows done of total on the page's progress bar (its child kCopyProgressBar) and repaints it at
// once. Nothing happens when total is 0 or less, or the page has no bar.
void DrawCopyProgress(QWidget* page, int done, int total);

}  // namespace snapkeep
